// The Linux program's sound, key, session and clock-setting
// services: the sound server's default sink, the global keys (the desktop's
// shortcuts portal in a Wayland session, else X11 key grabs on a connection
// of their own), XTEST input on Qt's own X connection, keep-awake, the CD
// drive, and logind and timedated on the system bus.
#include "platform/linux/cd_drive.h"
#include "platform/linux/focus_watch.h"
#include "platform/linux/keep_awake.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/portal_shortcuts.h"
#include "platform/linux/pulse_output.h"
#include "platform/linux/session_actions.h"
#include "platform/linux/signal_watcher.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_key_reader.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include <X11/Xlib.h> // after Qt's headers: its macros clash with Qt's names

struct TLinuxServices {
    explicit TLinuxServices(TLinuxPlatform& Platform);
    ~TLinuxServices();
    // The sound output's news, from the event loop after the handler in
    // which it was seen.
    void SoundNews();

    TLinuxPlatform& FPlatform;
    TPulseOutput FSound;
    std::unique_ptr<TX11KeyReader> FKeys;
    // In a Wayland session, until it fails: the keys then fall back to the
    // grabs.
    std::unique_ptr<TPortalShortcuts> FPortal;
    std::unique_ptr<TX11Input> FInput;
    std::unique_ptr<TKeepAwake> FKeepAwake;
    TSessionActions FSession;
    TCdDrive FCd;
    TDiscMonitor FDiscs;
    std::unique_ptr<QSocketNotifier> FDiscNotifier;
    // The focused window's process, on Qt's X connection.
    std::unique_ptr<TFocusWatch> FFocus;
};

TLinuxServices::TLinuxServices(TLinuxPlatform& Platform)
    : FPlatform(Platform), FSound("Tembrel", std::string(), [this] { SoundNews(); }),
      FSession(QDBusConnection::systemBus(), [](const timespec& Utc) { return clock_settime(CLOCK_REALTIME, &Utc); }),
      FDiscs([this](TDiscEvent Event) {
          FPlatform.DeliverDeviceChange(Event == TDiscEvent::Inserted ? TDeviceChange::Arrived
                                                                       : TDeviceChange::Removed);
      }) {
    // A signal ends the program at once: the sound being heard is cut short.
    FSound.CutShortWhen([] { return TSignalWatcher::Raised(); });
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
    if (Connection) {
        const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        // The press is acted on as it is read, on this thread: nothing hands
        // it on, from Qt's X thread or through a queued event.
        // The display Qt uses; without Xlib's, the one DISPLAY names.
        Display* Dpy = X11->display();
        FKeys = std::make_unique<TX11KeyReader>(
            Dpy ? XDisplayString(Dpy) : nullptr,
            [this](int, const TKeyCombination& Combination) { FPlatform.DeliverKeyCombination(Combination); });
        if (!FKeys->Connected()) FKeys.reset();
        FInput = std::make_unique<TX11Input>(Connection, Root);
    }
    // Grabs made through XWayland hear keys only while an X11 program has
    // the focus: the desktop's portal is asked first.
    if (TPortalShortcuts::WaylandSession())
        FPortal = std::make_unique<TPortalShortcuts>(
            QDBusConnection::sessionBus(), QStringLiteral(TEMBREL_APP_ID),
            [this](int, const TKeyCombination& Combination) { FPlatform.DeliverKeyCombination(Combination); },
            [this] {
                // The portal held everything and the grabs nothing: the
                // program holds its keys again, now as grabs.
                if (TProgramEvents* Program = FPlatform.Events())
                    FPlatform.Guarded([Program] { Program->KeysFellBack(); });
            });
    FKeepAwake = std::make_unique<TKeepAwake>(X11 ? X11->display() : nullptr, QDBusConnection::sessionBus());
    if (Connection) FFocus = std::make_unique<TFocusWatch>(Connection);
    if (FDiscs.Fd() >= 0) {
        FDiscNotifier = std::make_unique<QSocketNotifier>(FDiscs.Fd(), QSocketNotifier::Read);
        QObject::connect(FDiscNotifier.get(), &QSocketNotifier::activated, [this] { FDiscs.Receive(); });
    }
}

void TLinuxServices::SoundNews() {
    if (TProgramEvents* Program = FPlatform.Events())
        FPlatform.Guarded([Program] { Program->SoundOutputChanged(); });
}

TLinuxServices::~TLinuxServices() = default;

void ReadPressedKeys(TLinuxServices& Services) {
    if (Services.FKeys) Services.FKeys->Read();
}

TLinuxServicesPtr CreateLinuxServices(TLinuxPlatform& Platform) {
    return TLinuxServicesPtr(new TLinuxServices(Platform));
}

void DestroyLinuxServices(TLinuxServices* Services) {
    delete Services;
}

// ---- Sound output -------------------------------------------------------------

bool TLinuxPlatform::HasSoundOutput() {
    return FServices->FSound.HasSoundOutput();
}
bool TLinuxPlatform::ReadLevels(TSideLevels& Levels) {
    return FServices->FSound.ReadLevels(Levels);
}
bool TLinuxPlatform::WriteLevels(const TSideLevels& Levels) {
    return FServices->FSound.WriteLevels(Levels);
}
bool TLinuxPlatform::HasSides() {
    return FServices->FSound.HasSides();
}
uint32_t TLinuxPlatform::WriteMasterLevel(uint16_t Level) {
    return FServices->FSound.WriteMasterLevel(Level);
}
bool TLinuxPlatform::PlayClip(const std::string& Name, bool Wait) {
    return FServices->FSound.PlayClip(Name, Wait);
}

void TLinuxPlatform::StopClip() {
    FServices->FSound.StopClip();
}
std::string TLinuxPlatform::OutputName() {
    return FServices->FSound.OutputName();
}
bool TLinuxPlatform::RestoreSides(const std::string& Output) {
    return FServices->FSound.RestoreSides(Output);
}
bool TLinuxPlatform::CanPlayOneSideOnBoth() {
    return FServices->FSound.CanPlayOneSideOnBoth();
}
std::string TLinuxPlatform::OneSideOnBothRecord() {
    return FServices->FSound.OneSideOnBothRecord();
}
bool TLinuxPlatform::PlayOneSideOnBoth(TEarsPlay Play) {
    return FServices->FSound.PlayOneSideOnBoth(Play);
}
TEarsPlay TLinuxPlatform::OneSideOnBoth() {
    return FServices->FSound.OneSideOnBoth();
}
bool TLinuxPlatform::UndoOneSideOnBoth(const std::string& Record) {
    return FServices->FSound.UndoOneSideOnBoth(Record);
}
bool TLinuxPlatform::CanRouteProgram() {
    return FServices->FSound.CanRouteProgram();
}
TProgramRouting TLinuxPlatform::RouteProgram(uint32_t ProcessId, TProgramSides Sides) {
    return FServices->FSound.RouteProgram(ProcessId, Sides);
}
std::string TLinuxPlatform::ProgramRoutingRecord(uint32_t ProcessId) {
    return FServices->FSound.ProgramRoutingRecord(ProcessId);
}
bool TLinuxPlatform::UndoProgramRouting(const std::string& Record) {
    return FServices->FSound.UndoProgramRouting(Record);
}

uint32_t TLinuxPlatform::FocusedProcess() {
    return FServices->FFocus ? FServices->FFocus->FocusedProcess() : 0;
}

// ---- Keys and the session -------------------------------------------------------------

bool TLinuxPlatform::HoldKeyCombination(int Number, const TKeyCombination& Combination) {
    if (FServices->FPortal && !FServices->FPortal->Failed()) {
        // Whether the desktop grants it is known only later; a refusal
        // falls back for all keys at once.
        FServices->FPortal->Hold(Number, Combination);
        return true;
    }
    return FServices->FKeys && FServices->FKeys->Register(Number, Combination);
}

void TLinuxPlatform::FreeKeyCombination(int Number) {
    if (FServices->FPortal && !FServices->FPortal->Failed()) FServices->FPortal->Free(Number);
    if (FServices->FKeys) FServices->FKeys->Unregister(Number);
}

void TLinuxPlatform::DescribeKeyCombination(int Number, const std::string& Description) {
    if (FServices->FPortal) FServices->FPortal->Describe(Number, Description);
}

bool TLinuxPlatform::EndSession(TSessionEnd How) {
    return FServices->FSession.EndSession(How);
}

void TLinuxPlatform::MoveCdDoor(TCdDoor Door) {
    FServices->FCd.Move(Door);
}

void TLinuxPlatform::PressKey(TKey Key) {
    if (!FServices->FInput) return;
    // The keys go to the focused program only once the X server has let the
    // keyboard go, which a hotkey's press asked for on the keys' own
    // connection: those requests are carried out first.
    if (FServices->FKeys) FServices->FKeys->Sync();
    FServices->FInput->Key(Key);
}

void TLinuxPlatform::KeepAwake(bool On) {
    FServices->FKeepAwake->Set(On);
}

void TLinuxPlatform::NudgeIdleTime() {
    if (FServices->FInput) FServices->FInput->Button(2, false);
}

bool TLinuxPlatform::SetSystemLocalTime(const TSystemTime& Time) {
    return FServices->FSession.SetLocalTime(Time);
}
