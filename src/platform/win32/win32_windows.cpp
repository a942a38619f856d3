// Start-up, the application and main windows, the message loop and the end.
#include "platform/win32/win32_platform.h"

#include "platform/win32/audio/sound_output.h"
#include "platform/win32/win32_clips.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_focus.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_message_filter.h"
#include "platform/win32/win32_text.h"
#include "program/program.h"
#include "ui/controls/form.h"
#include "ui/main_window/uwavvolume.h" // the program's names

#include <commctrl.h>

#include <algorithm>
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
        PostMessageW(Running, WM_RESTORE_REQUEST, 0, 0);
        return 0;
    }
    INITCOMMONCONTROLSEX Common{sizeof Common, ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&Common);
    // The icons at the sizes the system shows them at for the desktop's
    // density (the tray's), picked from the icon's pictures, not a 16-pixel
    // one scaled up.
    const int Dpi = SystemDpi();
    const int Small = SystemMetricForDpi(SM_CXSMICON, Dpi), Large = SystemMetricForDpi(SM_CXICON, Dpi);
    FIconSmall = static_cast<HICON>(LoadImageW(FInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, Small, Small, 0));
    FIconLarge = static_cast<HICON>(LoadImageW(FInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, Large, Large, 0));
    if (!RegisterClasses()) return 1;
    FTaskbarCreatedMsg = RegisterWindowMessageW(L"TaskbarCreated");

    // The application's window owns the others, so none of them gets a
    // taskbar button; it is never shown.
    FAppWnd = CreateWindowExW(WS_EX_TOOLWINDOW, ApplicationClass, Utf8ToWide(ApplicationTitle).c_str(),
                              WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, FInstance, this);
    FProgram = std::make_unique<TProgram>(*this);
    FProgram->StartUp(*this);
    // The sound output answered as it was made: the program takes its level.
    FProgram->SoundOutputChanged();

    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0)
        Dispatch(Message);

    // The end; the main window goes after its model, holding the hotkeys
    // until the tear-down has released them.
    FProgram->End(*this);
    DestroyWindow(FMainWnd);
    FMainWnd = nullptr;
    DestroyPopupMenu();
    DestroyWindow(FAppWnd);
    FClips.reset();
    FSound.reset();
    FForeground.reset();
    return 0;
}

// ---- Start and end, in the program's order --------------------------------------


void TWin32Platform::CreateMainViews() {
    CreateMainWindow();
    // The tray icon comes first: it needs only the main window and its
    // model. The sound devices, the keys and the settings follow; nothing
    // the icon offers runs before the message loop.
    AddTrayIcon();
    TWin32SoundOptions SoundOptions;
    SoundOptions.LevelChanged = [this] {
        if (FProgram) FProgram->SoundOutputChanged();
    };
    SoundOptions.Notice = [this](const std::string& Text) {
        if (FProgram) FProgram->SoundOutputNotice(Text);
    };
    FSound = std::make_unique<TWin32SoundOutput>(std::move(SoundOptions));
    // Before the first key: the program in front at the start counts.
    FForeground = std::make_unique<TForegroundTracker>();
    FForeground->Start();
    FControls = std::make_unique<TWin32ControlHost>(*this, *FProgram, FMainWnd);
    // Device broadcasts reach the program from its settings on.
    CreateUtilityWindow();
}

void TWin32Platform::BeforeTearDown() {
    // The application's window hidden once more; no clock tick during the
    // tear-down.
    ShowWindow(FAppWnd, SW_HIDE);
    KillTimer(FMainWnd, ClockTimerId);
    DestroyUtilityWindow();
}

void TWin32Platform::AfterTearDown() {
    RemoveTrayIcon();
}

void TWin32Platform::ReleaseNoticeBarView() {
    if (FBarWnd) DestroyWindow(FBarWnd);
    FBarWnd = nullptr;
}

void TWin32Platform::ReleaseMainViews() {
    FControls.reset();
}

void TWin32Platform::CreateMainWindow() {
    const TForm& Model = FProgram->MainWindow();
    const DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // Made for the desktop's density, then fitted to its monitor's.
    FMainDpi = SystemDpi();
    RECT Frame{0, 0, ScaledToDpi(Model.ClientWidth, FMainDpi), ScaledToDpi(Model.ClientHeight, FMainDpi)};
    AdjustFrameForDpi(Frame, Style, 0, FMainDpi);
    FMainWnd = CreateWindowExW(0, MainClassName().c_str(), Utf8ToWide(Model.Caption()).c_str(), Style,
                               CW_USEDEFAULT, CW_USEDEFAULT, Frame.right - Frame.left,
                               Frame.bottom - Frame.top, FAppWnd, nullptr, FInstance, this);
    // Run elevated (so that the time check may set the clock), the window
    // would not hear Explorer's restart, a second start, or the tray icon's
    // clicks, which the documentation does not promise to let through.
    LetInFromLowerIntegrity(FMainWnd, {FTaskbarCreatedMsg, WM_RESTORE_REQUEST, WM_TRAY_CALLBACK});
    if (const int Dpi = WindowDpi(FMainWnd); Dpi != FMainDpi) FitMainWindowToDpi(Dpi, nullptr);
}

void TWin32Platform::FitMainWindowToDpi(int Dpi, const RECT* Suggested) {
    FMainDpi = Dpi;
    RECT Place;
    if (Suggested) {
        Place = *Suggested;
    } else {
        const TForm& Model = FProgram->MainWindow();
        RECT Frame{0, 0, ScaledToDpi(Model.ClientWidth, Dpi), ScaledToDpi(Model.ClientHeight, Dpi)};
        AdjustFrameForDpi(Frame, static_cast<DWORD>(GetWindowLongPtrW(FMainWnd, GWL_STYLE)),
                          static_cast<DWORD>(GetWindowLongPtrW(FMainWnd, GWL_EXSTYLE)), Dpi);
        GetWindowRect(FMainWnd, &Place);
        Place.right = Place.left + Frame.right - Frame.left;
        Place.bottom = Place.top + Frame.bottom - Frame.top;
    }
    SetWindowPos(FMainWnd, nullptr, Place.left, Place.top, Place.right - Place.left, Place.bottom - Place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (FControls) FControls->DpiChanged();
    InvalidateRect(FMainWnd, nullptr, FALSE);
}

void TWin32Platform::PlaceMainWindow() {
    // The stored position is used when the window would lie on a screen
    // there; otherwise the system's placement stands. The size is always the
    // designed client area, so no control is ever cut off by a thicker frame.
    RECT Current;
    GetWindowRect(FMainWnd, &Current);
    const int Width = Current.right - Current.left;
    const int Height = Current.bottom - Current.top;
    const TForm& Model = FProgram->MainWindow();
    const RECT Stored{Model.Left(), Model.Top(), Model.Left() + Width, Model.Top() + Height};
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
    FProgram->MainWindowResized();
}

void TWin32Platform::SyncBoundsFromWindow() {
    if (!FMainWnd || !FProgram || !FProgram->Alive()) return;
    TForm& Model = FProgram->MainWindow();
    WINDOWPLACEMENT Placement{};
    Placement.length = sizeof Placement;
    GetWindowPlacement(FMainWnd, &Placement);
    RECT Rect;
    GetWindowRect(FMainWnd, &Rect);
    Model.WindowState = IsIconic(FMainWnd)   ? TWindowState::wsMinimized
                        : IsZoomed(FMainWnd) ? TWindowState::wsMaximized
                                             : TWindowState::wsNormal;
    if (Model.WindowState == TWindowState::wsNormal)
        Model.SetBoundsRect({Rect.left, Rect.top, Rect.right, Rect.bottom});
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
    if (!Self || !Self->FMainWnd || !Self->FProgram || !Self->FProgram->Alive())
        return DefWindowProcW(Window, Msg, W, L);
    return Self->MainProc(Msg, W, L);
}

LRESULT TWin32Platform::MainProc(UINT Msg, WPARAM W, LPARAM L) {
    TProgram& Program = *FProgram;
    switch (Msg) {
    case WM_SYSCOMMAND: {
        // Close only when exactly the close command; the low four bits of
        // the others are the system's own.
        FSysCommandWord = W;
        FSysCommandParam = L;
        const TWindowCommand Command = W == SC_CLOSE                 ? TWindowCommand::Close
                                       : (W & 0xFFF0) == SC_MINIMIZE ? TWindowCommand::Minimize
                                                                     : TWindowCommand::Other;
        Program.MainWindowCommand(Command);
        return 0;
    }
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The system ends the process once this returns, without a message
        // loop's end: the settings, the routing and the keys are settled now.
        if (W) {
            Program.SessionEnded();
            PostQuitMessage(0);
        }
        return 0;
    case WM_MENUCHAR:
        if (HIWORD(W) == MF_POPUP && reinterpret_cast<HMENU>(L) == FPopupMenu)
            return MenuCharResult(static_cast<wchar_t>(LOWORD(W)));
        break;
    case WM_CLOSE:
        // A close request from outside ends the program as the exit does.
        Program.ExitRequested();
        return 0;
    case WM_HOTKEY:
        // The combination in lParam decides; another program may post one.
        if (const auto Combination = CombinationOfHotKey(L)) Program.KeyCombinationPressed(*Combination);
        return 0;
    case WM_RESTORE_REQUEST: {
        // A hidden main window stays hidden; a minimized one is restored.
        Program.RestoreRequested();
        return 0;
    }
    case WM_MOVE:
        SyncBoundsFromWindow();
        Program.MainWindowMoved();
        return 0;
    case WM_SIZE:
        SyncBoundsFromWindow();
        Program.MainWindowResized();
        return 0;
    case WM_DPICHANGED:
        // Dragged to a monitor of another density, or its density changed:
        // the system's suggestion keeps the window under the pointer.
        FitMainWindowToDpi(LOWORD(W), reinterpret_cast<const RECT*>(L));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(W) != WA_INACTIVE) Program.MainWindowActivated();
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
        Guarded([&] { Events().ClockChanged(); });
        return 0;
    case WM_POWERBROADCAST:
        if (W == PBT_APMRESUMEAUTOMATIC || W == PBT_APMRESUMESUSPEND)
            Guarded([&] { Events().ClockChanged(); });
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

uint32_t TWin32Platform::FocusedProcess() {
    return FForeground ? FForeground->FocusedProcess() : 0;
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
    // The program never lets the system start the screen saver.
    if (IsScreenSaverRequest(Message.message, Message.wParam)) return;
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

void TWin32Platform::DefaultWindowCommand(TWindowCommand Command) {
    // Minimizing the main window minimizes the whole application, whose
    // window is never shown: the main window is hidden by the caller.
    if (Command == TWindowCommand::Minimize) {
        FAppMinimized = true;
        return;
    }
    DefWindowProcW(FMainWnd, WM_SYSCOMMAND, FSysCommandWord, FSysCommandParam);
}

void TWin32Platform::ArmClockTimer(int32_t DelayMs) {
    // The core plans each tick; the timer is single-shot.
    if (FMainWnd) SetTimer(FMainWnd, ClockTimerId, static_cast<UINT>(std::max(DelayMs, 0)), nullptr);
}

void TWin32Platform::DisarmClockTimer() {
    if (FMainWnd) KillTimer(FMainWnd, ClockTimerId);
}

TProgramEvents& TWin32Platform::Events() {
    return *FProgram;
}

void TWin32Platform::OnClockTimer() {
    KillTimer(FMainWnd, ClockTimerId);
    if (FProgram) FProgram->ClockTimerElapsed();
}

std::unique_ptr<TDatagramTransport> TWin32Platform::CreateDatagramTransport() {
    return FNetwork.CreateDatagramTransport();
}
