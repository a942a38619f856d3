#pragma once
// Local date-time values: days since 1899-12-30 00:00 local time, the fraction
// being the time of day (0.5 is noon). 1900-01-01 is day 2.
#include <cstdint>
#include <string>

using TDateTime = double;

// A broken-down local time as the system clock reports and takes it.
struct TSystemTime {
    uint16_t Year = 1899;
    uint16_t Month = 12;
    uint16_t DayOfWeek = 6; // 0 Sunday .. 6 Saturday
    uint16_t Day = 30;
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Milliseconds = 0;
};

constexpr double MSecsPerDay = 86400000.0;

bool IsLeapYear(int Year);
int DaysInMonth(int Year, int Month);

// Day number of a calendar date (proleptic Gregorian, years 1 to 9999).
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Minute, int Second, int MSec);

// Splits a value into its parts. Milliseconds are rounded to the nearest one,
// so values built from whole milliseconds come back exactly.
TSystemTime DecodeDateTime(TDateTime Value);

TDateTime SystemTimeToDateTime(const TSystemTime& Time);
inline TSystemTime DateTimeToSystemTime(TDateTime Value) {
    return DecodeDateTime(Value);
}

// The date part (midnight of that day) and the time-of-day part.
TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);

// "hh:mm:ss", hours 00 to 23.
std::string FormatTimeHhMmSs(TDateTime Value);
// "yyyy-mm-dd hh:mm:ss.zzz".
std::string FormatDateTimeIso(TDateTime Value);

// Reads a time of day "h:mm" or "h:mm:ss" (one or two digits a field, blanks
// around it allowed, hours 0 to 23). Throws EConvertError with
// "'%s' is not a valid time" otherwise.
TDateTime StrToTime(const std::string& Text);
