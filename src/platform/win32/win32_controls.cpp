#include "platform/win32/win32_controls.h"

#include "platform/win32/gdi_canvas.h"
#include "platform/win32/system_time.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/painters/check_list_painter.h"
#include "ui/painters/control_painter.h"
#include "ui/painters/hint_painter.h"
#include "ui/painters/slider_painter.h"
#include "ui/painters/switch_painter.h"
#include "ui/painters/tab_strip_painter.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

const UINT_PTR HintShowTimerId = 10;
const UINT_PTR HintHideTimerId = 11;
const UINT HintDelay = 500;
const UINT HintDuration = 5000;
const int FirstNativeId = 100;
const wchar_t* const HintClass = L"TembrelHint";
const int MinimumPagesWidth = 200;
const int MinimumPanelWidth = 60;

bool Contains(const TRect& Rect, int X, int Y) {
    return X >= Rect.Left && X < Rect.Right && Y >= Rect.Top && Y < Rect.Bottom;
}

template <class T> T* As(TControl* Control) {
    return dynamic_cast<T*>(Control);
}

// Controls that take the keyboard focus when clicked or tabbed to.
bool Focusable(const TControl& Control) {
    return dynamic_cast<const TFlatCheckBox*>(&Control) || dynamic_cast<const TFlatRadioButton*>(&Control) ||
           dynamic_cast<const TVrTrackBar*>(&Control) || dynamic_cast<const TVrSwitch*>(&Control) ||
           dynamic_cast<const TFlatCheckListBox*>(&Control) || dynamic_cast<const TFlatComboBox*>(&Control) ||
           dynamic_cast<const TFlatEdit*>(&Control) || dynamic_cast<const TDateTimePicker*>(&Control);
}

TDateTime TimeFromSystem(const SYSTEMTIME& Time) {
    return EncodeTime(Time.wHour, Time.wMinute, Time.wSecond, 0);
}

} // namespace

TWin32ControlHost::TWin32ControlHost(TWin32Platform& Platform, TForm1& Form, HWND Main)
    : FPlatform(Platform), FForm(Form), FMain(Main) {
    CreateNatives();
    // Every model tells its view to draw again; the page control also decides
    // which native windows show.
    std::vector<TControl*> Pending(FForm.Children().begin(), FForm.Children().end());
    while (!Pending.empty()) {
        TControl* Control = Pending.back();
        Pending.pop_back();
        Pending.insert(Pending.end(), Control->Children().begin(), Control->Children().end());
        if (IsNative(*Control)) continue;
        Control->OnViewChanged = [this, Control] { Invalidate(*Control); };
    }
    FForm.PageControl1.OnViewChanged = [this] {
        SyncNativeVisibility();
        InvalidateRect(FMain, nullptr, FALSE);
    };
    SyncNativeVisibility();

    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.style = CS_DROPSHADOW;
    Class.lpfnWndProc = StaticHintProc;
    Class.hInstance = FPlatform.Instance();
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.lpszClassName = HintClass;
    RegisterClassExW(&Class);
    FHintWnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, HintClass, L"", WS_POPUP,
                               0, 0, 0, 0, FMain, nullptr, FPlatform.Instance(), this);
}

TWin32ControlHost::~TWin32ControlHost() {
    if (FHintWnd) DestroyWindow(FHintWnd);
    for (TNative& Native : FNatives)
        Native.Control->OnViewChanged = nullptr;
}

TRect TWin32ControlHost::ClientRect(const TControl& Control) const {
    if (&Control == &FForm) return {0, 0, FForm.ClientWidth, FForm.ClientHeight};
    TRect Rect = Control.BoundsRect();
    for (const TControl* Parent = Control.Parent(); Parent && Parent != &FForm; Parent = Parent->Parent()) {
        Rect.Left += Parent->Left();
        Rect.Right += Parent->Left();
        Rect.Top += Parent->Top();
        Rect.Bottom += Parent->Top();
    }
    return Rect;
}

bool TWin32ControlHost::IsShown(const TControl& Control) const {
    for (const TControl* C = &Control; C && C != &FForm; C = C->Parent()) {
        if (!C->Visible()) return false;
        if (dynamic_cast<const TTabSheet*>(C) && FForm.PageControl1.ActivePage() != C) return false;
    }
    return true;
}

bool TWin32ControlHost::IsNative(const TControl& Control) const {
    return dynamic_cast<const TFlatComboBox*>(&Control) || dynamic_cast<const TFlatEdit*>(&Control) ||
           dynamic_cast<const TDateTimePicker*>(&Control);
}

void TWin32ControlHost::Invalidate(const TControl& Control) {
    if (!IsShown(Control)) return;
    const TRect Rect = ClientRect(Control);
    // A little margin: focus frames and frame headings reach past the bounds.
    const RECT Area{Rect.Left - 2, Rect.Top - 2, Rect.Right + 2, Rect.Bottom + 2};
    InvalidateRect(FMain, &Area, FALSE);
}

// ---- Native windows -----------------------------------------------------------

void TWin32ControlHost::CreateNatives() {
    TControl* Controls[] = {&FForm.FlatComboBoxHint, &FForm.FlatEdit1, &FForm.DateTimePicker1,
                            &FForm.FlatComboBoxServer};
    const HFONT Font = FontHandle(FForm.Font);
    for (TControl* Control : Controls) {
        // One pixel inside the model's place: the flat frame is drawn around.
        const TRect R = ClientRect(*Control);
        const int Id = FirstNativeId + static_cast<int>(FNatives.size());
        HWND Window = nullptr;
        const DWORD Common = WS_CHILD | WS_TABSTOP;
        if (auto* Combo = As<TFlatComboBox>(Control)) {
            const DWORD Style = Combo->Style() == TComboStyle::DropDownList ? CBS_DROPDOWNLIST
                                                                            : CBS_DROPDOWN | CBS_AUTOHSCROLL;
            Window = CreateWindowExW(
                0, WC_COMBOBOXW, L"", Common | WS_VSCROLL | Style, R.Left + 1, R.Top + 1, R.Width() - 2, 240,
                FMain, reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), FPlatform.Instance(), nullptr);
            SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
            for (const std::string& Item : Combo->Items)
                SendMessageW(Window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(Item).c_str()));
            // The list's own edit line fits the model's height.
            SendMessageW(Window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), R.Height() - 8);
        } else if (As<TFlatEdit>(Control)) {
            Window = CreateWindowExW(0, WC_EDITW, L"", Common | ES_AUTOHSCROLL | ES_READONLY, R.Left + 1,
                                     R.Top + 1, R.Width() - 2, R.Height() - 2, FMain,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), FPlatform.Instance(),
                                     nullptr);
            SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        } else {
            Window = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", Common | DTS_TIMEFORMAT, R.Left + 1,
                                     R.Top + 1, R.Width() - 2, R.Height() - 2, FMain,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), FPlatform.Instance(),
                                     nullptr);
            SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        }
        FNatives.push_back({Control, Window});
    }
    for (std::size_t I = 0; I < FNatives.size(); ++I) {
        SyncNative(FNatives[I]);
        FNatives[I].Control->OnViewChanged = [this, I] { SyncNative(FNatives[I]); };
    }
}

void TWin32ControlHost::SyncNative(TNative& Native) {
    FSyncing = true;
    TControl& Control = *Native.Control;
    EnableWindow(Native.Window, Control.Enabled());
    if (auto* Combo = As<TFlatComboBox>(&Control)) {
        if (Combo->Style() == TComboStyle::DropDownList) {
            SendMessageW(Native.Window, CB_SETCURSEL, static_cast<WPARAM>(Combo->ItemIndex()), 0);
        } else {
            wchar_t Current[1024] = {};
            GetWindowTextW(Native.Window, Current, 1024);
            const std::wstring Text = Utf8ToWide(Combo->Text());
            if (Text != Current) SetWindowTextW(Native.Window, Text.c_str());
        }
    } else if (auto* Edit = As<TFlatEdit>(&Control)) {
        SetWindowTextW(Native.Window, Utf8ToWide(Edit->Text()).c_str());
    } else if (auto* Picker = As<TDateTimePicker>(&Control)) {
        SYSTEMTIME Time = ToSystemTime(DecodeDateTime(Picker->DateTime()));
        if (Time.wYear < 1601) Time.wYear = 2000; // the control knows no earlier dates
        SendMessageW(Native.Window, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&Time));
    }
    FSyncing = false;
    RECT Frame{};
    const TRect R = ClientRect(Control);
    Frame = {R.Left, R.Top, R.Right, R.Bottom};
    InvalidateRect(FMain, &Frame, FALSE);
}

void TWin32ControlHost::SyncNativeVisibility() {
    for (TNative& Native : FNatives) {
        const bool Shown = IsShown(*Native.Control);
        if (!Shown && GetFocus() == Native.Window) SetFocus(FMain);
        ShowWindow(Native.Window, Shown ? SW_SHOWNA : SW_HIDE);
    }
}

void TWin32ControlHost::OnCommand(WPARAM W, LPARAM L) {
    const int Index = LOWORD(W) - FirstNativeId;
    if (Index < 0 || Index >= static_cast<int>(FNatives.size()) || FSyncing) return;
    TNative& Native = FNatives[static_cast<std::size_t>(Index)];
    const UINT Code = HIWORD(W);
    if (Code == CBN_SETFOCUS || Code == EN_SETFOCUS) {
        SetFocusedControl(Native.Control);
        return;
    }
    auto* Combo = As<TFlatComboBox>(Native.Control);
    if (!Combo) return;
    if (Code == CBN_EDITCHANGE) {
        wchar_t Text[2048] = {};
        GetWindowTextW(Native.Window, Text, 2048);
        FPlatform.Guarded([&] { Combo->UserSetText(WideToUtf8(Text)); });
    } else if (Code == CBN_SELCHANGE) {
        const int Selected = static_cast<int>(SendMessageW(Native.Window, CB_GETCURSEL, 0, 0));
        FPlatform.Guarded([&] { Combo->UserSelect(Selected); });
    }
}

void TWin32ControlHost::OnNotify(const NMHDR& Header) {
    const int Index = static_cast<int>(Header.idFrom) - FirstNativeId;
    if (Index < 0 || Index >= static_cast<int>(FNatives.size()) || FSyncing) return;
    TNative& Native = FNatives[static_cast<std::size_t>(Index)];
    auto* Picker = As<TDateTimePicker>(Native.Control);
    if (!Picker) return;
    if (Header.code == NM_SETFOCUS) {
        SetFocusedControl(Picker);
    } else if (Header.code == DTN_DATETIMECHANGE) {
        const auto& Change = reinterpret_cast<const NMDATETIMECHANGE&>(Header);
        if (Change.dwFlags == GDT_VALID)
            FPlatform.Guarded([&] { Picker->UserSetTime(TimeFromSystem(Change.st)); });
    }
}

// ---- Painting --------------------------------------------------------------------

TPaintState TWin32ControlHost::StateOf(const TControl& Control) const {
    TPaintState State;
    State.Hot = &Control == FHot;
    State.Pressed = &Control == FPressed && FPressed == FHot;
    State.Focused = &Control == FFocused && GetFocus() == FMain;
    State.HotIndex = State.Hot ? FHotIndex : -1;
    return State;
}

void TWin32ControlHost::Paint(HDC DC, const RECT& Area) {
    TBufferedPaint Buffer(DC, Area);
    TGdiCanvas Canvas(Buffer.DC());
    Canvas.Brush.Color = FForm.Color;
    Canvas.FillRect({Area.left, Area.top, Area.right, Area.bottom});
    for (TControl* Child : FForm.Children())
        PaintTree(*Child, Canvas);
}

void TWin32ControlHost::PaintTree(TControl& Control, TCanvas& Canvas) {
    if (!IsShown(Control)) return;
    const TRect Rect = ClientRect(Control);
    if (IsNative(Control)) {
        // The flat frame around the native window.
        TColor Border = FlatBorderColor;
        if (auto* Combo = As<TFlatComboBox>(&Control)) Border = Combo->BorderColor;
        if (auto* Edit = As<TFlatEdit>(&Control)) Border = Edit->BorderColor;
        Canvas.Pen = {Border, 1, TPenStyle::Solid};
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

TControl* TWin32ControlHost::ControlAt(TControl& Parent, int X, int Y) const {
    const auto& Children = Parent.Children();
    for (auto It = Children.rbegin(); It != Children.rend(); ++It) {
        TControl* Child = *It;
        if (!IsShown(*Child) || !Contains(ClientRect(*Child), X, Y)) continue;
        if (TControl* Inner = ControlAt(*Child, X, Y)) return Inner;
        return Child;
    }
    return nullptr;
}

TControl* TWin32ControlHost::ControlAt(int X, int Y) const {
    return ControlAt(FForm, X, Y);
}

void TWin32ControlHost::OnMouseMove(int X, int Y, WPARAM Keys) {
    if (!FTrackingLeave) {
        TRACKMOUSEEVENT Track{sizeof Track, TME_LEAVE, FMain, 0};
        FTrackingLeave = TrackMouseEvent(&Track) != FALSE;
    }
    if (FPressed && (Keys & MK_LBUTTON)) DragTo(X, Y);
    TControl* Hot = ControlAt(X, Y);
    int HotIndex = -1;
    if (Hot) {
        const TRect R = ClientRect(*Hot);
        if (auto* Pages = As<TPageControl>(Hot)) HotIndex = TabIndexAt(*Pages, X - R.Left, Y - R.Top);
        if (auto* List = As<TFlatCheckListBox>(Hot)) HotIndex = CheckListRowAt(*List, Y - R.Top);
    }
    if (Hot != FHot || HotIndex != FHotIndex) {
        TControl* Old = FHot;
        FHot = Hot;
        FHotIndex = HotIndex;
        if (Old) Invalidate(*Old);
        if (Hot) Invalidate(*Hot);
    }
    if (Hot != FHintControl) {
        HideHint();
        FHintControl = Hot;
        if (Hot && Hot->ShowHint && !Hot->Hint.empty()) SetTimer(FMain, HintShowTimerId, HintDelay, nullptr);
    }
}

void TWin32ControlHost::OnButtonDown(int X, int Y) {
    HideHint();
    TControl* Hit = ControlAt(X, Y);
    FPressed = Hit;
    SetCapture(FMain);
    if (!Hit) {
        SetFocusedControl(nullptr);
        return;
    }
    // A flat push button takes no focus: a highlighted row stays highlighted.
    if (!As<TFlatSpeedButton>(Hit)) {
        SetFocusedControl(Focusable(*Hit) ? Hit : nullptr);
        SetFocus(FMain);
    }
    Invalidate(*Hit);
    const TRect R = ClientRect(*Hit);
    const int LocalX = X - R.Left, LocalY = Y - R.Top;
    FPlatform.Guarded([&] {
        if (auto* Slider = As<TVrTrackBar>(Hit)) {
            Slider->SetPosition(TrackBarPositionAt(*Slider, LocalY));
        } else if (auto* Switch = As<TVrSwitch>(Hit)) {
            Switch->SetOffset(SwitchOffsetAt(*Switch, LocalX));
        } else if (auto* List = As<TFlatCheckListBox>(Hit)) {
            const TCheckListHit Part = CheckListHitTest(*List, LocalX, LocalY);
            switch (Part.Part) {
            case TCheckListPart::CheckBox:
                List->UserToggleCheck(Part.Row);
                break;
            case TCheckListPart::Row:
                List->SetItemIndex(Part.Row);
                break;
            case TCheckListPart::LineUp:
                ScrollList(-1);
                break;
            case TCheckListPart::LineDown:
                ScrollList(1);
                break;
            case TCheckListPart::PageUp:
                ScrollList(-CheckListVisibleRows(*List));
                break;
            case TCheckListPart::PageDown:
                ScrollList(CheckListVisibleRows(*List));
                break;
            case TCheckListPart::Thumb:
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

void TWin32ControlHost::OnButtonUp(int X, int Y) {
    TControl* Pressed = FPressed;
    FPressed = nullptr;
    if (GetCapture() == FMain) ReleaseCapture();
    if (!Pressed) return;
    Invalidate(*Pressed);
    if (ControlAt(X, Y) != Pressed || !Pressed->Enabled()) return;
    FPlatform.Guarded([&] {
        if (auto* Box = As<TFlatCheckBox>(Pressed)) {
            Box->Click();
        } else if (auto* Radio = As<TFlatRadioButton>(Pressed)) {
            Radio->Click();
        } else if (auto* Button = As<TFlatSpeedButton>(Pressed)) {
            Button->Click();
        } else if (auto* Label = As<TLabel>(Pressed)) {
            if (Label->OnClick) Label->OnClick(Label);
        }
    });
}

void TWin32ControlHost::DragTo(int X, int Y) {
    const TRect R = ClientRect(*FPressed);
    FPlatform.Guarded([&] {
        if (auto* Slider = As<TVrTrackBar>(FPressed)) {
            Slider->SetPosition(TrackBarPositionAt(*Slider, Y - R.Top));
        } else if (auto* Switch = As<TVrSwitch>(FPressed)) {
            Switch->SetOffset(SwitchOffsetAt(*Switch, X - R.Left));
        } else if (As<TSplitter>(FPressed)) {
            MoveSplitter(X);
        } else if (auto* List = As<TFlatCheckListBox>(FPressed)) {
            const TCheckListScrollBar Bar = CheckListScrollBarRects(*List);
            const int Track = Bar.LineDown.Top - Bar.LineUp.Bottom - Bar.Thumb.Height();
            const int MaxTop = CheckListMaxTopIndex(*List);
            if (Track > 0 && MaxTop > 0 && FThumbDragOffset >= 0) {
                const int ThumbTop = Y - R.Top - FThumbDragOffset - Bar.LineUp.Bottom;
                List->TopIndex = std::clamp((ThumbTop * MaxTop + Track / 2) / Track, 0, MaxTop);
                List->Changed();
            }
        }
    });
}

void TWin32ControlHost::MoveSplitter(int X) {
    // The splitter moves the border between the pages and the right panel;
    // the window's size stays.
    const int Width = FForm.ClientWidth;
    const int Splitter = FForm.Splitter1.Width();
    const int PanelLeft =
        std::clamp(X + Splitter / 2, MinimumPagesWidth + Splitter, Width - MinimumPanelWidth);
    FForm.PageControl1.SetBoundsRect({0, 0, PanelLeft - Splitter, FForm.ClientHeight});
    FForm.Splitter1.SetBoundsRect({PanelLeft - Splitter, 0, PanelLeft, FForm.ClientHeight});
    FForm.Panel2.SetBoundsRect({PanelLeft, 0, Width, FForm.ClientHeight});
    InvalidateRect(FMain, nullptr, FALSE);
}

void TWin32ControlHost::ScrollList(int Rows) {
    TFlatCheckListBox& List = FForm.FlatCheckListBox1;
    const int Top = std::clamp(CheckListTopIndex(List) + Rows, 0, CheckListMaxTopIndex(List));
    if (Top == List.TopIndex) return;
    List.TopIndex = Top;
    List.Changed();
}

void TWin32ControlHost::OnWheel(int X, int Y, int Delta) {
    TControl* Hit = ControlAt(X, Y);
    const int Notches = Delta / WHEEL_DELTA;
    FPlatform.Guarded([&] {
        if (auto* Slider = As<TVrTrackBar>(Hit)) Slider->SetPosition(Slider->Position() + Notches);
        if (As<TFlatCheckListBox>(Hit)) ScrollList(-3 * Notches);
    });
}

// ---- Keyboard -----------------------------------------------------------------------

void TWin32ControlHost::SetFocusedControl(TControl* Control) {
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

std::vector<TControl*> TWin32ControlHost::FocusOrder() const {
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

void TWin32ControlHost::MoveFocus(bool Forward) {
    const std::vector<TControl*> Order = FocusOrder();
    if (Order.empty()) return;
    auto It = std::find(Order.begin(), Order.end(), FFocused);
    std::size_t Index = 0;
    if (It != Order.end()) {
        const auto Current = static_cast<std::size_t>(It - Order.begin());
        Index = Forward ? (Current + 1) % Order.size() : (Current + Order.size() - 1) % Order.size();
    } else if (!Forward) {
        Index = Order.size() - 1;
    }
    TControl* Next = Order[Index];
    SetFocusedControl(Next);
    for (TNative& Native : FNatives)
        if (Native.Control == Next) {
            SetFocus(Native.Window);
            return;
        }
    SetFocus(FMain);
}

bool TWin32ControlHost::OnKey(WPARAM Key) {
    if (!FFocused) return false;
    bool Used = true;
    FPlatform.Guarded([&] {
        if (auto* Slider = As<TVrTrackBar>(FFocused)) {
            switch (Key) {
            case VK_UP:
            case VK_RIGHT:
                Slider->SetPosition(Slider->Position() + 1);
                break;
            case VK_DOWN:
            case VK_LEFT:
                Slider->SetPosition(Slider->Position() - 1);
                break;
            case VK_PRIOR:
                Slider->SetPosition(Slider->Position() + 10);
                break;
            case VK_NEXT:
                Slider->SetPosition(Slider->Position() - 10);
                break;
            case VK_HOME:
                Slider->SetPosition(Slider->MaxValue());
                break;
            case VK_END:
                Slider->SetPosition(Slider->MinValue());
                break;
            default:
                Used = false;
            }
        } else if (auto* Switch = As<TVrSwitch>(FFocused)) {
            if (Key == VK_LEFT)
                Switch->SetOffset(Switch->Offset() - 1);
            else if (Key == VK_RIGHT)
                Switch->SetOffset(Switch->Offset() + 1);
            else
                Used = false;
        } else if (auto* List = As<TFlatCheckListBox>(FFocused)) {
            int Row = List->ItemIndex();
            switch (Key) {
            case VK_UP:
                Row = std::max(0, Row - 1);
                break;
            case VK_DOWN:
                Row = std::min(List->Count() - 1, Row + 1);
                break;
            case VK_HOME:
                Row = 0;
                break;
            case VK_END:
                Row = List->Count() - 1;
                break;
            case VK_SPACE:
                if (Row >= 0) List->UserToggleCheck(Row);
                return;
            default:
                Used = false;
                return;
            }
            List->SetItemIndex(Row);
            const int Top = CheckListTopIndex(*List), Visible = CheckListVisibleRows(*List);
            if (Row < Top)
                ScrollList(Row - Top);
            else if (Row >= Top + Visible)
                ScrollList(Row - Top - Visible + 1);
        } else if (Key == VK_SPACE && As<TFlatCheckBox>(FFocused)) {
            As<TFlatCheckBox>(FFocused)->Click();
        } else if (Key == VK_SPACE && As<TFlatRadioButton>(FFocused)) {
            As<TFlatRadioButton>(FFocused)->Click();
        } else {
            Used = false;
        }
    });
    return Used;
}

bool TWin32ControlHost::PreTranslate(MSG& Message) {
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB) return false;
    if (Message.hwnd != FMain && !IsChild(FMain, Message.hwnd)) return false;
    // An open drop-down list keeps its own keys.
    for (TNative& Native : FNatives)
        if (As<TFlatComboBox>(Native.Control) && SendMessageW(Native.Window, CB_GETDROPPEDSTATE, 0, 0))
            return false;
    MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) == 0);
    return true;
}

// ---- Hints ---------------------------------------------------------------------------

void TWin32ControlHost::ShowHintFor(TControl* Control) {
    if (!Control || !FHintWnd || !Control->ShowHint || Control->Hint.empty() || !IsShown(*Control)) return;
    if (GetForegroundWindow() != FMain) return;
    FHintText = Control->Hint;
    HDC DC = GetDC(FHintWnd);
    TPoint Size;
    {
        TGdiCanvas Canvas(DC);
        Size = MeasureHint(Canvas, FHintText);
    }
    ReleaseDC(FHintWnd, DC);
    POINT Cursor;
    GetCursorPos(&Cursor);
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    FPlatform.WorkArea(Left, Top, Right, Bottom);
    const int X = std::clamp(static_cast<int>(Cursor.x), Left, std::max(Left, Right - Size.X));
    int Y = Cursor.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4;
    if (Y + Size.Y > Bottom) Y = Cursor.y - Size.Y - 4;
    SetWindowPos(FHintWnd, HWND_TOPMOST, X, Y, Size.X, Size.Y, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(FHintWnd, nullptr, FALSE);
    SetTimer(FMain, HintHideTimerId, HintDuration, nullptr);
}

void TWin32ControlHost::HideHint() {
    KillTimer(FMain, HintShowTimerId);
    KillTimer(FMain, HintHideTimerId);
    if (FHintWnd && IsWindowVisible(FHintWnd)) ShowWindow(FHintWnd, SW_HIDE);
}

LRESULT CALLBACK TWin32ControlHost::StaticHintProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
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
            TBufferedPaint Buffer(DC, Client);
            TGdiCanvas Canvas(Buffer.DC());
            PaintHint(Canvas, {0, 0, Client.right, Client.bottom}, Self->FHintText);
        }
        EndPaint(Window, &Paint);
        return 0;
    }
    if (Msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(Window, Msg, W, L);
}

// ---- Messages --------------------------------------------------------------------------

bool TWin32ControlHost::HandleMessage(UINT Msg, WPARAM W, LPARAM L, LRESULT& Result) {
    Result = 0;
    switch (Msg) {
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        HDC DC = BeginPaint(FMain, &Paint);
        FPlatform.Guarded([&] { this->Paint(DC, Paint.rcPaint); });
        EndPaint(FMain, &Paint);
        return true;
    }
    case WM_ERASEBKGND:
        Result = 1;
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(L), GET_Y_LPARAM(L), W);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(GET_X_LPARAM(L), GET_Y_LPARAM(L));
        return true;
    case WM_LBUTTONUP:
        OnButtonUp(GET_X_LPARAM(L), GET_Y_LPARAM(L));
        return true;
    case WM_CAPTURECHANGED:
        if (FPressed && reinterpret_cast<HWND>(L) != FMain) {
            TControl* Pressed = FPressed;
            FPressed = nullptr;
            Invalidate(*Pressed);
        }
        return true;
    case WM_MOUSEWHEEL: {
        POINT P{GET_X_LPARAM(L), GET_Y_LPARAM(L)};
        ScreenToClient(FMain, &P);
        OnWheel(P.x, P.y, GET_WHEEL_DELTA_WPARAM(W));
        return true;
    }
    case WM_MOUSELEAVE:
        FTrackingLeave = false;
        HideHint();
        FHintControl = nullptr;
        if (FHot) {
            TControl* Old = FHot;
            FHot = nullptr;
            FHotIndex = -1;
            Invalidate(*Old);
        }
        return true;
    case WM_SETCURSOR:
        if (LOWORD(L) == HTCLIENT) {
            POINT P;
            GetCursorPos(&P);
            ScreenToClient(FMain, &P);
            TControl* Hit = ControlAt(P.x, P.y);
            if (auto* Label = As<TLabel>(Hit); Label && Label->LinkCursor) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                Result = TRUE;
                return true;
            }
            if (As<TSplitter>(Hit)) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                Result = TRUE;
                return true;
            }
        }
        return false;
    case WM_KEYDOWN:
        return OnKey(W);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (FFocused) Invalidate(*FFocused);
        return false;
    case WM_COMMAND:
        if (L != 0) {
            OnCommand(W, L);
            return true;
        }
        return false;
    case WM_NOTIFY:
        OnNotify(*reinterpret_cast<const NMHDR*>(L));
        return true;
    case WM_TIMER:
        if (W == HintShowTimerId) {
            KillTimer(FMain, HintShowTimerId);
            ShowHintFor(FHintControl);
            return true;
        }
        if (W == HintHideTimerId) {
            HideHint();
            return true;
        }
        return false;
    default:
        return false;
    }
}
