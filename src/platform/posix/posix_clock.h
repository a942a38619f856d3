#pragma once
// The clock's readings over POSIX calls, shared by the Linux program and
// tembrel-tool (each has its own timer, or none).
#include "base/date_time.h"

#include <cstdint>

// The local time now, to the millisecond; a leap second reads as the last
// second of its minute.
TSystemTime PosixLocalTime();
// Local time minus UTC in minutes, daylight saving included, as the zone
// stands now.
int32_t PosixZoneOffsetMinutes();
