#pragma once
// The main window's controls on Windows. The core's painters draw the
// program's own controls straight into the main window (they have no windows
// of their own); the edit box, the two combo boxes and the time picker are
// native child windows kept in step with their models. The window's messages
// become the input router's plain events; the router answers with repaints,
// hints, native windows to update and timers, which this host carries out.
#include "ui/input/input_router.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class TForm;
class TProgram;
class TWin32Platform;

class TWin32ControlHost : private TInputView {
public:
    TWin32ControlHost(TWin32Platform& Platform, TProgram& Program, HWND Main);
    ~TWin32ControlHost() override;
    TWin32ControlHost(const TWin32ControlHost&) = delete;
    TWin32ControlHost& operator=(const TWin32ControlHost&) = delete;

    // A message of the main window; true when handled, with its result.
    bool HandleMessage(UINT Msg, WPARAM W, LPARAM L, LRESULT& Result);
    // A message from the queue, before it is dispatched; true when it was
    // used up (keyboard navigation).
    bool PreTranslate(MSG& Message);
    // The main window's density changed: the native windows move and take
    // fonts of the new size.
    void DpiChanged();

private:
    struct TNative {
        TControl* Control;
        HWND Window;
        TRect Place; // in the main window's client area, in the core's units
    };

    void CreateNatives();
    void PlaceNative(const TNative& Native);
    // The main window's density, and a point of its client area in the
    // core's units.
    int Dpi() const;
    TPoint Units(int X, int Y) const;
    TNative* NativeOf(const TControl& Control);
    void OnCommand(WPARAM W);
    void OnNotify(const NMHDR& Header);
    static LRESULT CALLBACK StaticHintProc(HWND Window, UINT Msg, WPARAM W, LPARAM L);
    // The native windows' mouse, passed on to the router.
    void ForwardMouseOf(HWND Window);
    bool CursorInside() const;
    static LRESULT CALLBACK NativeMouseProc(HWND Window, UINT Msg, WPARAM W, LPARAM L, UINT_PTR Id,
                                            DWORD_PTR Data);

    // TInputView
    void Repaint(const TRect& Area) override;
    void SyncNative(TControl& Control) override;
    void ShowNative(TControl& Control, bool Shown) override;
    void FocusNative(TControl* Control) override;
    void CaptureMouse(bool Capture) override;
    void ShowHint(const std::string& Text, int X, int Y) override;
    void HideHint() override;
    void StartTimer(TRouterTimer Timer, int Milliseconds) override;
    void StopTimer(TRouterTimer Timer) override;
    bool IsActive() const override;
    void Guarded(const std::function<void()>& Action) override;

    TWin32Platform& FPlatform;
    TProgram& FProgram;
    TForm& FForm; // the main window's model
    HWND FMain;
    HWND FHintWnd = nullptr;
    std::string FHintText;
    int FHintDpi = 96;
    std::vector<TNative> FNatives;
    bool FSyncing = false;
    bool FTrackingLeave = false;
    std::unique_ptr<TInputRouter> FRouter;
};
