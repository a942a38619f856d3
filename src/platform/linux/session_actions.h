#pragma once
// TSessionActions: ending the session and setting the clock through the
// system's services on the system bus: systemd-logind powers off or restarts
// (running programs are asked to end, as the system ends them), and
// systemd-timedated sets the clock (the desktop asks for the password where
// the user needs one). Without timedated the clock is set directly where the
// process may.
#include "base/date_time.h"
#include "ports/session_port.h"

#include <QDBusConnection>

#include <ctime>
#include <functional>

class TSessionActions {
public:
    // Sets the system clock (clock_settime(CLOCK_REALTIME) normally); 0 on
    // success. Tests give a fake: the machine's clock is never touched there.
    using TSetClock = std::function<int(const timespec& Utc)>;

    TSessionActions(QDBusConnection SystemBus, TSetClock SetClock);

    // Restart restarts; PowerOff and ShutDown power off (there is no halt
    // without power-off on a desktop). True when logind accepted the
    // request; a refusal or a missing logind is false.
    bool EndSession(TSessionEnd How);
    // Sets the clock to a local time (DST as the C library sees it on that
    // date). False when refused.
    bool SetLocalTime(const TSystemTime& Time);

private:
    QDBusConnection FBus;
    TSetClock FSetClock;
};

// The local time as a point in UTC; false for a time that does not exist.
bool UtcOfLocalTime(const TSystemTime& Time, timespec& Utc);
