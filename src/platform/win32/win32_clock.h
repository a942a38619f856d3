#pragma once
// The clock's readings over Win32, shared by the Windows program and the
// Windows build of tembrel-tool (the program has a timer, the tool none).
#include "base/date_time.h"

#include <cstdint>
#include <string>

// The local time now, to the millisecond.
TSystemTime Win32LocalTime();
// Local time minus UTC in minutes, daylight saving included; 0 when the
// system cannot tell its zone.
int32_t Win32ZoneOffsetMinutes();
// The decimal separator of the user's locale; "." when it cannot be read.
std::string Win32DecimalSeparator();
