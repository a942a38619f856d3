/*
 * Turns window input into calls on the form's controls and paints those controls. A pointer
 * position is mapped to the deepest shown control, a key goes to the focused one, and model calls
 * that can run event handlers pass through FView.Guarded. A changed model runs the OnViewChanged
 * hook set in the constructor, which asks FView to repaint, and Paint then draws the tree using
 * FHot, FPressed and FFocused. ButtonDown sets FPressed, MouseMove drags it, and ButtonUp or
 * CaptureLost clears it, so a press has to be followed by one of those two.
 */
#include "ui/input/input_router.h"

#include "ui/layout/control_layout.h"
#include "ui/layout/measure.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/painters/control_painter.h"

#include <algorithm>

namespace {

// Limits for MoveSplitter. The client width has to hold both minimums plus the splitter, because
// std::clamp needs a low bound that is not above the high one.
const int MinimumPagesWidth = 200;
const int MinimumPanelWidth = 60;
const int WheelRows = 3; // hotkey list rows per wheel notch

// Right and bottom edges are outside, so two controls that share an edge never both claim a point
// on it: 0 to 10 contains 9 but not 10.
bool Contains(const TRect& Rect, int X, int Y) {
    return X >= Rect.Left && X < Rect.Right && Y >= Rect.Top && Y < Rect.Bottom;
}

// Yields nullptr for a null Control as well as for another type, so callers may pass a failed hit
// test straight in. Derived types match too: a TRxLabel passes as a TLabel.
template <class T> T* As(TControl* Control) {
    return dynamic_cast<T*>(Control);
}

// Controls that take the keyboard focus when clicked or tabbed to.
bool Focusable(const TControl& Control) {
    // Judges by type alone. Whether the control is shown and enabled is for the caller to check,
    // as FocusOrder does.
    return dynamic_cast<const TFlatCheckBox*>(&Control) || dynamic_cast<const TFlatRadioButton*>(&Control) ||
           dynamic_cast<const TVrTrackBar*>(&Control) || dynamic_cast<const TVrSwitch*>(&Control) ||
           dynamic_cast<const TFlatCheckListBox*>(&Control) || dynamic_cast<const TFlatComboBox*>(&Control) ||
           dynamic_cast<const TFlatEdit*>(&Control) || dynamic_cast<const TDateTimePicker*>(&Control);
}

// Every control below Root, parents before children.
std::vector<TControl*> AllControls(TControl& Root) {
    std::vector<TControl*> All;
    // A stack instead of recursion. Children go on in reverse so that the first one comes off
    // first: A with children A1 and A2, followed by B, gives A, A1, A2, B. Root itself is not in
    // the result.
    std::vector<TControl*> Pending(Root.Children().rbegin(), Root.Children().rend());
    while (!Pending.empty()) {
        TControl* Control = Pending.back();
        Pending.pop_back();
        All.push_back(Control);
        Pending.insert(Pending.end(), Control->Children().rbegin(), Control->Children().rend());
    }
    return All;
}

TRect Inflate(const TRect& Rect, int By) {
    return {Rect.Left - By, Rect.Top - By, Rect.Right + By, Rect.Bottom + By};
}

} // namespace

// Places a hint near the cursor, inside the work area's left and right edges. The inner max keeps
// the clamp's bounds in order when the hint is wider than the work area; such a hint starts at the
// left edge.
TPoint PlaceHint(TPoint Cursor, int CursorHeight, const TRect& WorkArea, TPoint HintSize) {
    const int X = std::clamp(Cursor.X, WorkArea.Left, std::max(WorkArea.Left, WorkArea.Right - HintSize.X));
    int Y = Cursor.Y + CursorHeight / 2 + 4;
    // A hint that would cross the bottom goes above the cursor instead. With the cursor at 700, a
    // cursor height of 32 and a bottom of 730, a hint 20 high would span 720 to 740, so it moves
    // to 676.
    if (Y + HintSize.Y > WorkArea.Bottom) Y = Cursor.Y - HintSize.Y - 4;
    return {X, Y};
}

TInputRouter::TInputRouter(TForm1& Form, TInputView& View) : FForm(Form), FView(View) {
    // Must come before the loop, since IsNative looks controls up in this list.
    FNatives = FForm.NativeControls();
    // Every model tells its view to draw again; a native control's model its
    // window; the page control also decides which native windows show.
    for (TControl* Control : AllControls(FForm)) {
        if (IsNative(*Control)) {
            // The window takes over the model's new state first; the repaint is for the frame that
            // PaintTree draws around it.
            Control->OnViewChanged = [this, Control] {
                FView.SyncNative(*Control);
                if (IsShown(*Control)) FView.Repaint(ClientRect(*Control));
            };
            // Brings the window in line with the model once at the start, as the hook only runs on
            // later changes.
            FView.SyncNative(*Control);
        } else {
            Control->OnViewChanged = [this, Control] { Invalidate(*Control); };
        }
    }
    // Assigned after the loop, which would otherwise overwrite it with the plain repaint hook.
    FForm.PageControl1.OnViewChanged = [this] {
        SyncNativeVisibility();
        RepaintAll();
    };
    SyncNativeVisibility();
}

// The hooks hold this router's address, so none may stay on a control that outlives it.
TInputRouter::~TInputRouter() {
    for (TControl* Control : AllControls(FForm))
        Control->OnViewChanged = nullptr;
}

// ---- Places ----------------------------------------------------------------------

TRect TInputRouter::ClientRect(const TControl& Control) const {
    // The form's own bounds are screen coordinates, so its client area is given from 0, 0 instead.
    if (&Control == &FForm) return {0, 0, FForm.ClientWidth, FForm.ClientHeight};
    TRect Rect = Control.BoundsRect();
    // Bounds are relative to the parent, so the offsets of the parents are added up to the form. A
    // control at 5, 10 in a panel at 100, 20 lands at 105, 30 with its size unchanged.
    for (const TControl* Parent = Control.Parent(); Parent && Parent != &FForm; Parent = Parent->Parent()) {
        Rect.Left += Parent->Left();
        Rect.Right += Parent->Left();
        Rect.Top += Parent->Top();
        Rect.Bottom += Parent->Top();
    }
    return Rect;
}

// A control is shown only if it and its parents below the form are visible, and a tab sheet on the
// way must also be the active page. The form's own flag is not looked at.
bool TInputRouter::IsShown(const TControl& Control) const {
    for (const TControl* C = &Control; C && C != &FForm; C = C->Parent()) {
        if (!C->Visible()) return false;
        if (dynamic_cast<const TTabSheet*>(C) && FForm.PageControl1.ActivePage() != C) return false;
    }
    return true;
}

bool TInputRouter::IsNative(const TControl& Control) const {
    return std::find(FNatives.begin(), FNatives.end(), &Control) != FNatives.end();
}

// Searches from the last child to the first because PaintTree draws later children over earlier
// ones, so the topmost wins. A child is searched only if it contains the point itself, so parts
// reaching past their parent are not hit. Parent is never the result.
TControl* TInputRouter::ControlAt(TControl& Parent, int X, int Y) const {
    const auto& Children = Parent.Children();
    for (auto It = Children.rbegin(); It != Children.rend(); ++It) {
        TControl* Child = *It;
        if (!IsShown(*Child) || !Contains(ClientRect(*Child), X, Y)) continue;
        if (TControl* Inner = ControlAt(*Child, X, Y)) return Inner;
        return Child;
    }
    return nullptr;
}

// Gives nullptr over the bare form.
TControl* TInputRouter::ControlAt(int X, int Y) const {
    return ControlAt(FForm, X, Y);
}

// A control that is not shown is skipped; if it sits on another page, the full repaint on a page
// change draws it later.
void TInputRouter::Invalidate(const TControl& Control) {
    // A little margin: focus frames and frame headings reach past the bounds.
    if (IsShown(Control)) FView.Repaint(Inflate(ClientRect(Control), 2));
}

void TInputRouter::RepaintAll() {
    FView.Repaint(ClientRect(FForm));
}

// Whether a native window shows depends on its parents and the active page, so the whole list is
// worked out again each time.
void TInputRouter::SyncNativeVisibility() {
    for (TControl* Native : FNatives) {
        FView.ShowNative(*Native, IsShown(*Native));
    }
}

// ---- Painting --------------------------------------------------------------------

TPaintState TInputRouter::StateOf(const TControl& Control) const {
    TPaintState State;
    State.Hot = &Control == FHot;
    // A pressed control looks pressed only while the pointer is over it. This matches ButtonUp,
    // which clicks nothing when the button is released elsewhere.
    State.Pressed = &Control == FPressed && FPressed == FHot;
    State.Focused = &Control == FFocused && FSurfaceFocused;
    State.HotIndex = State.Hot ? FHotIndex : -1;
    return State;
}

// Area limits only the background fill; the walk covers the whole tree. Children come after the
// background and after their parent, so they end up on top.
void TInputRouter::Paint(TCanvas& Canvas, const TRect& Area) {
    Canvas.Brush.Color = FForm.Color;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.FillRect(Area);
    for (TControl* Child : FForm.Children())
        PaintTree(*Child, Canvas);
}

// Leaving at a hidden control also leaves out everything below it.
void TInputRouter::PaintTree(TControl& Control, TCanvas& Canvas) {
    if (!IsShown(Control)) return;
    const TRect Rect = ClientRect(Control);
    if (IsNative(Control)) {
        // The flat frame around the native window.
        TColor Border = FlatBorderColor;
        if (auto* Combo = As<TFlatComboBox>(&Control)) Border = Combo->BorderColor;
        if (auto* Edit = As<TFlatEdit>(&Control)) Border = Edit->BorderColor;
        Canvas.Pen = {Border, 1, TPenStyle::Solid};
        // With a clear brush Rectangle draws the outline only. The solid style is put back for the
        // controls painted next.
        Canvas.Brush.Style = TBrushStyle::Clear;
        Canvas.Rectangle(Rect);
        Canvas.Brush.Style = TBrushStyle::Solid;
        return;
    }
    PaintControlAt(Control, Canvas, Rect, StateOf(Control));
    for (TControl* Child : Control.Children())
        PaintTree(*Child, Canvas);
}

// ---- Mouse -----------------------------------------------------------------------

void TInputRouter::MouseMove(int X, int Y, bool LeftButton) {
    // Kept for ShowHintFor, which runs later from a timer and has no position of its own.
    FMouse = {X, Y};
    // The drag comes before the hit test because it can move controls, as the splitter does, and
    // the test has to see the new places.
    if (FPressed && LeftButton) DragTo(X, Y);
    TControl* Hot = ControlAt(X, Y);
    int HotIndex = -1;
    if (Hot) {
        const TRect R = ClientRect(*Hot);
        if (auto* Pages = As<TPageControl>(Hot)) HotIndex = TabIndexAt(*Pages, X - R.Left, Y - R.Top);
        if (auto* List = As<TFlatCheckListBox>(Hot)) HotIndex = CheckListRowAt(*List, Y - R.Top);
    }
    // A new tab or row within the same control also needs a repaint. The fields change before
    // Invalidate so that the repaint reads the new state.
    if (Hot != FHot || HotIndex != FHotIndex) {
        TControl* Old = FHot;
        FHot = Hot;
        FHotIndex = HotIndex;
        if (Old) Invalidate(*Old);
        if (Hot) Invalidate(*Hot);
    }
    // FHintControl is kept apart from FHot so that moving within one control does not restart the
    // delay. ButtonDown hides the hint but leaves this field, so the hint stays away until the
    // pointer enters another control.
    if (Hot != FHintControl) {
        HideHint();
        FHintControl = Hot;
        if (Hot && Hot->ShowHint && !Hot->Hint.empty())
            FView.StartTimer(TRouterTimer::HintShow, HintShowDelay);
    }
}

// Sliders, switches, list rows and tabs react here, on the press; check boxes, radio buttons, push
// buttons and labels wait for ButtonUp.
void TInputRouter::ButtonDown(int X, int Y) {
    FMouse = {X, Y};
    HideHint();
    TControl* Hit = ControlAt(X, Y);
    FPressed = Hit;
    // Captured even when nothing was hit; ButtonUp releases it in either case.
    FView.CaptureMouse(true);
    if (!Hit) {
        SetFocusedControl(nullptr);
        return;
    }
    // A flat push button takes no focus: a highlighted row stays highlighted.
    if (!As<TFlatSpeedButton>(Hit)) {
        // A control that cannot take the focus still takes it away from the previous one.
        SetFocusedControl(Focusable(*Hit) ? Hit : nullptr);
        FView.FocusNative(nullptr);
    }
    Invalidate(*Hit);
    const TRect R = ClientRect(*Hit);
    const int LocalX = X - R.Left, LocalY = Y - R.Top;
    FView.Guarded([&] {
        if (auto* Slider = As<TVrTrackBar>(Hit)) {
            Slider->SetPosition(TrackBarPositionAt(*Slider, LocalY));
        } else if (auto* Switch = As<TVrSwitch>(Hit)) {
            Switch->SetOffset(SwitchOffsetAt(*Switch, LocalX));
        } else if (auto* List = As<TFlatCheckListBox>(Hit)) {
            const TCheckListHit Part = CheckListHitTest(*List, LocalX, LocalY);
            // Cleared on each press in a list, so that DragTo scrolls only when the press was on
            // the thumb.
            FThumbDragOffset = -1;
            switch (Part.Part) {
            case TCheckListPart::CheckBox:
                List->UserToggleCheck(Part.Row);
                break;
            case TCheckListPart::Row:
                List->SetItemIndex(Part.Row);
                break;
            case TCheckListPart::LineUp:
                ScrollList(*List, -1);
                break;
            case TCheckListPart::LineDown:
                ScrollList(*List, 1);
                break;
            case TCheckListPart::PageUp:
                ScrollList(*List, -CheckListVisibleRows(*List));
                break;
            case TCheckListPart::PageDown:
                ScrollList(*List, CheckListVisibleRows(*List));
                break;
            case TCheckListPart::Thumb:
                // The distance from the thumb's top to the pointer, which keeps the thumb from
                // jumping when the drag starts: top 30 and a press at 34 give 4.
                FThumbDragOffset = LocalY - CheckListScrollBarRects(*List).Thumb.Top;
                break;
            case TCheckListPart::None:
                break;
            }
        } else if (auto* Pages = As<TPageControl>(Hit)) {
            const int Tab = TabIndexAt(*Pages, LocalX, LocalY);
            if (Tab >= 0) Pages->SetActivePageIndex(Tab);
        }
    });
}

void TInputRouter::ButtonUp(int X, int Y) {
    FMouse = {X, Y};
    // FPressed is cleared before the capture is released, so a CaptureLost that results from the
    // release finds nothing to cancel.
    TControl* Pressed = FPressed;
    FPressed = nullptr;
    FView.CaptureMouse(false);
    if (!Pressed) return;
    Invalidate(*Pressed);
    // Releasing over another control cancels the click, and a disabled control is not clicked.
    if (ControlAt(X, Y) != Pressed || !Pressed->Enabled()) return;
    FView.Guarded([&] {
        if (auto* Box = As<TFlatCheckBox>(Pressed)) {
            Box->Click();
        } else if (auto* Radio = As<TFlatRadioButton>(Pressed)) {
            Radio->Click();
        } else if (auto* Button = As<TFlatSpeedButton>(Pressed)) {
            Button->Click();
        } else if (auto* Label = As<TLabel>(Pressed)) {
            // Calling an empty std::function throws, so a label without a handler is passed over.
            if (Label->OnClick) Label->OnClick(Label);
        }
    });
}

// Ends the press without a click.
void TInputRouter::CaptureLost() {
    if (!FPressed) return;
    TControl* Pressed = FPressed;
    FPressed = nullptr;
    Invalidate(*Pressed);
}

void TInputRouter::MouseLeave() {
    HideHint();
    // Forgotten so that coming back to the same control starts the hint delay again. FPressed is
    // left alone: a drag under capture goes on.
    FHintControl = nullptr;
    if (FHot) {
        TControl* Old = FHot;
        FHot = nullptr;
        FHotIndex = -1;
        Invalidate(*Old);
    }
}

TRouterCursor TInputRouter::CursorAt(int X, int Y) const {
    TControl* Hit = ControlAt(X, Y);
    if (auto* Label = As<TLabel>(Hit); Label && Label->LinkCursor) return TRouterCursor::Hand;
    if (As<TSplitter>(Hit)) return TRouterCursor::SizeWE;
    return TRouterCursor::Arrow;
}

// Needs FPressed to be set. The pointer may be far outside the control by now; the setters and the
// clamps below keep the values in range.
void TInputRouter::DragTo(int X, int Y) {
    const TRect R = ClientRect(*FPressed);
    FView.Guarded([&] {
        if (auto* Slider = As<TVrTrackBar>(FPressed)) {
            Slider->SetPosition(TrackBarPositionAt(*Slider, Y - R.Top));
        } else if (auto* Switch = As<TVrSwitch>(FPressed)) {
            Switch->SetOffset(SwitchOffsetAt(*Switch, X - R.Left));
        } else if (As<TSplitter>(FPressed)) {
            MoveSplitter(X);
        } else if (auto* List = As<TFlatCheckListBox>(FPressed)) {
            const TCheckListScrollBar Bar = CheckListScrollBarRects(*List);
            // The distance the thumb's top can travel: with the arrows ending at 16 and 116 and a
            // thumb 20 high, 80 pixels.
            const int Track = Bar.LineDown.Top - Bar.LineUp.Bottom - Bar.Thumb.Height();
            const int MaxTop = CheckListMaxTopIndex(*List);
            // Guards the division, and skips a list with nothing to scroll or a press that was not
            // on the thumb.
            if (Track > 0 && MaxTop > 0 && FThumbDragOffset >= 0) {
                const int ThumbTop = Y - R.Top - FThumbDragOffset - Bar.LineUp.Bottom;
                // Adding half the track rounds to the nearest row. With a track of 80 and a MaxTop
                // of 40, a thumb top of 21 gives (840 + 40) / 80 = 11, where plain division would
                // give 10.
                List->TopIndex = std::clamp((ThumbTop * MaxTop + Track / 2) / Track, 0, MaxTop);
                List->Changed();
            }
        }
    });
}

void TInputRouter::MoveSplitter(int X) {
    // The splitter moves the border between the pages and the right panel;
    // the window's size stays.
    const int Width = FForm.ClientWidth;
    const int Splitter = FForm.Splitter1.Width();
    // Centres the splitter on the pointer. With a width of 800 and a splitter of 4, X = 500 gives
    // 502: pages 0 to 498, splitter 498 to 502, panel from there to 800. The three areas always
    // meet without a gap.
    const int PanelLeft =
        std::clamp(X + Splitter / 2, MinimumPagesWidth + Splitter, Width - MinimumPanelWidth);
    FForm.PageControl1.SetBoundsRect({0, 0, PanelLeft - Splitter, FForm.ClientHeight});
    FForm.Splitter1.SetBoundsRect({PanelLeft - Splitter, 0, PanelLeft, FForm.ClientHeight});
    FForm.Panel2.SetBoundsRect({PanelLeft, 0, Width, FForm.ClientHeight});
    RepaintAll();
}

// Positive Rows scrolls towards the end. The target is held within the list, and at either end
// nothing changes and no repaint is asked for.
void TInputRouter::ScrollList(TFlatCheckListBox& List, int Rows) {
    const int Top = std::clamp(CheckListTopIndex(List) + Rows, 0, CheckListMaxTopIndex(List));
    if (Top == List.TopIndex) return;
    List.TopIndex = Top;
    List.Changed();
}

// Goes to the control under the pointer, not the focused one. A positive notch raises a slider by
// one and moves a list three rows towards its start.
void TInputRouter::Wheel(int X, int Y, int Notches) {
    TControl* Hit = ControlAt(X, Y);
    FView.Guarded([&] {
        if (auto* Slider = As<TVrTrackBar>(Hit)) Slider->SetPosition(Slider->Position() + Notches);
        if (auto* List = As<TFlatCheckListBox>(Hit)) ScrollList(*List, -WheelRows * Notches);
    });
}

// ---- Keyboard -----------------------------------------------------------------------

void TInputRouter::SurfaceFocus(bool Focused) {
    // FFocused is remembered while the surface is without the keyboard, so the same control shows
    // its focus again afterwards.
    FSurfaceFocused = Focused;
    if (FFocused) Invalidate(*FFocused);
}

// Only follows a focus change that has already happened in the native window, so FocusNative is
// not called.
void TInputRouter::NativeFocused(TControl& Control) {
    SetFocusedControl(&Control);
}

void TInputRouter::SetFocusedControl(TControl* Control) {
    // Focusing the same list again must not reach FocusLost, which would drop its highlight.
    if (Control == FFocused) return;
    TControl* Old = FFocused;
    FFocused = Control;
    if (Old) {
        // The hotkey list drops its highlight when it loses the focus.
        if (auto* List = As<TFlatCheckListBox>(Old)) List->FocusLost();
        Invalidate(*Old);
    }
    if (Control) Invalidate(*Control);
}

// The same walk as AllControls, but a hidden control drops its whole subtree, while a disabled one
// is only left out itself. Built anew for each Tab, so it follows page changes.
std::vector<TControl*> TInputRouter::FocusOrder() const {
    std::vector<TControl*> Order;
    std::vector<TControl*> Pending(FForm.Children().rbegin(), FForm.Children().rend());
    while (!Pending.empty()) {
        TControl* Control = Pending.back();
        Pending.pop_back();
        if (!IsShown(*Control)) continue;
        if (Focusable(*Control) && Control->Enabled()) Order.push_back(Control);
        Pending.insert(Pending.end(), Control->Children().rbegin(), Control->Children().rend());
    }
    return Order;
}

void TInputRouter::MoveFocus(bool Forward) {
    const std::vector<TControl*> Order = FocusOrder();
    if (Order.empty()) return;
    auto It = std::find(Order.begin(), Order.end(), FFocused);
    std::size_t Index = 0;
    if (It != Order.end()) {
        const auto Current = static_cast<std::size_t>(It - Order.begin());
        // Wraps at both ends. The size is added before subtracting because the index is unsigned:
        // back from 0 among 3 gives (0 + 3 - 1) % 3 = 2.
        Index = Forward ? (Current + 1) % Order.size() : (Current + Order.size() - 1) % Order.size();
    } else if (!Forward) {
        // With nothing in the order focused, going back starts at the last control and going
        // forward at the first.
        Index = Order.size() - 1;
    }
    TControl* Next = Order[Index];
    SetFocusedControl(Next);
    FView.FocusNative(IsNative(*Next) ? Next : nullptr);
}

bool TInputRouter::KeyDown(TRouterKey Key, bool Shift) {
    // Handled before the focus check, so Tab can give the focus to a first control.
    if (Key == TRouterKey::Tab) {
        MoveFocus(!Shift);
        return true;
    }
    if (!FFocused) return false;
    // Stays true if the guarded call ends before it assigns a result, so the key then counts as
    // used.
    bool Used = true;
    FView.Guarded([&] { Used = ControlKey(Key); });
    return Used;
}

bool TInputRouter::ControlKey(TRouterKey Key) {
    // Steps past either end need no check here, as SetPosition clamps. Home goes to the maximum
    // and End to the minimum, in line with Up raising the value.
    if (auto* Slider = As<TVrTrackBar>(FFocused)) {
        switch (Key) {
        case TRouterKey::Up:
        case TRouterKey::Right:
            Slider->SetPosition(Slider->Position() + 1);
            return true;
        case TRouterKey::Down:
        case TRouterKey::Left:
            Slider->SetPosition(Slider->Position() - 1);
            return true;
        case TRouterKey::PageUp:
            Slider->SetPosition(Slider->Position() + 10);
            return true;
        case TRouterKey::PageDown:
            Slider->SetPosition(Slider->Position() - 10);
            return true;
        case TRouterKey::Home:
            Slider->SetPosition(Slider->MaxValue());
            return true;
        case TRouterKey::End:
            Slider->SetPosition(Slider->MinValue());
            return true;
        default:
            return false;
        }
    }
    if (auto* Switch = As<TVrSwitch>(FFocused)) {
        if (Key == TRouterKey::Left) {
            Switch->SetOffset(Switch->Offset() - 1);
            return true;
        }
        if (Key == TRouterKey::Right) {
            Switch->SetOffset(Switch->Offset() + 1);
            return true;
        }
        return false;
    }
    if (auto* List = As<TFlatCheckListBox>(FFocused)) {
        // Negative while no row is selected.
        int Row = List->ItemIndex();
        switch (Key) {
        case TRouterKey::Up:
            // With no row selected the first arrow selects the framed row.
            Row = Row < 0 ? CheckListFocusRow(*List) : std::max(0, Row - 1);
            break;
        case TRouterKey::Down:
            Row = Row < 0 ? CheckListFocusRow(*List) : std::min(List->Count() - 1, Row + 1);
            break;
        case TRouterKey::Home:
            Row = 0;
            break;
        case TRouterKey::End:
            Row = List->Count() - 1;
            break;
        case TRouterKey::Space:
            // The row the focus frame is on, selected or not.
            if (CheckListFocusRow(*List) >= 0) List->UserToggleCheck(CheckListFocusRow(*List));
            // Returns at once, so Space neither selects the row nor scrolls.
            return true;
        default:
            return false;
        }
        List->SetItemIndex(Row);
        // Keep the highlighted row in view.
        const int Top = CheckListTopIndex(*List), Visible = CheckListVisibleRows(*List);
        // Scrolls just far enough. With Top 3 and 5 visible rows, row 8 scrolls by 8 - 3 - 5 + 1 =
        // 1 and becomes the last visible row; row 1 scrolls by -2 and becomes the first.
        if (Row < Top)
            ScrollList(*List, Row - Top);
        else if (Row >= Top + Visible)
            ScrollList(*List, Row - Top - Visible + 1);
        return true;
    }
    // Check boxes and radio buttons use Space alone; other keys are reported as unused.
    if (Key != TRouterKey::Space) return false;
    if (auto* Box = As<TFlatCheckBox>(FFocused)) {
        Box->Click();
        return true;
    }
    if (auto* Radio = As<TFlatRadioButton>(FFocused)) {
        Radio->Click();
        return true;
    }
    return false;
}

// ---- Hints ---------------------------------------------------------------------------

void TInputRouter::TimerElapsed(TRouterTimer Timer) {
    if (Timer == TRouterTimer::HintShow) {
        // Stopped at once so that the hint is shown once per delay.
        FView.StopTimer(TRouterTimer::HintShow);
        ShowHintFor(FHintControl);
    } else {
        HideHint();
    }
}

void TInputRouter::ShowHintFor(TControl* Control) {
    // Checked again because things may have changed during the delay: the pointer may have left,
    // or the page may have been switched.
    if (!Control || !Control->ShowHint || Control->Hint.empty() || !IsShown(*Control)) return;
    if (!FView.IsActive()) return;
    FView.ShowHint(Control->Hint, FMouse.X, FMouse.Y);
    FView.StartTimer(TRouterTimer::HintHide, HintShowDuration);
}

// Also cancels a hint still waiting for its delay, so it may be called whether or not one is on
// screen.
void TInputRouter::HideHint() {
    FView.StopTimer(TRouterTimer::HintShow);
    FView.StopTimer(TRouterTimer::HintHide);
    FView.HideHint();
}
