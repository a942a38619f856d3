/*
 * Reads the system's real-time clock and breaks it down in the local time zone, once for a full
 * date and time and once for the zone's offset alone.
 */
#include "platform/posix/posix_clock.h"

#include <algorithm>
#include <ctime>

TSystemTime PosixLocalTime() {
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    tm Local{};
    localtime_r(&Now.tv_sec, &Local);
    TSystemTime Result;
    Result.Year = static_cast<uint16_t>(Local.tm_year + 1900);
    Result.Month = static_cast<uint16_t>(Local.tm_mon + 1);
    Result.DayOfWeek = static_cast<uint16_t>(Local.tm_wday);
    Result.Day = static_cast<uint16_t>(Local.tm_mday);
    Result.Hour = static_cast<uint16_t>(Local.tm_hour);
    Result.Minute = static_cast<uint16_t>(Local.tm_min);
    // tm_sec can be 60, so 23:59:60 comes out as 23:59:59.
    Result.Second = static_cast<uint16_t>(std::min(Local.tm_sec, 59));
    Result.Milliseconds = static_cast<uint16_t>(Now.tv_nsec / 1000000);
    return Result;
}

int32_t PosixZoneOffsetMinutes() {
    const time_t Now = time(nullptr);
    tm Local{};
    localtime_r(&Now, &Local);
    // tm_gmtoff counts seconds east of UTC: 19800 gives 330, -12600 gives -210.
    return static_cast<int32_t>(Local.tm_gmtoff / 60);
}
