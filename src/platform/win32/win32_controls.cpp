/*
 * Joins the input router to Win32: messages become router calls in the painters' units, and the
 * view's calls become repaints, capture, timers, hints and changes to native child windows. Combo
 * boxes, edits and time pickers are such windows, kept in FNatives, whose order fixes their ids.
 * SyncNative writes the model's state to them, while user changes return through OnCommand and
 * OnNotify; FSyncing keeps the first from echoing as the second. The native windows are made
 * before the router.
 */
#include "platform/win32/win32_controls.h"

#include "platform/win32/gdi_canvas.h"
#include "platform/win32/system_time.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_text.h"
#include "program/program.h"
#include "ui/controls/date_time_picker.h"
#include "ui/controls/flat_controls.h"
#include "ui/controls/form.h"
#include "ui/painters/hint_painter.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

// Both hint timers run on the main window; WM_TIMER tells them apart by these ids and answers
// false for other ids.
const UINT_PTR HintShowTimerId = 10;
const UINT_PTR HintHideTimerId = 11;
// A native window's id is this plus its index in FNatives: the third has 102, and OnCommand gets
// back 102 - 100 = 2. Entries must therefore keep their order.
const int FirstNativeId = 100;
const wchar_t* const HintClass = L"TembrelHint";

UINT_PTR TimerId(TRouterTimer Timer) {
    return Timer == TRouterTimer::HintShow ? HintShowTimerId : HintHideTimerId;
}

// Null when Control is null or of another class, so it serves as test and cast in one.
template <class T> T* As(TControl* Control) {
    return dynamic_cast<T*>(Control);
}

TDateTime TimeFromSystem(const SYSTEMTIME& Time) {
    return EncodeTime(Time.wHour, Time.wMinute, Time.wSecond, 0);
}

// The keys the router knows, from virtual-key codes.
bool RouterKey(WPARAM Key, TRouterKey& Result) {
    switch (Key) {
    case VK_TAB:
        Result = TRouterKey::Tab;
        return true;
    case VK_LEFT:
        Result = TRouterKey::Left;
        return true;
    case VK_UP:
        Result = TRouterKey::Up;
        return true;
    case VK_RIGHT:
        Result = TRouterKey::Right;
        return true;
    case VK_DOWN:
        Result = TRouterKey::Down;
        return true;
    case VK_PRIOR:
        Result = TRouterKey::PageUp;
        return true;
    case VK_NEXT:
        Result = TRouterKey::PageDown;
        return true;
    case VK_HOME:
        Result = TRouterKey::Home;
        return true;
    case VK_END:
        Result = TRouterKey::End;
        return true;
    case VK_SPACE:
        Result = TRouterKey::Space;
        return true;
    // Result stays unset here, so a caller may read it only after true.
    default:
        return false;
    }
}

bool ShiftDown() {
    // The high bit says the key is down; the low bit is only its toggle state.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

} // namespace

TWin32ControlHost::TWin32ControlHost(TWin32Platform& Platform, TProgram& Program, HWND Main)
    : FPlatform(Platform), FProgram(Program), FForm(Program.MainWindow()), FMain(Main) {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.style = CS_DROPSHADOW;
    Class.lpfnWndProc = StaticHintProc;
    Class.hInstance = FPlatform.Instance();
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.lpszClassName = HintClass;
    RegisterClassExW(&Class);
    // Passing this lets StaticHintProc find the object. The popup starts hidden and without size;
    // ShowHint gives it its place.
    FHintWnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, HintClass, L"", WS_POPUP,
                               0, 0, 0, 0, FMain, nullptr, FPlatform.Instance(), this);
    CreateNatives();
    // The native windows already forward their mouse messages by now, so NativeMouseProc has to
    // test FRouter for null.
    FRouter = FProgram.CreateInputRouter(static_cast<TInputView&>(*this));
}

TWin32ControlHost::~TWin32ControlHost() {
    // The router was given this object as its view, so it goes first, while the hint window and
    // the members still exist.
    FRouter.reset();
    if (FHintWnd) DestroyWindow(FHintWnd);
}

// ---- Native windows -----------------------------------------------------------

void TWin32ControlHost::CreateNatives() {
    for (TControl* Control : FProgram.NativeControls()) {
        // The bounds are relative to the parent, so the offsets of all parents below the form are
        // added: a control at 10 in a panel at 50 lands at 60.
        TRect R = Control->BoundsRect();
        for (const TControl* Parent = Control->Parent(); Parent && Parent != &FForm;
             Parent = Parent->Parent())
            R = {R.Left + Parent->Left(), R.Top + Parent->Top(), R.Right + Parent->Left(),
                 R.Bottom + Parent->Top()};
        const int Id = FirstNativeId + static_cast<int>(FNatives.size());
        const auto Menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id));
        HWND Window = nullptr;
        // Without WS_VISIBLE a native window stays hidden until ShowNative; PlaceNative gives it
        // its size.
        const DWORD Common = WS_CHILD | WS_TABSTOP;
        if (auto* Combo = As<TFlatComboBox>(Control)) {
            const DWORD Style = Combo->Style() == TComboStyle::DropDownList ? CBS_DROPDOWNLIST
                                                                            : CBS_DROPDOWN | CBS_AUTOHSCROLL;
            Window = CreateWindowExW(0, WC_COMBOBOXW, L"", Common | WS_VSCROLL | Style, 0, 0, 0, 0, FMain,
                                     Menu, FPlatform.Instance(), nullptr);
            // The list is filled only here; SyncNative later sends just the index or the text.
            for (const std::string& Item : Combo->Items)
                SendMessageW(Window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(Item).c_str()));
        } else {
            // Whatever is neither combo box nor edit becomes a time picker, so another kind of
            // native control needs a branch of its own. The edit is read-only: no typed text comes
            // back from it.
            const bool Edit = As<TFlatEdit>(Control) != nullptr;
            Window = CreateWindowExW(0, Edit ? WC_EDITW : DATETIMEPICK_CLASSW, L"",
                                     Common | (Edit ? ES_AUTOHSCROLL | ES_READONLY : DTS_TIMEFORMAT), 0, 0, 0,
                                     0, FMain, Menu, FPlatform.Instance(), nullptr);
        }
        FNatives.push_back({Control, Window, R});
        PlaceNative(FNatives.back());
        ForwardMouseOf(Window);
        // An editable combo box's edit line is a window of its own.
        COMBOBOXINFO Info{};
        // GetComboBoxInfo fails unless cbSize is set first.
        Info.cbSize = sizeof Info;
        if (As<TFlatComboBox>(Control) && GetComboBoxInfo(Window, &Info) && Info.hwndItem &&
            Info.hwndItem != Window)
            ForwardMouseOf(Info.hwndItem);
    }
}

void TWin32ControlHost::PlaceNative(const TNative& Native) {
    // One unit inside the model's place: the flat frame is drawn around.
    const int D = Dpi();
    const TRect R = ScaledToDpi(Native.Place, D);
    // At 192 dpi a place from 20 to 120 units becomes 40 to 240 pixels; with an inset of 2 the
    // window starts at 42 and is 196 wide.
    const int Inset = ScaledToDpi(1, D);
    // A native window draws without the canvas and its scaling, so the font height is scaled here.
    // The handle belongs to FontHandle's cache and must not be deleted.
    TFont Font = FForm.Font;
    Font.Height = ScaledToDpi(Font.Height, D);
    SendMessageW(Native.Window, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(Font)), FALSE);
    if (As<TFlatComboBox>(Native.Control)) {
        // The height of a combo box is its open list's; its own edit line
        // fits the model's height.
        MoveWindow(Native.Window, R.Left + Inset, R.Top + Inset, R.Width() - 2 * Inset, ScaledToDpi(240, D),
                   TRUE);
        // Index -1 means the selection field rather than a row of the list. At 96 dpi a model
        // height of 26 leaves it 18 pixels.
        SendMessageW(Native.Window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                     R.Height() - ScaledToDpi(8, D));
    } else {
        MoveWindow(Native.Window, R.Left + Inset, R.Top + Inset, R.Width() - 2 * Inset,
                   R.Height() - 2 * Inset, TRUE);
    }
}

void TWin32ControlHost::DpiChanged() {
    // Place stays in units, so placing again from it carries over no rounding from an earlier
    // density.
    for (const TNative& Native : FNatives)
        PlaceNative(Native);
}

int TWin32ControlHost::Dpi() const {
    return FPlatform.MainDpi();
}

TPoint TWin32ControlHost::Units(int X, int Y) const {
    // The point goes through as an empty rectangle, whose top left is the answer: at 192 dpi pixel
    // (100, 40) is unit (50, 20).
    const TRect R = UnscaledFromDpi({X, Y, X, Y}, Dpi());
    return {R.Left, R.Top};
}

// Whether the pointer is over the main window or one of its native windows.
// The mouse leaving one of them for another is no leave for the router: the
// other's moves tell it where the mouse is, and a leave arriving after them
// would cancel the hint they started.
bool TWin32ControlHost::CursorInside() const {
    POINT P;
    GetCursorPos(&P);
    const HWND Under = WindowFromPoint(P);
    return Under == FMain || IsChild(FMain, Under);
}

// A native window takes the mouse from the main window: without its moves the
// router would see the control only on the one-pixel frame around it, and its
// hint would show only there.
void TWin32ControlHost::ForwardMouseOf(HWND Window) {
    SetWindowSubclass(Window, NativeMouseProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TWin32ControlHost::NativeMouseProc(HWND Window, UINT Msg, WPARAM W, LPARAM L, UINT_PTR,
                                                    DWORD_PTR Data) {
    auto* Self = reinterpret_cast<TWin32ControlHost*>(Data);
    switch (Msg) {
    case WM_MOUSEMOVE: {
        // One request brings at most one WM_MOUSELEAVE and is then spent, so each move asks again.
        TRACKMOUSEEVENT Track{sizeof Track, TME_LEAVE, Window, 0};
        TrackMouseEvent(&Track);
        POINT P{GET_X_LPARAM(L), GET_Y_LPARAM(L)};
        MapWindowPoints(Window, Self->FMain, &P, 1);
        const TPoint At = Self->Units(P.x, P.y);
        // The button is passed as up: a press that began in a native window is no drag for the
        // router.
        if (Self->FRouter) Self->FRouter->MouseMove(At.X, At.Y, false);
        break;
    }
    case WM_MOUSELEAVE:
        if (Self->FRouter && !Self->CursorInside()) Self->FRouter->MouseLeave();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (Self->FRouter) Self->FRouter->CancelHint();
        break;
    case WM_NCDESTROY:
        // Procedure and id must be the pair ForwardMouseOf installed, and the subclass has to go
        // before its window does.
        RemoveWindowSubclass(Window, NativeMouseProc, 1);
        break;
    default:
        break;
    }
    // Each message goes on to the control, which still handles its own clicks and moves.
    return DefSubclassProc(Window, Msg, W, L);
}

TWin32ControlHost::TNative* TWin32ControlHost::NativeOf(const TControl& Control) {
    for (TNative& Native : FNatives)
        if (Native.Control == &Control) return &Native;
    return nullptr;
}

void TWin32ControlHost::SyncNative(TControl& Control) {
    TNative* Native = NativeOf(Control);
    if (!Native) return;
    // Notifications sent by the writes below arrive before those calls return. OnCommand and
    // OnNotify drop them while this is set; otherwise the model's own value could come back as
    // user input.
    FSyncing = true;
    EnableWindow(Native->Window, Control.Enabled());
    if (auto* Combo = As<TFlatComboBox>(&Control)) {
        if (Combo->Style() == TComboStyle::DropDownList) {
            // An index of -1 clears the selection.
            SendMessageW(Native->Window, CB_SETCURSEL, static_cast<WPARAM>(Combo->ItemIndex()), 0);
        } else {
            wchar_t Current[1024] = {};
            GetWindowTextW(Native->Window, Current, 1024);
            const std::wstring Text = Utf8ToWide(Combo->Text());
            // Setting the text moves the caret even when the text is the same, so equal text is
            // left alone and typing is not disturbed.
            if (Text != Current) SetWindowTextW(Native->Window, Text.c_str());
        }
    } else if (auto* Edit = As<TFlatEdit>(&Control)) {
        SetWindowTextW(Native->Window, Utf8ToWide(Edit->Text()).c_str());
    } else if (auto* Picker = As<TDateTimePicker>(&Control)) {
        SYSTEMTIME Time = ToSystemTime(DecodeDateTime(Picker->DateTime()));
        if (Time.wYear < 1601) Time.wYear = 2000; // the control knows no earlier dates
        SendMessageW(Native->Window, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&Time));
    }
    FSyncing = false;
}

void TWin32ControlHost::ShowNative(TControl& Control, bool Shown) {
    TNative* Native = NativeOf(Control);
    if (!Native) return;
    if (!Shown && GetFocus() == Native->Window) SetFocus(FMain);
    // SW_SHOWNA shows the window without activating it; moving the focus is left to FocusNative.
    ShowWindow(Native->Window, Shown ? SW_SHOWNA : SW_HIDE);
}

void TWin32ControlHost::FocusNative(TControl* Control) {
    TNative* Native = Control ? NativeOf(*Control) : nullptr;
    // Null, or a control without a native window, gives the keyboard to the main window, whose
    // WM_KEYDOWN leads to the router.
    SetFocus(Native ? Native->Window : FMain);
}

void TWin32ControlHost::OnCommand(WPARAM W) {
    const int Index = LOWORD(W) - FirstNativeId;
    if (Index < 0 || Index >= static_cast<int>(FNatives.size()) || FSyncing) return;
    TNative& Native = FNatives[static_cast<std::size_t>(Index)];
    const UINT Code = HIWORD(W);
    // One test serves both window classes: the codes are 3 and 0x0100, and neither has another
    // meaning in the other class.
    if (Code == CBN_SETFOCUS || Code == EN_SETFOCUS) {
        FRouter->NativeFocused(*Native.Control);
        return;
    }
    auto* Combo = As<TFlatComboBox>(Native.Control);
    if (!Combo) return;
    if (Code == CBN_EDITCHANGE) {
        wchar_t Text[2048] = {};
        GetWindowTextW(Native.Window, Text, 2048);
        Guarded([&] { Combo->UserSetText(WideToUtf8(Text)); });
    } else if (Code == CBN_SELCHANGE) {
        // This notification comes before an edit line shows the new choice, so the index is asked
        // for instead of the text.
        const int Selected = static_cast<int>(SendMessageW(Native.Window, CB_GETCURSEL, 0, 0));
        Guarded([&] { Combo->UserSelect(Selected); });
    }
}

void TWin32ControlHost::OnNotify(const NMHDR& Header) {
    const int Index = static_cast<int>(Header.idFrom) - FirstNativeId;
    if (Index < 0 || Index >= static_cast<int>(FNatives.size()) || FSyncing) return;
    TNative& Native = FNatives[static_cast<std::size_t>(Index)];
    auto* Picker = As<TDateTimePicker>(Native.Control);
    if (!Picker) return;
    if (Header.code == NM_SETFOCUS) {
        FRouter->NativeFocused(*Picker);
    } else if (Header.code == DTN_DATETIMECHANGE) {
        // The header is the first member of the larger structure, so this cast holds for this code
        // only.
        const auto& Change = reinterpret_cast<const NMDATETIMECHANGE&>(Header);
        if (Change.dwFlags == GDT_VALID) Guarded([&] { Picker->UserSetTime(TimeFromSystem(Change.st)); });
    }
}

// ---- What the router asks ----------------------------------------------------------

void TWin32ControlHost::Repaint(const TRect& Area) {
    // A pixel more on each side: a unit's edge may fall inside a pixel.
    const TRect P = ScaledToDpi(Area, Dpi());
    const RECT R{P.Left - 1, P.Top - 1, P.Right + 1, P.Bottom + 1};
    InvalidateRect(FMain, &R, FALSE);
}

void TWin32ControlHost::CaptureMouse(bool Capture) {
    // Capture is released only if the main window holds it; a native window's own, such as that of
    // an open list, stays untouched.
    if (Capture)
        SetCapture(FMain);
    else if (GetCapture() == FMain)
        ReleaseCapture();
}

void TWin32ControlHost::StartTimer(TRouterTimer Timer, int Milliseconds) {
    // Setting an id that already runs replaces that timer, so its time starts anew. It repeats
    // until StopTimer.
    SetTimer(FMain, TimerId(Timer), static_cast<UINT>(Milliseconds), nullptr);
}

void TWin32ControlHost::StopTimer(TRouterTimer Timer) {
    KillTimer(FMain, TimerId(Timer));
}

bool TWin32ControlHost::IsActive() const {
    return GetForegroundWindow() == FMain;
}

void TWin32ControlHost::Guarded(const std::function<void()>& Action) {
    FPlatform.Guarded(Action);
}

// ---- Hints ---------------------------------------------------------------------------

void TWin32ControlHost::ShowHint(const std::string& Text, int, int) {
    if (!FHintWnd) return;
    FHintText = Text;
    // The cursor itself rather than the last mouse message: the hint goes
    // below the pointer even over a native child window, on its monitor and
    // at that monitor's density.
    POINT Cursor;
    GetCursorPos(&Cursor);
    const TWorkArea Work = WorkAreaAt(Cursor);
    // Kept for StaticHintProc, which paints later; it can differ from Dpi() when the pointer is on
    // another monitor.
    FHintDpi = Work.Dpi;
    HDC DC = GetDC(FHintWnd);
    TPoint Size;
    {
        // The inner block ends the canvas before the DC it draws on is released.
        TGdiCanvas Canvas(DC, FHintDpi);
        Size = MeasureHint(Canvas, FHintText);
    }
    ReleaseDC(FHintWnd, DC);
    // The canvas measures in units, the window is sized in pixels: 100 units at 144 dpi are 150
    // pixels.
    Size = {ScaledToDpi(Size.X, FHintDpi), ScaledToDpi(Size.Y, FHintDpi)};
    const TPoint At =
        PlaceHint({Cursor.x, Cursor.y}, SystemMetricForDpi(SM_CYCURSOR, FHintDpi), Work.Area, Size);
    SetWindowPos(FHintWnd, HWND_TOPMOST, At.X, At.Y, Size.X, Size.Y, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A new text of the same size would not by itself make the window paint again.
    InvalidateRect(FHintWnd, nullptr, FALSE);
}

void TWin32ControlHost::HideHint() {
    if (FHintWnd && IsWindowVisible(FHintWnd)) ShowWindow(FHintWnd, SW_HIDE);
}

LRESULT CALLBACK TWin32ControlHost::StaticHintProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    // WM_NCCREATE brings the pointer given to CreateWindowExW. Messages that arrive earlier find
    // null and get the default handling.
    if (Msg == WM_NCCREATE)
        SetWindowLongPtrW(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams));
    auto* Self = reinterpret_cast<TWin32ControlHost*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (Self && Msg == WM_PAINT) {
        PAINTSTRUCT Paint;
        HDC DC = BeginPaint(Window, &Paint);
        RECT Client;
        GetClientRect(Window, &Client);
        {
            // Destruction runs backwards: the canvas goes first, then the buffer copies its
            // picture to DC, and only then may EndPaint take DC back.
            TBufferedPaint Buffer(DC, Client);
            TGdiCanvas Canvas(Buffer.DC(), Self->FHintDpi);
            PaintHint(Canvas, UnscaledFromDpi({0, 0, Client.right, Client.bottom}, Self->FHintDpi),
                      Self->FHintText);
        }
        EndPaint(Window, &Paint);
        return 0;
    }
    // A click on the hint leaves the active window as it is, so IsActive keeps its answer.
    if (Msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(Window, Msg, W, L);
}

// ---- Messages --------------------------------------------------------------------------

bool TWin32ControlHost::PreTranslate(MSG& Message) {
    // Tab may be addressed to a native window, whose keys do not come through HandleMessage, so it
    // is taken here for all of them; WM_KEYDOWN below leaves Tab out.
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB) return false;
    if (Message.hwnd != FMain && !IsChild(FMain, Message.hwnd)) return false;
    // An open drop-down list keeps its own keys.
    for (TNative& Native : FNatives)
        if (As<TFlatComboBox>(Native.Control) && SendMessageW(Native.Window, CB_GETDROPPEDSTATE, 0, 0))
            return false;
    return FRouter->KeyDown(TRouterKey::Tab, ShiftDown());
}

bool TWin32ControlHost::HandleMessage(UINT Msg, WPARAM W, LPARAM L, LRESULT& Result) {
    Result = 0;
    switch (Msg) {
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        HDC DC = BeginPaint(FMain, &Paint);
        Guarded([&] {
            const RECT& Area = Paint.rcPaint;
            // Only the invalid rectangle is buffered; the router gets the same area in units.
            TBufferedPaint Buffer(DC, Area);
            TGdiCanvas Canvas(Buffer.DC(), Dpi());
            FRouter->Paint(Canvas, UnscaledFromDpi({Area.left, Area.top, Area.right, Area.bottom}, Dpi()));
        });
        EndPaint(FMain, &Paint);
        return true;
    }
    case WM_ERASEBKGND:
        // Nonzero says the background is done: WM_PAINT covers the area from its buffer, and
        // erasing first would flicker.
        Result = 1;
        return true;
    case WM_MOUSEMOVE: {
        // The request lasts until WM_MOUSELEAVE clears the flag. If it fails the flag stays false
        // and the next move tries again.
        if (!FTrackingLeave) {
            TRACKMOUSEEVENT Track{sizeof Track, TME_LEAVE, FMain, 0};
            FTrackingLeave = TrackMouseEvent(&Track) != FALSE;
        }
        const TPoint At = Units(GET_X_LPARAM(L), GET_Y_LPARAM(L));
        FRouter->MouseMove(At.X, At.Y, (W & MK_LBUTTON) != 0);
        return true;
    }
    // A double click replaces the second press of a fast pair, so it counts as a press too.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const TPoint At = Units(GET_X_LPARAM(L), GET_Y_LPARAM(L));
        FRouter->ButtonDown(At.X, At.Y);
        return true;
    }
    case WM_LBUTTONUP: {
        const TPoint At = Units(GET_X_LPARAM(L), GET_Y_LPARAM(L));
        FRouter->ButtonUp(At.X, At.Y);
        return true;
    }
    case WM_CAPTURECHANGED:
        // L is the window gaining the capture and null on a plain release, so the router also
        // hears of a release made through CaptureMouse.
        if (reinterpret_cast<HWND>(L) != FMain) FRouter->CaptureLost();
        return true;
    case WM_MOUSEWHEEL: {
        // Wheel positions are in screen coordinates, unlike those of the other mouse messages
        // here.
        POINT P{GET_X_LPARAM(L), GET_Y_LPARAM(L)};
        ScreenToClient(FMain, &P);
        const TPoint At = Units(P.x, P.y);
        FRouter->Wheel(At.X, At.Y, GET_WHEEL_DELTA_WPARAM(W) / WHEEL_DELTA);
        return true;
    }
    case WM_MOUSELEAVE:
        FTrackingLeave = false;
        if (!CursorInside()) FRouter->MouseLeave();
        return true;
    case WM_SETCURSOR:
        if (LOWORD(L) == HTCLIENT) {
            POINT P;
            GetCursorPos(&P);
            ScreenToClient(FMain, &P);
            const TPoint At = Units(P.x, P.y);
            const TRouterCursor Cursor = FRouter->CursorAt(At.X, At.Y);
            if (Cursor == TRouterCursor::Arrow) return false;
            SetCursor(LoadCursorW(nullptr, Cursor == TRouterCursor::Hand ? IDC_HAND : IDC_SIZEWE));
            // TRUE stops further handling, which would put the class's cursor back.
            Result = TRUE;
            return true;
        }
        return false;
    case WM_KEYDOWN: {
        TRouterKey Key;
        // The order matters: Key is set only once RouterKey has answered true.
        return RouterKey(W, Key) && Key != TRouterKey::Tab && FRouter->KeyDown(Key, ShiftDown());
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        FRouter->SurfaceFocus(Msg == WM_SETFOCUS);
        // The router is told, yet false leaves the message open to further handling.
        return false;
    case WM_COMMAND:
        // L is the control's window; zero means a menu or an accelerator, which is not handled
        // here.
        if (L != 0) {
            OnCommand(W);
            return true;
        }
        return false;
    case WM_NOTIFY:
        OnNotify(*reinterpret_cast<const NMHDR*>(L));
        return true;
    case WM_TIMER:
        if (W == HintShowTimerId || W == HintHideTimerId) {
            FRouter->TimerElapsed(W == HintShowTimerId ? TRouterTimer::HintShow : TRouterTimer::HintHide);
            return true;
        }
        return false;
    default:
        return false;
    }
}
