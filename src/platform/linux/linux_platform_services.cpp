// The Linux program's sound, key, session and clock-setting
// services: the sound server's default sink, X11 key grabs and XTEST input on
// Qt's own X connection, keep-awake, the CD drive, and logind and timedated
// on the system bus.
#include "platform/linux/cd_drive.h"
#include "platform/linux/embedded_sounds.h"
#include "platform/linux/keep_awake.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/pulse_output.h"
#include "platform/linux/session_actions.h"
#include "platform/linux/x11_hotkeys.h"
#include "platform/linux/x11_input.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace {

// The one mixer: mixer 0, its speakers line, and that line's volume control
// standing for the default sink's volume.
constexpr uint32_t SpeakersLineId = 0xFFFF0000;
constexpr uint32_t MasterControlId = 1;
constexpr uint32_t mmInvalParam = 11;
constexpr uint32_t QueryMask = 0x0000000F;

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

std::string Lower(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Text;
}

} // namespace

struct TLinuxServices {
    explicit TLinuxServices(TLinuxPlatform& Platform);
    ~TLinuxServices();

    TLinuxPlatform& FPlatform;
    TPulseOutput FSound;
    std::unique_ptr<TX11Hotkeys> FHotkeys;
    std::unique_ptr<THotKeyFilter> FFilter;
    std::unique_ptr<TX11Input> FInput;
    std::unique_ptr<TKeepAwake> FKeepAwake;
    TSessionActions FSession;
    TCdDrive FCd;
    TDiscMonitor FDiscs;
    std::unique_ptr<QSocketNotifier> FDiscNotifier;
};

TLinuxServices::TLinuxServices(TLinuxPlatform& Platform)
    : FPlatform(Platform), FSound("Tembrel"),
      FSession(QDBusConnection::systemBus(), [](const timespec& Utc) { return clock_settime(CLOCK_REALTIME, &Utc); }),
      FDiscs([this](TDiscEvent Event) {
          FPlatform.DeliverDeviceChange(Event == TDiscEvent::Inserted ? TDeviceChange::Arrived
                                                                       : TDeviceChange::Removed);
      }) {
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
    if (Connection) {
        const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        FHotkeys = std::make_unique<TX11Hotkeys>(Connection, Root, [this](int, const TKeyCombination& Combination) {
            // Handled after the event that brought it, as any queued event.
            QTimer::singleShot(0, qApp, [this, Combination] { FPlatform.DeliverKeyCombination(Combination); });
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

uint32_t TLinuxPlatform::WaveOutDeviceCount() {
    // The sound server is the one wave device, also while it is away: a server
    // that starts after Tembrel still gets the clock's voice.
    return 1;
}

uint32_t TLinuxPlatform::WaveOutReadVolume(uint32_t Device, uint32_t& Volume) {
    if (Device != 0) return mmBadDeviceId;
    return FServices->FSound.ReadWord(Volume);
}

uint32_t TLinuxPlatform::WaveOutWriteVolume(uint32_t Device, uint32_t Volume) {
    if (Device != 0) return mmBadDeviceId;
    return FServices->FSound.WriteWord(Volume);
}

uint32_t TLinuxPlatform::MixerGetLineInfo(uint32_t Mixer, TMixerLine& Line, uint32_t Flags) {
    if (Mixer != 0) return mmBadDeviceId;
    if ((Flags & QueryMask) != mixerGetLineInfoByComponentType) return mmNotSupported;
    if (Line.ComponentType != mixerLineDstSpeakers) return mixerrInvalLine;
    const uint32_t Channels = FServices->FSound.ChannelCount();
    if (Channels == 0) return mmBadDeviceId;
    Line.LineID = SpeakersLineId;
    Line.Channels = Channels;
    return mmNoError;
}

uint32_t TLinuxPlatform::MixerGetLineControls(uint32_t Mixer, TMixerLineControls& Controls, uint32_t Flags) {
    if (Mixer != 0) return mmBadDeviceId;
    if ((Flags & QueryMask) != mixerGetLineControlsOneByType) return mmNotSupported;
    if (Controls.LineID != SpeakersLineId) return mixerrInvalLine;
    if (Controls.ControlType != mixerControlTypeVolume) return mixerrInvalControl;
    if (!Controls.Control || Controls.Controls == 0) return mmInvalParam;
    if (!FServices->FSound.Ready()) return mmBadDeviceId;
    TMixerControl& Control = *Controls.Control;
    Control.ControlID = MasterControlId;
    Control.ControlType = mixerControlTypeVolume;
    Control.Minimum = 0;
    Control.Maximum = 65535;
    return mmNoError;
}

uint32_t TLinuxPlatform::MixerSetControlDetails(uint32_t Mixer, const TMixerControlDetails& Details,
                                                uint32_t Flags) {
    if (Mixer != 0) return mmBadDeviceId;
    if ((Flags & QueryMask) != mixerSetControlDetailsValue) return mmNotSupported;
    if (Details.ControlID != MasterControlId) return mixerrInvalControl;
    if (Details.Channels != 1 || Details.MultipleItems != 0 || Details.Value > 65535) return mmInvalParam;
    return FServices->FSound.SetMaster(Details.Value);
}

bool TLinuxPlatform::PlayResourceSound(const std::string& Name, uint32_t Flags) {
    const std::string Wave = EmbeddedSound(Lower(Name));
    if (Wave.empty()) return false;
    return FServices->FSound.Play(Wave, (Flags & sndAsync) == 0);
}

// ---- Keys and the session -------------------------------------------------------------

bool TLinuxPlatform::HoldKeyCombination(int Number, const TKeyCombination& Combination) {
    return FServices->FHotkeys && FServices->FHotkeys->Register(Number, Combination);
}

void TLinuxPlatform::FreeKeyCombination(int Number) {
    if (FServices->FHotkeys) FServices->FHotkeys->Unregister(Number);
}

bool TLinuxPlatform::EndSession(TSessionEnd How) {
    return FServices->FSession.EndSession(How);
}

void TLinuxPlatform::MoveCdDoor(TCdDoor Door) {
    FServices->FCd.Move(Door);
}

void TLinuxPlatform::PressKey(TKey Key) {
    if (FServices->FInput) FServices->FInput->Key(Key);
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
