#pragma once
// When the clocks must next be ticked. While the main window shows them they
// tick every second; while it is hidden nothing needs a periodic timer, so
// one single-shot timer is armed for the next moment that matters and the
// machine is left alone until then.
#include "base/date_time.h"

#include <cstdint>
#include <optional>

// Whole seconds of a reading on one local scale (milliseconds dropped).
int64_t WholeSecond(const TSystemTime& Time);

struct TClockNeeds {
    bool Shown = false;      // the window shows the clocks: every second
    bool KeepAwake = false;  // the mouse event at second 0 of every minute
    bool Hourly = false;     // a notice or the voice at each full hour
    bool Alarm = false;      // the alarm is on ...
    int64_t AlarmSecond = 0; // ... for this second (WholeSecond scale)
};

// The second at which the clocks must next be ticked, or nothing. Seconds is
// the digital clock's last reading (display, keep-awake), Hours the analog
// clock's (hour event, alarm): a tick held back inside the hour report leaves
// the analog clock behind, and its alarm must still be caught up. Now is the
// reading at planning time. A due moment at or before Now means at once. While
// hidden, a moment beyond the next full hour is replaced by that hour, so a
// change to or from daylight saving time, which moves the local clock without
// setting it, delays nothing by an hour.
std::optional<int64_t> NextClockDue(const TClockNeeds& Needs, int64_t Seconds, int64_t Hours, int64_t Now);

// Milliseconds from Now until the start of the second Due, with a small
// margin so that the timer does not elapse before that second has begun;
// 0 when it has already begun.
int32_t MillisecondsUntil(int64_t Due, const TSystemTime& Now);
