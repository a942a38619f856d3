/*
 * Asks system services over D-Bus, waiting for each reply, to end the session or to set the clock,
 * with the clock function given to the constructor as the fallback for the latter.
 */
#include "platform/linux/session_actions.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

namespace {

const QString LoginService = QStringLiteral("org.freedesktop.login1");
const QString TimeService = QStringLiteral("org.freedesktop.timedate1");
// Long enough for the user to answer the password dialog.
constexpr int InteractiveTimeoutMs = 120000;

} // namespace

TSessionActions::TSessionActions(QDBusConnection SystemBus, TSetClock SetClock)
    : FBus(SystemBus), FSetClock(std::move(SetClock)) {}

bool TSessionActions::EndSession(TSessionEnd How) {
    if (!FBus.isConnected()) return false;
    const char* Method = How == TSessionEnd::Restart ? "Reboot" : "PowerOff";
    QDBusMessage Call = QDBusMessage::createMethodCall(LoginService, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QString::fromLatin1(Method));
    Call << true; // interactive: the system may ask for the password
    const QDBusMessage Reply = FBus.call(Call, QDBus::Block, InteractiveTimeoutMs);
    // An error reply, which is also what a timeout gives, counts as a refusal.
    return Reply.type() == QDBusMessage::ReplyMessage;
}

bool UtcOfLocalTime(const TSystemTime& Time, timespec& Utc) {
    tm Local{};
    // tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    Local.tm_year = Time.Year - 1900;
    Local.tm_mon = Time.Month - 1;
    Local.tm_mday = Time.Day;
    Local.tm_hour = Time.Hour;
    Local.tm_min = Time.Minute;
    Local.tm_sec = Time.Second;
    // -1 lets mktime decide whether daylight saving time applies on that date.
    Local.tm_isdst = -1;
    const time_t Seconds = mktime(&Local);
    if (Seconds == time_t(-1)) return false;
    Utc.tv_sec = Seconds;
    Utc.tv_nsec = long(Time.Milliseconds) * 1000000L;
    return true;
}

bool TSessionActions::SetLocalTime(const TSystemTime& Time) {
    timespec Utc{};
    if (!UtcOfLocalTime(Time, Utc)) return false;
    if (FBus.isConnected() && FBus.interface() && FBus.interface()->isServiceRegistered(TimeService)) {
        QDBusMessage Call = QDBusMessage::createMethodCall(TimeService, QStringLiteral("/org/freedesktop/timedate1"),
                                                           TimeService, QStringLiteral("SetTime"));
        // Microseconds since 1970: 1700000000 s and 250 ms give 1700000000250000.
        Call << qint64(Utc.tv_sec) * 1000000 + Utc.tv_nsec / 1000 << false << true; // absolute, interactive
        const QDBusMessage Reply = FBus.call(Call, QDBus::Block, InteractiveTimeoutMs);
        if (Reply.type() == QDBusMessage::ReplyMessage) return true;
        // A service that went away in between is as good as none.
        if (Reply.errorName() != QDBusError::errorString(QDBusError::ServiceUnknown)) return false;
    }
    // An empty clock function counts as a failure.
    return FSetClock && FSetClock(Utc) == 0;
}
