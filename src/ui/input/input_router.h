#pragma once
// The main window's input, for every shell. A shell turns its window-system
// events into the plain events below (mouse at x, y in the main window's
// client area; wheel notches; keys; its timers elapsing); the router finds
// the control they meet, keeps hover, pressed and focus states, drags the
// slider, the switch and the splitter, scrolls the hotkey list, moves the
// focus with Tab, gives each control its keys and decides when a hint shows
// and hides. It tells the shell through TInputView what to repaint, which
// native window (edit box, combo boxes, time picker) to update, show or
// focus, where a hint goes, and which timers to start or stop.
#include "ui/controls/canvas.h"
#include "ui/controls/control.h"
#include "ui/painters/paint_state.h"

#include <functional>
#include <string>
#include <vector>

class TFlatCheckListBox;
class TForm1;

// The router's timers; the shell runs one of its own for each.
enum class TRouterTimer { HintShow, HintHide };

// The keys the controls use; a shell passes no others.
enum class TRouterKey { Tab, Left, Up, Right, Down, PageUp, PageDown, Home, End, Space };

// The mouse cursor a shell shows over a point.
enum class TRouterCursor { Arrow, Hand, SizeWE };

// What the router asks of the shell's main window.
class TInputView {
public:
    virtual ~TInputView() = default;
    // Paint the area (client coordinates) again, soon.
    virtual void Repaint(const TRect& Area) = 0;
    // A native control's model changed: bring the native window in step
    // (enabled state, text, selection, time).
    virtual void SyncNative(TControl& Control) = 0;
    // Show or hide a native control's window (its page became active or not);
    // a hidden window that had the keyboard focus hands it to the main window.
    virtual void ShowNative(TControl& Control, bool Shown) = 0;
    // Give the keyboard focus to a native control's window, or (nullptr) to
    // the main window itself.
    virtual void FocusNative(TControl* Control) = 0;
    // Keep (true) or release the mouse while a button is held.
    virtual void CaptureMouse(bool Capture) = 0;
    // Show the flat hint window with Text for the mouse at (X, Y) in client
    // coordinates (place it with PlaceHint), or hide it.
    virtual void ShowHint(const std::string& Text, int X, int Y) = 0;
    virtual void HideHint() = 0;
    // Run a one-shot timer (a running one starts again), or stop it; when it
    // elapses the shell calls TInputRouter::TimerElapsed.
    virtual void StartTimer(TRouterTimer Timer, int Milliseconds) = 0;
    virtual void StopTimer(TRouterTimer Timer) = 0;
    // Whether the main window is the active (foreground) window: hints show
    // only then.
    virtual bool IsActive() const = 0;
    // Runs a change of a model; an error it raises is shown to the user and
    // the program carries on.
    virtual void Guarded(const std::function<void()>& Action) = 0;
};

constexpr int HintShowDelay = 500;     // ms the mouse rests before a hint shows
constexpr int HintShowDuration = 5000; // ms a hint stays

// Where the hint window's top-left corner goes for a cursor at Cursor (screen
// coordinates) whose pointer is CursorHeight high: below the pointer, kept
// inside the work area, above the pointer where there is no room below.
TPoint PlaceHint(TPoint Cursor, int CursorHeight, const TRect& WorkArea, TPoint HintSize);

class TInputRouter {
public:
    TInputRouter(TForm1& Form, TInputView& View);
    ~TInputRouter();
    TInputRouter(const TInputRouter&) = delete;
    TInputRouter& operator=(const TInputRouter&) = delete;

    // Mouse, in client coordinates. Move carries whether the left button is
    // held; a double click is a second ButtonDown. A shell forwards the moves
    // over its native windows too, so that their hints show over the whole
    // control.
    void MouseMove(int X, int Y, bool LeftButton);
    void ButtonDown(int X, int Y);
    void ButtonUp(int X, int Y);
    void Wheel(int X, int Y, int Notches); // positive: away from the user
    // The mouse left the main window.
    void MouseLeave();
    // The shell's capture ended without a button going up.
    void CaptureLost();
    // A button went down in a native window (which handles its own clicks):
    // the hint goes.
    void CancelHint() { HideHint(); }
    TRouterCursor CursorAt(int X, int Y) const;

    // A key pressed in the main window (Tab also in a native window); true
    // when it was used.
    bool KeyDown(TRouterKey Key, bool Shift);
    // The main window itself got or lost the keyboard focus.
    void SurfaceFocus(bool Focused);
    // A native control's window got the keyboard focus.
    void NativeFocused(TControl& Control);
    void TimerElapsed(TRouterTimer Timer);

    // Paints the main window's area: the form's face, every shown control
    // through the core's painters and the flat frames around the native
    // windows.
    void Paint(TCanvas& Canvas, const TRect& Area);

    // The controls that are native windows, and their places.
    const std::vector<TControl*>& Natives() const { return FNatives; }
    bool IsNative(const TControl& Control) const;
    // Whether the control can be seen: it and its parents are visible and
    // its page is the active one.
    bool IsShown(const TControl& Control) const;
    // The control's rectangle in the main window's client area.
    TRect ClientRect(const TControl& Control) const;
    // The innermost shown control at a point, nullptr for none.
    TControl* ControlAt(int X, int Y) const;
    // The controls Tab visits, in order, on the active page.
    std::vector<TControl*> FocusOrder() const;

    TControl* Focused() const { return FFocused; }
    TControl* Hot() const { return FHot; }
    TControl* Pressed() const { return FPressed; }
    TPaintState StateOf(const TControl& Control) const;

private:
    TControl* ControlAt(TControl& Parent, int X, int Y) const;
    void Invalidate(const TControl& Control);
    void RepaintAll();
    void SyncNativeVisibility();
    void SetFocusedControl(TControl* Control);
    void MoveFocus(bool Forward);
    void DragTo(int X, int Y);
    void MoveSplitter(int X);
    void ScrollList(TFlatCheckListBox& List, int Rows);
    bool ControlKey(TRouterKey Key);
    void ShowHintFor(TControl* Control);
    void HideHint();
    void PaintTree(TControl& Control, TCanvas& Canvas);

    TForm1& FForm;
    TInputView& FView;
    std::vector<TControl*> FNatives;
    TControl* FHot = nullptr;
    int FHotIndex = -1;
    TControl* FPressed = nullptr;
    TControl* FFocused = nullptr;
    TControl* FHintControl = nullptr;
    bool FSurfaceFocused = false;
    int FThumbDragOffset = 0;
    TPoint FMouse;
};
