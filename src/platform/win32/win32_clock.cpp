/*
 * Reads the local time, zone offset and decimal separator straight from the system at each call,
 * keeping nothing between calls.
 */
#include "platform/win32/win32_clock.h"

#include "platform/win32/system_time.h"
#include "platform/win32/win32_text.h"

#include <windows.h>

TSystemTime Win32LocalTime() {
    SYSTEMTIME Now;
    GetLocalTime(&Now);
    return FromSystemTime(Now);
}

int32_t Win32ZoneOffsetMinutes() {
    TIME_ZONE_INFORMATION Zone{};
    const DWORD State = GetTimeZoneInformation(&Zone);
    // The zone's fields mean nothing when the call failed.
    if (State == TIME_ZONE_ID_INVALID) return 0;
    // In a zone one hour ahead of UTC, in summer, Bias is -60 and DaylightBias -60; the sum of
    // -120 is returned as 120.
    LONG Bias = Zone.Bias;
    if (State == TIME_ZONE_ID_DAYLIGHT)
        Bias += Zone.DaylightBias;
    else if (State == TIME_ZONE_ID_STANDARD)
        Bias += Zone.StandardBias;
    // The system counts UTC minus local time.
    return static_cast<int32_t>(-Bias);
}

std::string Win32DecimalSeparator() {
    wchar_t Buffer[8] = {};
    // The count includes the closing null, so 1 means an empty separator.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Buffer, 8) <= 1) return ".";
    return WideToUtf8(Buffer);
}
