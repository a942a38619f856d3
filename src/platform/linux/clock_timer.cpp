#include "platform/linux/clock_timer.h"

#include <QDBusConnection>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

TClockTimer::TClockTimer(std::function<void()> Elapsed, std::function<void()> Changed,
                         const std::string& ZoneFile)
    : FElapsed(std::move(Elapsed)), FChanged(std::move(Changed)) {
    FFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (FFd >= 0) {
        FNotifier = std::make_unique<QSocketNotifier>(FFd, QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Readable(); });
    }
    // Without a system bus (or logind) a resume goes unnoticed until the
    // next armed moment, which the wall clock still keeps.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(PrepareForSleep(bool)));

    const std::size_t Slash = ZoneFile.rfind('/');
    FZoneName = ZoneFile.substr(Slash + 1);
    const std::string Folder = Slash == 0 ? "/" : ZoneFile.substr(0, Slash);
    FZoneFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FZoneFd >= 0 && Slash != std::string::npos &&
        inotify_add_watch(FZoneFd, Folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) >= 0) {
        FZoneNotifier = std::make_unique<QSocketNotifier>(FZoneFd, QSocketNotifier::Read);
        QObject::connect(FZoneNotifier.get(), &QSocketNotifier::activated, [this] { ZoneReadable(); });
    }
}

TClockTimer::~TClockTimer() {
    FNotifier.reset();
    FZoneNotifier.reset();
    if (FFd >= 0) close(FFd);
    if (FZoneFd >= 0) close(FZoneFd);
}

void TClockTimer::Arm(int32_t DelayMs) {
    if (FFd < 0) return;
    itimerspec Due{};
    if (DelayMs >= 0) {
        // An absolute moment on the wall clock: the kernel cancels it when the
        // clock is set, where a relative delay would just run on.
        timespec Now{};
        clock_gettime(CLOCK_REALTIME, &Now);
        const long long Nanos = Now.tv_nsec + (DelayMs % 1000) * 1000000LL;
        Due.it_value.tv_sec = Now.tv_sec + DelayMs / 1000 + Nanos / 1000000000;
        Due.it_value.tv_nsec = Nanos % 1000000000;
    }
    timerfd_settime(FFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &Due, nullptr);
}

void TClockTimer::Readable() {
    uint64_t Expirations = 0;
    const ssize_t Read = read(FFd, &Expirations, sizeof Expirations);
    if (Read == static_cast<ssize_t>(sizeof Expirations)) {
        FElapsed();
    } else if (Read < 0 && errno == ECANCELED) {
        // Disarmed until the next plan arms it again.
        Arm(-1);
        FChanged();
    }
}

void TClockTimer::ZoneReadable() {
    alignas(inotify_event) char Buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool ZoneChanged = false;
    for (;;) {
        const ssize_t Read = read(FZoneFd, Buffer, sizeof Buffer);
        if (Read <= 0) break;
        for (ssize_t At = 0; At < Read;) {
            const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
            if (Event->len > 0 && FZoneName == Event->name) ZoneChanged = true;
            At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
        }
    }
    if (!ZoneChanged) return;
    // The C library reads the zone once and keeps it for the local times
    // asked for later: make it read the new one before anyone asks.
    tzset();
    FChanged();
}

void TClockTimer::PrepareForSleep(bool Starting) {
    if (!Starting) FChanged();
}
