// Start-up, the main window, the event loop and the end of the Linux
// program; the application-level methods of the platform.
#include "platform/linux/linux_platform.h"

#include "platform/linux/clock_timer.h"
#include "platform/linux/notice_bar.h"
#include "platform/linux/qt_canvas.h"
#include "platform/linux/qt_main_window.h"
#include "platform/linux/signal_watcher.h"
#include "platform/linux/single_instance.h"
#include "platform/linux/tray.h"
#include "platform/linux/tray_host.h"
#include "platform/linux/xembed_icon.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/settings_location.h"
#include "program/program.h"
#include "ui/main_window/uwavvolume.h" // the program's names

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace {

// How long the start waits for the watcher's answer, and for the tray to take
// the icon in and show it, before it goes on without.
const int HostLookupMs = 1000;
const int FirstPaintMs = 50;

// The program whose end has not yet run, for EndWithoutDisplay.
TLinuxPlatform* RunningProgram = nullptr;

} // namespace

void TLinuxPlatform::EndWithoutDisplay() {
    TLinuxPlatform* Program = RunningProgram;
    RunningProgram = nullptr;
    if (!Program || !Program->FProgram) return;
    // No message box can be shown any more: errors go to standard error.
    for (const std::string& Error : Program->FProgram->EndWithoutDisplay(Program->FClosing))
        std::fprintf(stderr, "tembrel: %s\n", Error.c_str());
}


void TLinuxPlatform::ReportWithoutBox(const std::string& Text) {
    std::fprintf(stderr, "tembrel: %s\n", Text.c_str());
    std::fflush(stderr);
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
    // A standard error that nobody reads any more (the terminal closed, a
    // pipe's reader gone) must not end the program before its tear-down:
    // writes there fail quietly instead.
    std::signal(SIGPIPE, SIG_IGN);
    // The tray icon, the bar's shape and the global keys are X11 features; a
    // Wayland session runs the program through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    // The icon's own connection to the display is the program's first: it
    // tells whether there is a display at all.
    const bool OnX11 = qgetenv("QT_QPA_PLATFORM") == "xcb";
    if (OnX11) FXEmbedIcon = TXEmbedIcon::Connect();
    if (OnX11 && !FXEmbedIcon) {
        const char* Name = std::getenv("DISPLAY");
        if (Name && *Name)
            std::fprintf(stderr,
                         "tembrel: cannot open the X display \"%s\"; Tembrel needs a graphical session.\n",
                         Name);
        else
            std::fprintf(stderr,
                         "tembrel: no X display (DISPLAY is not set); Tembrel needs a graphical session.\n");
        return 1;
    }
    // The icon first: after the check for a running copy (which must never
    // see an icon of this start), before the toolkit is loaded and set up.
    // Where a panel hosts status notifier items the icon is the item, made
    // with the toolkit below; otherwise this connection docks a window of its
    // own in the XEmbed tray and paints it when the tray shows it.
    FInstance = std::make_unique<TSingleInstance>();
    if (!FInstance->Claim([this] { DeliverRestoreRequest(); })) return 0;
    FHostAtStart = StatusNotifierHostRunning(HostLookupMs);
    if (FXEmbedIcon && !FHostAtStart) {
        FXEmbedIcon->Show();
        FXEmbedIcon->WaitUntilPainted(FirstPaintMs);
    }

    FApplication = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("tembrel");
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's pixmap cache sweeps itself half a minute after each picture it
    // takes in, which would wake a program that is otherwise asleep. The few
    // small pictures drawn here (the menu's among them) are cheap to draw
    // again.
    QPixmapCache::setCacheLimit(0);

    FInstance->Serve();

    FSignals = std::make_unique<TSignalWatcher>([this](int) { RequestExit(); });
    // The session manager asks before the session ends: the settings are
    // saved then, since the user may still cancel the logout. When the
    // session does end, the manager's quit ends the loop (the tear-down
    // follows below) or the display goes (EndWithoutDisplay).
    QObject::connect(FApplication.get(), &QGuiApplication::commitDataRequest, [this](QSessionManager&) {
        if (!FClosing && FProgram) FProgram->SessionEnding();
    });

    FProgram = std::make_unique<TProgram>(*this);
    FProgram->StartUp(*this);

    // Qt ends the process at once when the display goes away (the X server
    // ended with the session): the settings and the channels are seen to on
    // the way out, without the display.
    RunningProgram = this;
    std::atexit(EndWithoutDisplay);

    QApplication::exec();
    RunningProgram = nullptr;

    // The end, the same for every way the loop ended (the exit, a signal, the
    // session manager's quit).
    FProgram->End(*this);
    FProgram.reset();
    FServices.reset();
    FSignals.reset();
    FInstance.reset();
    FApplication.reset();
    return 0;
}

// ---- Start and end, in the program's order --------------------------------------

void TLinuxPlatform::CreateMainViews() {
    // The tray icon comes first: docked already where the tray is XEmbed,
    // published now where it is a status notifier item.
    FTray = std::make_unique<TLinuxTray>(*this, *FProgram, std::move(FXEmbedIcon), FHostAtStart);
    FTray->Show();
    InstallFontSubstitutes();
    // The sound server is connected in the background; a missing one delays
    // nothing. The main window's view is made when it is first shown: most
    // days it never is, and its widgets, their fonts and their code would
    // only sit in memory.
    FServices = CreateLinuxServices(*this);
}

void TLinuxPlatform::UseQtTranslations() {
    if (FQtTexts) return;
    // Qt's own dialogs and the native widgets' menus speak the program's
    // language, whatever the desktop's. Loaded with the first of them.
    FQtTexts = new QTranslator(FApplication.get());
    if (FQtTexts->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(FQtTexts);
}

TQtMainWindow& TLinuxPlatform::MainWindowView() {
    if (!FMainWindow) {
        UseQtTranslations();
        auto Window = std::make_unique<TQtMainWindow>(*this, *FProgram);
        if (FPlaced) Window->PlaceAtStoredPosition();
        FMainWindow = std::move(Window);
    }
    return static_cast<TQtMainWindow&>(*FMainWindow);
}

void TLinuxPlatform::PlaceMainWindow() {
    FPlaced = true;
    if (FMainWindow) static_cast<TQtMainWindow*>(FMainWindow.get())->PlaceAtStoredPosition();
}

void TLinuxPlatform::CreateNoticeBarView() {
    FBarWindow = std::make_unique<TNoticeBarWindow>(*this, *FProgram->NoticeBar());
}

bool TLinuxPlatform::TrayIconAvailable() {
    return FTray && FTray->Available();
}

void TLinuxPlatform::AfterTearDown() {
    FClockTimer.reset();
    FTray.reset();
}

void TLinuxPlatform::ReleaseNoticeBarView() {
    FBarWindow.reset();
}

void TLinuxPlatform::ReleaseMainViews() {
    FMainWindow.reset();
}

void TLinuxPlatform::RequestExit() {
    if (FClosing || !FProgram) return;
    FProgram->ExitRequested();
    // A failed save must not keep the program alive.
    TerminateApplication();
}

TClockTimer& TLinuxPlatform::ClockTimer() {
    if (!FClockTimer) {
        // What the timer reports goes to the program as its events.
        FClockTimer = std::make_unique<TClockTimer>(
            [this] {
                if (FProgram) FProgram->ClockTimerElapsed();
            },
            [this] {
                if (FProgram) FProgram->ClockChanged();
            });
    }
    return *FClockTimer;
}

void TLinuxPlatform::ArmClockTimer(int32_t DelayMs) {
    // The core plans each tick; the timer is single-shot.
    ClockTimer().Arm(DelayMs);
}

void TLinuxPlatform::DisarmClockTimer() {
    ClockTimer().Arm(-1);
}

TProgramEvents* TLinuxPlatform::Events() const {
    return FProgram && FProgram->Alive() ? FProgram.get() : nullptr;
}

void TLinuxPlatform::DeliverKeyCombination(const TKeyCombination& Combination) {
    if (TProgramEvents* Program = Events()) Guarded([&] { Program->KeyCombinationPressed(Combination); });
}

void TLinuxPlatform::DeliverDeviceChange(TDeviceChange Change) {
    if (TProgramEvents* Program = Events()) Guarded([&] { Program->DeviceChanged(Change); });
}

void TLinuxPlatform::DeliverRestoreRequest() {
    if (!FProgram || !FProgram->Alive()) return;
    // Unlike the Windows program, a hidden window is shown: a second start is
    // the user asking for the program.
    FProgram->RestoreRequested();
    FProgram->ShowRequested();
}

// ---- Application and windows ------------------------------------------------

void TLinuxPlatform::ProcessMessages() {
    QCoreApplication::processEvents();
    // A hotkey pressed meanwhile and the sound output's posted news are
    // handled here too, while the caller is still busy, as a message queue
    // emptied to the end would. Left for the main loop, a press during a
    // speech's last clip would speak the time again once the speech ended.
    if (FServices) ReadPressedKeys(*FServices);
    QCoreApplication::sendPostedEvents();
}

void TLinuxPlatform::ShowMainWindow() {
    if (!FProgram) return;
    if (FAppMinimized) RestoreApplication();
    QWidget& Window = MainWindowView();
    Window.showNormal();
    Window.raise();
    Window.activateWindow();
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

void TLinuxPlatform::DefaultWindowCommand(TWindowCommand Command) {
    if (Command == TWindowCommand::Minimize) FAppMinimized = true;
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

// ---- Files and the clock: as the tool has them (the POSIX room) ------------

std::string TLinuxPlatform::ExecutablePath() {
    return FFiles.ExecutablePath();
}

std::string TLinuxPlatform::SettingsFilePath() {
    return FFiles.SettingsFilePath();
}

std::string TLinuxPlatform::RefusedSettingsFile() {
    return FFiles.RefusedSettingsFile();
}

std::string TLinuxPlatform::SoundJournalPath() {
    return FFiles.SoundJournalPath();
}

TFileRead TLinuxPlatform::ReadWholeFile(const std::string& Path, std::string& Content) {
    return FFiles.ReadWholeFile(Path, Content);
}

bool TLinuxPlatform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    MakeParentFolders(Path);
    return FFiles.ReplaceWholeFile(Path, Content);
}

std::string TLinuxPlatform::AnsiToUtf8(const std::string& Text) {
    return FFiles.AnsiToUtf8(Text);
}

bool TLinuxPlatform::NewTextIsUtf8() {
    return FFiles.NewTextIsUtf8();
}

bool TLinuxPlatform::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    return FFiles.Utf8ToAnsi(Text, Ansi);
}

bool TLinuxPlatform::ReadFileVersion(const std::string& Path, TFileVersion& Version) {
    if (Path.empty() || Path != ExecutablePath()) return false;
    Version = {TEMBREL_VERSION_MAJOR, TEMBREL_VERSION_MINOR, TEMBREL_VERSION_PATCH, TEMBREL_VERSION_TWEAK};
    return true;
}

TSystemTime TLinuxPlatform::LocalTime() {
    return PosixLocalTime();
}

int32_t TLinuxPlatform::ZoneOffsetMinutes() {
    return PosixZoneOffsetMinutes();
}

std::string TLinuxPlatform::DecimalSeparator() {
    return FromQString(QLocale::system().decimalPoint());
}

std::unique_ptr<TDatagramTransport> TLinuxPlatform::CreateDatagramTransport() {
    return FNetwork.CreateDatagramTransport();
}
