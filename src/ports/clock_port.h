#pragma once
// The clock: the local time, the time zone and the one clock timer.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.
#include "base/date_time.h"

#include <cstdint>
#include <string>

class TClockPort {
public:
    virtual ~TClockPort() = default;

    // The local date and time now, to the millisecond.
    virtual TSystemTime LocalTime() = 0;
    // Local time minus UTC in minutes, daylight saving included (480 for
    // UTC+8); 0 when the system does not know its zone.
    virtual int32_t ZoneOffsetMinutes() = 0;

    // Arms the one clock timer to elapse once, DelayMs (>= 0) milliseconds
    // from now, replacing any armed before. When it elapses the shell reports
    // TProgramEvents::ClockTimerElapsed. The shell also reports
    // TProgramEvents::ClockChanged when the system clock or time zone is
    // changed and when the machine resumes from sleep: a delay counted before
    // then no longer ends at the moment meant.
    virtual void ArmClockTimer(int32_t DelayMs) = 0;
    // Disarms it; harmless when it is not armed.
    virtual void DisarmClockTimer() = 0;

    // The decimal separator the user's locale writes numbers with (the time
    // check's offset is shown with it). "." by default.
    virtual std::string DecimalSeparator() { return "."; }
};
