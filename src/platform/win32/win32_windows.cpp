// Start-up, the application and main windows, the message loop and the end.
#include "platform/win32/win32_platform.h"

#include "platform/win32/audio/sound_output.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_text.h"
#include "ui/main_window/program_end.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <commctrl.h>

#include <exception>
#include <utility>

namespace {

const wchar_t* const ApplicationClass = L"TembrelApplication";
const wchar_t* const UtilityClass = L"TembrelUtilityWindow";
const wchar_t* const BarClass = L"TembrelNoticeBar";
const UINT_PTR ClockTimerId = 1;

std::wstring MainClassName() {
    return Utf8ToWide(MainWindowClassName);
}

} // namespace

TWin32Platform::TWin32Platform(HINSTANCE Instance) : FInstance(Instance) {}

TWin32Platform::~TWin32Platform() = default;

void TWin32Platform::Guarded(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const std::exception& Error) {
        ShowException(Error.what());
    }
}

bool TWin32Platform::RegisterClasses() {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.hInstance = FInstance;
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.hIcon = FIconLarge;
    Class.hIconSm = FIconSmall;

    Class.lpfnWndProc = StaticAppProc;
    Class.lpszClassName = ApplicationClass;
    if (!RegisterClassExW(&Class)) return false;

    // The main window's class name is the key by which a second start finds
    // the running one.
    const std::wstring MainClass = MainClassName();
    Class.lpfnWndProc = StaticMainProc;
    Class.lpszClassName = MainClass.c_str();
    Class.hbrBackground = nullptr;
    Class.style = CS_DBLCLKS;
    if (!RegisterClassExW(&Class)) return false;

    Class.style = 0;
    Class.lpfnWndProc = StaticUtilityProc;
    Class.lpszClassName = UtilityClass;
    if (!RegisterClassExW(&Class)) return false;

    Class.lpfnWndProc = StaticBarProc;
    Class.lpszClassName = BarClass;
    return RegisterClassExW(&Class) != 0;
}

int TWin32Platform::Run() {
    // Only one copy runs: a second start asks the first to come forward.
    if (HWND Running = FindWindowW(MainClassName().c_str(), nullptr)) {
        // Only the process the user just started may hand the foreground on;
        // without this the running copy cannot come forward.
        DWORD RunningProcess = 0;
        GetWindowThreadProcessId(Running, &RunningProcess);
        AllowSetForegroundWindow(RunningProcess);
        PostMessageW(Running, wmRestoreRequest, 0, 0);
        return 0;
    }
    INITCOMMONCONTROLSEX Common{sizeof Common, ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&Common);
    FIconSmall = static_cast<HICON>(LoadImageW(FInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
    FIconLarge = static_cast<HICON>(LoadImageW(FInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
    if (!RegisterClasses()) return 1;
    FTaskbarCreatedMsg = RegisterWindowMessageW(L"TaskbarCreated");

    // The application's window owns the others, so none of them gets a
    // taskbar button; it is never shown.
    FAppWnd = CreateWindowExW(WS_EX_TOOLWINDOW, ApplicationClass, Utf8ToWide(ApplicationTitle).c_str(),
                              WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, FInstance, this);
    FForm1 = std::make_unique<TForm1>(*this);
    CreateMainWindow();
    // The tray icon comes first: it needs only the main window and its
    // model. The sound devices, the keys and the settings follow; nothing
    // the icon offers runs before the message loop.
    AddTrayIcon();
    TWin32SoundOptions SoundOptions;
    SoundOptions.LevelChanged = [this] {
        if (FForm1) Guarded([&] { static_cast<TProgramEvents&>(*FForm1).SoundOutputChanged(); });
    };
    FSound = std::make_unique<TWin32SoundOutput>(std::move(SoundOptions));
    FControls = std::make_unique<TWin32ControlHost>(*this, *FForm1, FMainWnd);
    Guarded([&] { FForm1->FormCreate(); });
    PlaceMainWindow();
    FFormMes = std::make_unique<TFormMes>(*this, *FForm1);
    CreateNoticeBar();
    FForm1->AttachNoticeBar(FFormMes.get());
    // The sound output answered as it was made: the program takes its level.
    Guarded([&] { static_cast<TProgramEvents&>(*FForm1).SoundOutputChanged(); });

    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0)
        Dispatch(Message);

    // The end: the application's window hidden once more; the core's
    // tear-down while the main window still holds the hotkeys; then the
    // bar, the views of the controls and the main window, in that order.
    ShowWindow(FAppWnd, SW_HIDE);
    KillTimer(FMainWnd, ClockTimerId);
    Guarded([&] { FForm1->TearDown(); });
    RemoveTrayIcon();
    EndProgram(FForm1, FFormMes, FControls);
    if (FBarWnd) DestroyWindow(FBarWnd);
    FBarWnd = nullptr;
    DestroyWindow(FMainWnd);
    FMainWnd = nullptr;
    DestroyPopupMenu();
    DestroyWindow(FAppWnd);
    FSound.reset();
    return 0;
}

void TWin32Platform::CreateMainWindow() {
    const DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT Frame{0, 0, FForm1->ClientWidth, FForm1->ClientHeight};
    AdjustWindowRectEx(&Frame, Style, FALSE, 0);
    FMainWnd = CreateWindowExW(0, MainClassName().c_str(), Utf8ToWide(FForm1->Caption()).c_str(), Style,
                               CW_USEDEFAULT, CW_USEDEFAULT, Frame.right - Frame.left,
                               Frame.bottom - Frame.top, FAppWnd, nullptr, FInstance, this);
}

void TWin32Platform::PlaceMainWindow() {
    // The stored position is used when the window would lie on a screen
    // there; otherwise the system's placement stands. The size is always the
    // designed client area, so no control is ever cut off by a thicker frame.
    RECT Current;
    GetWindowRect(FMainWnd, &Current);
    const int Width = Current.right - Current.left;
    const int Height = Current.bottom - Current.top;
    const RECT Stored{FForm1->Left(), FForm1->Top(), FForm1->Left() + Width, FForm1->Top() + Height};
    RECT Visible;
    HMONITOR Monitor = MonitorFromRect(&Stored, MONITOR_DEFAULTTONULL);
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    const bool OnScreen = Monitor && GetMonitorInfoW(Monitor, &Info) &&
                          IntersectRect(&Visible, &Stored, &Info.rcWork) && EqualRect(&Visible, &Stored);
    if (OnScreen)
        SetWindowPos(FMainWnd, nullptr, Stored.left, Stored.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SyncBoundsFromWindow();
    FForm1->FormResize();
}

void TWin32Platform::SyncBoundsFromWindow() {
    if (!FMainWnd || !FForm1) return;
    WINDOWPLACEMENT Placement{};
    Placement.length = sizeof Placement;
    GetWindowPlacement(FMainWnd, &Placement);
    RECT Rect;
    GetWindowRect(FMainWnd, &Rect);
    FForm1->WindowState = IsIconic(FMainWnd)   ? TWindowState::wsMinimized
                          : IsZoomed(FMainWnd) ? TWindowState::wsMaximized
                                               : TWindowState::wsNormal;
    if (FForm1->WindowState == TWindowState::wsNormal)
        FForm1->SetBoundsRect({Rect.left, Rect.top, Rect.right, Rect.bottom});
}

LRESULT CALLBACK TWin32Platform::StaticAppProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    return DefWindowProcW(Window, Msg, W, L);
}

TWin32Platform* TWin32Platform::OfWindow(HWND Window, UINT Msg, LPARAM L) {
    // The platform is handed over at creation and kept with the window.
    if (Msg == WM_NCCREATE)
        SetWindowLongPtrW(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams));
    return reinterpret_cast<TWin32Platform*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

LRESULT CALLBACK TWin32Platform::StaticMainProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    auto* Self = OfWindow(Window, Msg, L);
    if (!Self || !Self->FMainWnd || !Self->FForm1) return DefWindowProcW(Window, Msg, W, L);
    return Self->MainProc(Msg, W, L);
}

LRESULT TWin32Platform::MainProc(UINT Msg, WPARAM W, LPARAM L) {
    TForm1& Form = *FForm1;
    switch (Msg) {
    case WM_SYSCOMMAND:
        FSysCommandParam = L;
        Guarded([&] { Form.WMSysCommand(static_cast<uint32_t>(W)); });
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The system ends the process once this returns, without a message
        // loop's end: the settings, the routing and the keys are settled now.
        if (W) {
            Guarded([&] { Form.TearDown(); });
            PostQuitMessage(0);
        }
        return 0;
    case WM_MENUCHAR:
        if (HIWORD(W) == MF_POPUP && reinterpret_cast<HMENU>(L) == FPopupMenu)
            return MenuCharResult(static_cast<wchar_t>(LOWORD(W)));
        break;
    case WM_CLOSE:
        // A close request from outside ends the program as the exit does.
        Guarded([&] { Form.Close(); });
        return 0;
    case WM_HOTKEY: {
        TMessage Message{WM_HOTKEY, W, L, 0};
        Guarded([&] { Form.WMHotKey(Message); });
        return 0;
    }
    case wmRestoreRequest:
        Guarded([&] { Form.RestoreRequest(); });
        return 0;
    case WM_MOVE:
        SyncBoundsFromWindow();
        Guarded([&] { Form.WMMove(); });
        return 0;
    case WM_SIZE:
        SyncBoundsFromWindow();
        Guarded([&] { Form.FormResize(); });
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(W) != WA_INACTIVE) Guarded([&] { Form.FormActivate(); });
        break;
    case WM_TIMER:
        if (W == ClockTimerId) {
            OnClockTimer();
            return 0;
        }
        break;
    case WM_TIMECHANGE:
        // The clock or the time zone was set: the armed delay no longer ends
        // at the moment meant.
        Guarded([&] { Form.ClockChanged(); });
        return 0;
    case WM_POWERBROADCAST:
        if (W == PBT_APMRESUMEAUTOMATIC || W == PBT_APMRESUMESUSPEND) Guarded([&] { Form.ClockChanged(); });
        return TRUE;
    case WM_TRAY_CALLBACK:
        OnTrayCallback(static_cast<UINT>(L));
        return 0;
    case WM_MEASUREITEM: {
        auto* Measure = reinterpret_cast<MEASUREITEMSTRUCT*>(L);
        if (Measure->CtlType == ODT_MENU) {
            MeasureMenuItem(*Measure);
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        auto* Draw = reinterpret_cast<DRAWITEMSTRUCT*>(L);
        if (Draw->CtlType == ODT_MENU) {
            Guarded([&] { DrawMenuItem(*Draw); });
            return TRUE;
        }
        break;
    }
    default:
        if (FTaskbarCreatedMsg && Msg == FTaskbarCreatedMsg) {
            // Explorer restarted: the tray icon must be added again.
            FTrayAdded = false;
            AddTrayIcon();
            return 0;
        }
        break;
    }
    LRESULT Result = 0;
    if (FControls && FControls->HandleMessage(Msg, W, L, Result)) return Result;
    return DefWindowProcW(FMainWnd, Msg, W, L);
}

void TWin32Platform::ProcessMessages() {
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        if (Message.message == WM_QUIT) {
            // Leave the end of the loop to the main loop.
            PostQuitMessage(static_cast<int>(Message.wParam));
            return;
        }
        Dispatch(Message);
    }
}

void TWin32Platform::Dispatch(MSG& Message) {
    // The application's hook sees every message first and may drop it.
    if (FMessageHook) {
        TMsg Msg{reinterpret_cast<THandle>(Message.hwnd), Message.message, Message.wParam, Message.lParam};
        bool Handled = false;
        Guarded([&] { FMessageHook(Msg, Handled); });
        if (Handled) return;
    }
    if (FControls && FControls->PreTranslate(Message)) return;
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
}

void TWin32Platform::ShowMainWindow() {
    if (FAppMinimized) RestoreApplication();
    ShowWindow(FMainWnd, SW_SHOW);
    SetForegroundWindow(FMainWnd);
}

void TWin32Platform::HideMainWindow() {
    ShowWindow(FMainWnd, SW_HIDE);
}

void TWin32Platform::TerminateApplication() {
    PostQuitMessage(0);
}

void TWin32Platform::HideApplicationWindow() {
    ShowWindow(FAppWnd, SW_HIDE);
}

bool TWin32Platform::IsApplicationMinimized() {
    return FAppMinimized;
}

void TWin32Platform::RestoreApplication() {
    FAppMinimized = false;
}

void TWin32Platform::BringApplicationToFront() {
    if (FMainWnd && IsWindowVisible(FMainWnd)) SetForegroundWindow(FMainWnd);
}

void TWin32Platform::DefaultSystemCommand(uint32_t Command) {
    // Minimizing the main window minimizes the whole application, whose
    // window is never shown: the main window is hidden by the caller.
    if ((Command & 0xFFF0) == SC_MINIMIZE) {
        FAppMinimized = true;
        return;
    }
    DefWindowProcW(FMainWnd, WM_SYSCOMMAND, Command, FSysCommandParam);
}

void TWin32Platform::SetClockTimer(int32_t DelayMs) {
    // The core plans each tick; the timer is single-shot.
    if (!FMainWnd) return;
    if (DelayMs < 0)
        KillTimer(FMainWnd, ClockTimerId);
    else
        SetTimer(FMainWnd, ClockTimerId, static_cast<UINT>(DelayMs), nullptr);
}

void TWin32Platform::OnClockTimer() {
    KillTimer(FMainWnd, ClockTimerId);
    Guarded([&] { FForm1->ClockTimerElapsed(); });
}

std::unique_ptr<TDatagramTransport> TWin32Platform::CreateDatagramTransport() {
    return CreateSystemDatagramTransport();
}
