#pragma once
// The main window's controls on Windows. The core's painters draw the
// program's own controls straight into the main window (they have no windows
// of their own); the edit box, the two combo boxes and the time picker are
// native child windows kept in step with their models. Mouse and keys are
// routed to the models, and the flat hint window shows the hints.
#include "ui/controls/control.h"
#include "ui/painters/paint_state.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

class TForm1;
class TWin32Platform;

class TWin32ControlHost {
public:
    TWin32ControlHost(TWin32Platform& Platform, TForm1& Form, HWND Main);
    ~TWin32ControlHost();
    TWin32ControlHost(const TWin32ControlHost&) = delete;
    TWin32ControlHost& operator=(const TWin32ControlHost&) = delete;

    // A message of the main window; true when handled, with its result.
    bool HandleMessage(UINT Msg, WPARAM W, LPARAM L, LRESULT& Result);
    // A message from the queue, before it is dispatched; true when it was
    // used up (keyboard navigation).
    bool PreTranslate(MSG& Message);

    // The control's rectangle in the main window's client area.
    TRect ClientRect(const TControl& Control) const;

private:
    struct TNative {
        TControl* Control;
        HWND Window;
    };

    void CreateNatives();
    void SyncNative(TNative& Native);
    void SyncNativeVisibility();
    void Invalidate(const TControl& Control);
    bool IsShown(const TControl& Control) const;
    bool IsNative(const TControl& Control) const;
    TControl* ControlAt(int X, int Y) const;
    TControl* ControlAt(TControl& Parent, int X, int Y) const;
    void Paint(HDC DC, const RECT& Area);
    void PaintTree(TControl& Control, class TCanvas& Canvas);
    TPaintState StateOf(const TControl& Control) const;

    void OnMouseMove(int X, int Y, WPARAM Keys);
    void OnButtonDown(int X, int Y);
    void OnButtonUp(int X, int Y);
    void OnWheel(int X, int Y, int Delta);
    bool OnKey(WPARAM Key);
    void OnCommand(WPARAM W, LPARAM L);
    void OnNotify(const NMHDR& Header);
    void SetFocusedControl(TControl* Control);
    void MoveFocus(bool Forward);
    std::vector<TControl*> FocusOrder() const;
    void DragTo(int X, int Y);
    void MoveSplitter(int X);
    void ScrollList(int Rows);

    void ShowHintFor(TControl* Control);
    void HideHint();
    static LRESULT CALLBACK StaticHintProc(HWND Window, UINT Msg, WPARAM W, LPARAM L);

    TWin32Platform& FPlatform;
    TForm1& FForm;
    HWND FMain;
    HWND FHintWnd = nullptr;
    std::string FHintText;
    std::vector<TNative> FNatives;
    bool FSyncing = false;
    TControl* FHot = nullptr;
    int FHotIndex = -1;
    TControl* FPressed = nullptr;
    TControl* FFocused = nullptr;
    TControl* FHintControl = nullptr;
    bool FTrackingLeave = false;
    int FThumbDragOffset = 0;
};
