// The Linux program's sound, hotkey, system-action and clock-setting
// services: the sound server's default sink, X11 key grabs and XTEST input on
// Qt's own X connection, keep-awake, the CD drive, and logind and timedated
// on the system bus.
#include "platform/linux/cd_drive.h"
#include "platform/linux/keep_awake.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/pulse_output.h"
#include "platform/linux/session_actions.h"
#include "platform/linux/x11_hotkeys.h"
#include "platform/linux/x11_input.h"

#include "ui/main_window/uwavvolume.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <memory>

namespace {

// Hands the events of Qt's X connection to the hotkeys first.
class THotKeyFilter : public QAbstractNativeEventFilter {
public:
    explicit THotKeyFilter(TX11Hotkeys& Hotkeys) : FHotkeys(Hotkeys) {}
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        return Type == "xcb_generic_event_t" && FHotkeys.HandleEvent(static_cast<xcb_generic_event_t*>(Message));
    }

private:
    TX11Hotkeys& FHotkeys;
};

} // namespace

struct TLinuxServices {
    explicit TLinuxServices(TLinuxPlatform& Platform);
    ~TLinuxServices();
    // From the sound server's thread: the program hears of the change once
    // the loop runs; reports that come meanwhile ride along.
    void PostSoundNews();

    TLinuxPlatform& FPlatform;
    // Receives on the GUI thread what the sound server's thread reports; it
    // outlives the sound output, whose thread may report until it ends.
    QObject FSoundNews;
    std::atomic<bool> FSoundNewsPosted{false};
    TPulseOutput FSound;
    std::unique_ptr<TX11Hotkeys> FHotkeys;
    std::unique_ptr<THotKeyFilter> FFilter;
    std::unique_ptr<TX11Input> FInput;
    std::unique_ptr<TKeepAwake> FKeepAwake;
    TSessionActions FSession;
    TCdDrive FCd;
    TDiscMonitor FDiscs;
    std::unique_ptr<QSocketNotifier> FDiscNotifier;
    std::map<std::string, uint16_t> FAtoms;
};

TLinuxServices::TLinuxServices(TLinuxPlatform& Platform)
    : FPlatform(Platform), FSound("Tembrel", std::string(), [this] { PostSoundNews(); }),
      FSession(QDBusConnection::systemBus(), [](const timespec& Utc) { return clock_settime(CLOCK_REALTIME, &Utc); }),
      FDiscs([this](TDiscEvent Event) {
          FPlatform.DeliverUtilityMessage(
              wmDeviceChange, Event == TDiscEvent::Inserted ? dbtDeviceArrival : dbtDeviceRemoveComplete, 0);
      }) {
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
    if (Connection) {
        const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        FHotkeys = std::make_unique<TX11Hotkeys>(
            Connection, Root, [this](uint32_t Id, uint32_t Modifiers, uint32_t VirtualKey) {
                // As a posted WM_HOTKEY: handled after the event that brought it.
                QTimer::singleShot(0, qApp, [this, Id, Modifiers, VirtualKey] {
                    FPlatform.DeliverHotKey(Id, Modifiers, VirtualKey);
                });
            });
        FFilter = std::make_unique<THotKeyFilter>(*FHotkeys);
        QCoreApplication::instance()->installNativeEventFilter(FFilter.get());
        FInput = std::make_unique<TX11Input>(Connection, Root);
    }
    FKeepAwake = std::make_unique<TKeepAwake>(X11 ? X11->display() : nullptr, QDBusConnection::sessionBus());
    if (FDiscs.Fd() >= 0) {
        FDiscNotifier = std::make_unique<QSocketNotifier>(FDiscs.Fd(), QSocketNotifier::Read);
        QObject::connect(FDiscNotifier.get(), &QSocketNotifier::activated, [this] { FDiscs.Receive(); });
    }
    // The keep-awake box lives on the main window, made after this: follow it
    // once the loop runs, from the state the settings gave it.
    QTimer::singleShot(0, qApp, [this] {
        TForm1* Form = FPlatform.Form();
        if (!Form) return;
        TNotifyEvent Before = Form->FlatCheckBoxScreen.OnClick;
        Form->FlatCheckBoxScreen.OnClick = [this, Form, Before](TObject* Sender) {
            if (Before) Before(Sender);
            FKeepAwake->Set(Form->FlatCheckBoxScreen.Checked());
        };
        FKeepAwake->Set(Form->FlatCheckBoxScreen.Checked());
    });
}

void TLinuxServices::PostSoundNews() {
    if (FSoundNewsPosted.exchange(true)) return;
    QMetaObject::invokeMethod(
        &FSoundNews,
        [this] {
            FSoundNewsPosted = false;
            TProgramEvents* Program = FPlatform.Form();
            if (Program) FPlatform.Guarded([Program] { Program->SoundOutputChanged(); });
        },
        Qt::QueuedConnection);
}

TLinuxServices::~TLinuxServices() {
    if (FFilter) QCoreApplication::instance()->removeNativeEventFilter(FFilter.get());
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

// ---- System actions -------------------------------------------------------------

void TLinuxPlatform::EnableShutdownPrivilege() {
    // Nothing to enable: logind decides, and asks for the password itself.
}

bool TLinuxPlatform::ExitSystem(uint32_t Flags, uint32_t) {
    return FServices->FSession.ExitSystem(Flags);
}

uint32_t TLinuxPlatform::MciCommand(const std::string& Command) {
    return FServices->FCd.Mci(Command);
}

void TLinuxPlatform::InjectKey(uint8_t VirtualKey, uint8_t, uint32_t Flags, uintptr_t) {
    if (FServices->FInput) FServices->FInput->Key(VirtualKey, Flags);
}

void TLinuxPlatform::InjectMouse(uint32_t Flags, int32_t Dx, int32_t Dy, uint32_t Data, uintptr_t) {
    if (FServices->FInput) FServices->FInput->Mouse(Flags, Dx, Dy, Data);
}

uint16_t TLinuxPlatform::AddGlobalAtom(const std::string& Name) {
    // The range of string atoms, as the system hands them out; the same name
    // gives the same atom.
    auto& Atoms = FServices->FAtoms;
    const auto It = Atoms.find(Name);
    if (It != Atoms.end()) return It->second;
    const uint16_t Atom = static_cast<uint16_t>(0xC000 + Atoms.size());
    Atoms[Name] = Atom;
    return Atom;
}

bool TLinuxPlatform::RegisterGlobalHotKey(uint32_t Id, uint32_t Modifiers, uint32_t VirtualKey) {
    return FServices->FHotkeys && FServices->FHotkeys->Register(Id, Modifiers, VirtualKey);
}

void TLinuxPlatform::UnregisterGlobalHotKey(uint32_t Id) {
    if (FServices->FHotkeys) FServices->FHotkeys->Unregister(Id);
}

// ---- Clock --------------------------------------------------------------------------

bool TLinuxPlatform::SetSystemLocalTime(const TSystemTime& Time) {
    return FServices->FSession.SetLocalTime(Time);
}
