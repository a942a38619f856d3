/*
 * Copies the eight fields across by name in both directions, with no time zone conversion and no
 * range check, so a local time stays local.
 */
#pragma once
// The system's broken-down time and ours carry the same fields.
#include "base/date_time.h"

#include <windows.h>

inline TSystemTime FromSystemTime(const SYSTEMTIME& Time) {
    TSystemTime Result;
    Result.Year = Time.wYear;
    Result.Month = Time.wMonth;
    // The weekday is copied, not worked out from the date, so the caller answers for the two
    // agreeing.
    Result.DayOfWeek = Time.wDayOfWeek;
    Result.Day = Time.wDay;
    Result.Hour = Time.wHour;
    Result.Minute = Time.wMinute;
    Result.Second = Time.wSecond;
    Result.Milliseconds = Time.wMilliseconds;
    return Result;
}

inline SYSTEMTIME ToSystemTime(const TSystemTime& Time) {
    SYSTEMTIME Result{};
    Result.wYear = Time.Year;
    Result.wMonth = Time.Month;
    Result.wDayOfWeek = Time.DayOfWeek;
    Result.wDay = Time.Day;
    Result.wHour = Time.Hour;
    Result.wMinute = Time.Minute;
    Result.wSecond = Time.Second;
    Result.wMilliseconds = Time.Milliseconds;
    return Result;
}
