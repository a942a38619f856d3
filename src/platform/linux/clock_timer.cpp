#include "platform/linux/clock_timer.h"

#include <QDBusConnection>
#include <QSocketNotifier>

#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

TClockTimer::TClockTimer(std::function<void()> Elapsed, std::function<void()> Changed)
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
}

TClockTimer::~TClockTimer() {
    FNotifier.reset();
    if (FFd >= 0) close(FFd);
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

void TClockTimer::PrepareForSleep(bool Starting) {
    if (!Starting) FChanged();
}
