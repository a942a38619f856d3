// Start-up, the main window, the event loop and the end of the Linux
// program; the application-level methods of the platform.
#include "platform/linux/linux_platform.h"

#include "platform/linux/clock_timer.h"
#include "platform/linux/notice_bar.h"
#include "platform/linux/qt_canvas.h"
#include "platform/linux/qt_main_window.h"
#include "platform/headless/settings_location.h"
#include "platform/linux/signal_watcher.h"
#include "platform/linux/single_instance.h"
#include "platform/linux/tray.h"
#include "ui/main_window/program_end.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace {

// Whether the X display named by DISPLAY can be opened.
bool DisplayReachable() {
    Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) return false;
    XCloseDisplay(Dpy);
    return true;
}

// Sends what is queued for the X server now, not when the loop next waits.
void FlushDisplay() {
    if (auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (X11->connection()) xcb_flush(X11->connection());
}

// The program whose end has not yet run, for EndWithoutDisplay.
TLinuxPlatform* RunningProgram = nullptr;

} // namespace

void TLinuxPlatform::EndWithoutDisplay() {
    TLinuxPlatform* Program = RunningProgram;
    RunningProgram = nullptr;
    if (!Program || !Program->FForm1) return;
    TForm1& Form = *Program->FForm1;
    // No message box can be shown any more: errors go to standard error.
    try {
        if (!Program->FClosing) Form.SaveSettings();
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "tembrel: %s\n", Error.what());
    }
    try {
        Form.VrSwitch1.SetOffset(1);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "tembrel: %s\n", Error.what());
    }
}

TLinuxPlatform::TLinuxPlatform() = default;

TLinuxPlatform::~TLinuxPlatform() = default;

void TLinuxPlatform::Guarded(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const std::exception& Error) {
        ShowException(Error.what());
    }
}

int TLinuxPlatform::Run(int argc, char** argv) {
    // The tray icon, the bar's shape and the global keys are X11 features; a
    // Wayland session runs the program through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !DisplayReachable()) {
        const char* Name = std::getenv("DISPLAY");
        if (Name && *Name)
            std::fprintf(stderr, "tembrel: cannot open the X display \"%s\"; Tembrel needs a graphical session.\n",
                         Name);
        else
            std::fprintf(stderr, "tembrel: no X display (DISPLAY is not set); Tembrel needs a graphical session.\n");
        return 1;
    }
    FApplication = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("tembrel");
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's pixmap cache sweeps itself half a minute after each picture it
    // takes in, which would wake a program that is otherwise asleep. The few
    // small pictures drawn here (the tray icon at the tray's size among them)
    // are cheap to draw again.
    QPixmapCache::setCacheLimit(0);

    FInstance = std::make_unique<TSingleInstance>();
    if (!FInstance->Claim([this] { DeliverRestoreRequest(); })) return 0;

    FSignals = std::make_unique<TSignalWatcher>([this](int) { RequestExit(); });
    // The session manager asks before the session ends: the settings are
    // saved then, since the user may still cancel the logout. When the
    // session does end, the manager's quit ends the loop (the tear-down
    // follows below) or the display goes (EndWithoutDisplay).
    QObject::connect(FApplication.get(), &QGuiApplication::commitDataRequest, [this](QSessionManager&) {
        if (!FClosing && FForm1) Guarded([&] { FForm1->FormClose(); });
    });

    // The tray icon comes first: it needs only the main window's model, and
    // the tray docks it while the rest is set up. Nothing the icon offers
    // can run before the loop, which starts once everything is in place.
    FForm1 = std::make_unique<TForm1>(*this);
    FTray = std::make_unique<TLinuxTray>(*this, *FForm1);
    FTray->Show();
    FlushDisplay();
    InstallFontSubstitutes();
    // The sound server is connected in the background; a missing one delays
    // nothing.
    FServices = CreateLinuxServices(*this);
    FForm1->FSettingsFile = UserSettingsFile(ExecutablePath());
    CreateMainWindow();
    Guarded([&] { FForm1->FormCreate(); });
    static_cast<TQtMainWindow*>(FMainWindow.get())->PlaceAtStoredPosition();
    FFormMes = std::make_unique<TFormMes>(*this, *FForm1);
    FBarWindow = std::make_unique<TNoticeBarWindow>(*this, *FFormMes);
    FForm1->AttachNoticeBar(FFormMes.get());
    // Without a tray the program could not be reached: show its window once.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) Guarded([&] { FForm1->Show(); });

    // Qt ends the process at once when the display goes away (the X server
    // ended with the session): the settings and the channels are seen to on
    // the way out, without the display.
    RunningProgram = this;
    std::atexit(EndWithoutDisplay);

    QApplication::exec();
    RunningProgram = nullptr;

    // The end, the same for every way the loop ended (the exit, a signal, the
    // session manager's quit): saved unless the exit already did, channels
    // back to both, keys released.
    Guarded([&] { FForm1->TearDown(); });
    FClockTimer.reset();
    FTray.reset();
    FBarWindow.reset();
    EndProgram(FForm1, FFormMes, FMainWindow);
    FServices.reset();
    FSignals.reset();
    FInstance.reset();
    FApplication.reset();
    return 0;
}

void TLinuxPlatform::CreateMainWindow() {
    FMainWindow = std::make_unique<TQtMainWindow>(*this, *FForm1);
}

void TLinuxPlatform::RequestExit() {
    if (FClosing || !FForm1) return;
    Guarded([&] { FForm1->Close(); });
    // A failed save must not keep the program alive.
    TerminateApplication();
}

void TLinuxPlatform::SetClockTimer(int32_t DelayMs) {
    // The core plans each tick; the timer is single-shot.
    if (!FClockTimer)
        FClockTimer = std::make_unique<TClockTimer>(
            [this] {
                if (FForm1) Guarded([&] { FForm1->ClockTimerElapsed(); });
            },
            [this] {
                if (FForm1) Guarded([&] { FForm1->ClockChanged(); });
            });
    FClockTimer->Arm(DelayMs);
}

TProgramEvents* TLinuxPlatform::Events() const {
    return FForm1.get();
}

void TLinuxPlatform::DeliverKeyCombination(const TKeyCombination& Combination) {
    if (TProgramEvents* Program = Events()) Guarded([&] { Program->KeyCombinationPressed(Combination); });
}

void TLinuxPlatform::DeliverDeviceChange(TDeviceChange Change) {
    if (TProgramEvents* Program = Events()) Guarded([&] { Program->DeviceChanged(Change); });
}

void TLinuxPlatform::DeliverRestoreRequest() {
    // Unlike the Windows program, a hidden window is shown: a second start is
    // the user asking for the program.
    if (TProgramEvents* Program = Events()) Guarded([&] { Program->RestoreRequested(true); });
}

// ---- Application and windows ------------------------------------------------

void TLinuxPlatform::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TLinuxPlatform::ShowMainWindow() {
    if (!FMainWindow) return;
    if (FAppMinimized) RestoreApplication();
    FMainWindow->showNormal();
    FMainWindow->raise();
    FMainWindow->activateWindow();
}

void TLinuxPlatform::HideMainWindow() {
    if (FMainWindow) FMainWindow->hide();
}

void TLinuxPlatform::TerminateApplication() {
    FClosing = true;
    QCoreApplication::exit(0);
}

void TLinuxPlatform::HideApplicationWindow() {}

bool TLinuxPlatform::IsApplicationMinimized() {
    return FAppMinimized;
}

void TLinuxPlatform::RestoreApplication() {
    FAppMinimized = false;
}

void TLinuxPlatform::BringApplicationToFront() {
    if (FMainWindow && FMainWindow->isVisible()) {
        FMainWindow->raise();
        FMainWindow->activateWindow();
    }
}

void TLinuxPlatform::DefaultSystemCommand(uint32_t Command) {
    if ((Command & 0xFFF0) == scMinimize) FAppMinimized = true;
}

int TLinuxPlatform::PrimaryScreenWidth() {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->geometry().width() : 1024;
}

void TLinuxPlatform::WorkArea(int& Left, int& Top, int& Right, int& Bottom) {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const QRect Area = Screen ? Screen->availableGeometry() : QRect(0, 0, 1024, 768);
    Left = Area.left();
    Top = Area.top();
    Right = Area.left() + Area.width();
    Bottom = Area.top() + Area.height();
}

// ---- Notification bar ---------------------------------------------------------

void TLinuxPlatform::NoticeBarShow() {
    if (FBarWindow) FBarWindow->ShowBar();
}

void TLinuxPlatform::NoticeBarHide() {
    if (FBarWindow) FBarWindow->HideBar();
}

void TLinuxPlatform::NoticeBarSetTopmost(bool Topmost) {
    if (FBarWindow) FBarWindow->SetTopmost(Topmost);
}

// ---- Files and the clock: as the tool has them ------------------------------

std::string TLinuxPlatform::ExecutablePath() {
    return FFiles.ExecutablePath();
}

bool TLinuxPlatform::ReadWholeFile(const std::string& Path, std::string& Content) {
    return FFiles.ReadWholeFile(Path, Content);
}

bool TLinuxPlatform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    MakeParentFolders(Path);
    return FFiles.ReplaceWholeFile(Path, Content);
}

std::string TLinuxPlatform::AnsiToUtf8(const std::string& Text) {
    return FFiles.AnsiToUtf8(Text);
}

bool TLinuxPlatform::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    return FFiles.Utf8ToAnsi(Text, Ansi);
}

bool TLinuxPlatform::ReadFileVersion(const std::string& Path, uint32_t& VersionMS, uint32_t& VersionLS) {
    if (Path.empty() || Path != ExecutablePath()) return false;
    VersionMS = static_cast<uint32_t>(TEMBREL_VERSION_MAJOR) << 16 | TEMBREL_VERSION_MINOR;
    VersionLS = static_cast<uint32_t>(TEMBREL_VERSION_PATCH) << 16 | TEMBREL_VERSION_TWEAK;
    return true;
}

TSystemTime TLinuxPlatform::LocalTime() {
    return FFiles.LocalTime();
}

int32_t TLinuxPlatform::TimeZoneBiasMinutes() {
    return FFiles.TimeZoneBiasMinutes();
}

std::string TLinuxPlatform::DecimalSeparator() {
    return FromQString(QLocale::system().decimalPoint());
}

std::unique_ptr<TDatagramTransport> TLinuxPlatform::CreateDatagramTransport() {
    return FFiles.CreateDatagramTransport();
}
