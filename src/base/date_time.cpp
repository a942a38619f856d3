/*
 * Converts between day-count values, calendar parts and text. Encoding counts days from year 1 and
 * shifts them to the 1899 epoch; DecodeDateTime undoes this and is the single place where a value
 * is rounded to milliseconds. The splitting and formatting functions go through it, so they agree
 * on which day and second a value belongs to.
 */
#include "base/date_time.h"

#include "base/errors.h"
#include "base/text.h"

#include <cmath>

bool IsLeapYear(int Year) {
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// Month must be 1 to 12, because Month - 1 indexes the table directly.
int DaysInMonth(int Year, int Month) {
    static const int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (Month == 2 && IsLeapYear(Year)) ? 29 : Days[Month - 1];
}

// Days from 0001-01-01 to the given date, counting 0001-01-01 as day 1.
static long DaysFromCivil(int Year, int Month, int Day) {
    long Days = Day;
    for (int M = 1; M < Month; ++M)
        Days += DaysInMonth(Year, M);
    // Counts the full years before this one, with their leap days. For 1900-01-01, Y is 1899:
    // 693135 + 474 - 18 + 4 + 1 = 693596, and less the epoch offset that is day 2.
    const long Y = Year - 1;
    return Days + Y * 365 + Y / 4 - Y / 100 + Y / 400;
}

static const long DelphiEpochOffset = 693594; // days from 0001-01-01 to 1899-12-30

TDateTime EncodeDate(int Year, int Month, int Day) {
    return static_cast<double>(DaysFromCivil(Year, Month, Day) - DelphiEpochOffset);
}

// The 60.0 makes the whole sum floating point; 12:00 gives 43200000 / 86400000 = 0.5. Ranges are
// not checked here.
TDateTime EncodeTime(int Hour, int Minute, int Second, int MSec) {
    return (((Hour * 60.0 + Minute) * 60.0 + Second) * 1000.0 + MSec) / MSecsPerDay;
}

TSystemTime DecodeDateTime(TDateTime Value) {
    // Whole milliseconds from the epoch; the time of day of a negative value
    // still counts forward from its midnight.
    const auto Total = static_cast<long long>(std::llround(Value * MSecsPerDay));
    long long DayNumber = Total / 86400000LL;
    long long MSecOfDay = Total % 86400000LL;
    // Division truncates towards zero, so a negative remainder borrows a day: -0.25 becomes day -1
    // with 64800000 ms, which is 1899-12-29 18:00.
    if (MSecOfDay < 0) {
        MSecOfDay += 86400000LL;
        --DayNumber;
    }
    TSystemTime Result;
    long Days = static_cast<long>(DayNumber) + DelphiEpochOffset;   // day 1 is 0001-01-01
    Result.DayOfWeek = static_cast<uint16_t>(((Days % 7) + 7) % 7); // 0001-01-01 was a Monday
    // Zero-based from here on, so that the divisions below count completed blocks of years.
    long D = Days - 1;
    int Year = 1;
    const long Per400 = 146097, Per100 = 36524, Per4 = 1461;
    Year += static_cast<int>(D / Per400) * 400;
    D %= Per400;
    long Centuries = D / Per100;
    // The last day of a 400-year block gives 146096 / 36524 = 4, though it still belongs to the
    // fourth century. Without the cap, 2000-12-31 would land in the next year.
    if (Centuries == 4) Centuries = 3;
    Year += static_cast<int>(Centuries) * 100;
    D -= Centuries * Per100;
    Year += static_cast<int>(D / Per4) * 4;
    D %= Per4;
    long Years = D / 365;
    // The same cap for the last day of a leap year, where D is 1460 and 1460 / 365 is 4.
    if (Years == 4) Years = 3;
    Year += static_cast<int>(Years);
    D -= Years * 365;
    int Month = 1;
    // D is now the zero-based day of the year, so the walk ends by December at the latest.
    while (D >= DaysInMonth(Year, Month)) {
        D -= DaysInMonth(Year, Month);
        ++Month;
    }
    Result.Year = static_cast<uint16_t>(Year);
    Result.Month = static_cast<uint16_t>(Month);
    Result.Day = static_cast<uint16_t>(D + 1);
    Result.Hour = static_cast<uint16_t>(MSecOfDay / 3600000);
    Result.Minute = static_cast<uint16_t>(MSecOfDay / 60000 % 60);
    Result.Second = static_cast<uint16_t>(MSecOfDay / 1000 % 60);
    Result.Milliseconds = static_cast<uint16_t>(MSecOfDay % 1000);
    return Result;
}

TDateTime SystemTimeToDateTime(const TSystemTime& Time) {
    return EncodeDate(Time.Year, Time.Month, Time.Day) +
           EncodeTime(Time.Hour, Time.Minute, Time.Second, Time.Milliseconds);
}

// Decoding instead of cutting off the fraction means that a value less than half a millisecond
// before midnight counts as the next day, just as it is displayed.
TDateTime DateOf(TDateTime Value) {
    const TSystemTime Parts = DecodeDateTime(Value);
    return EncodeDate(Parts.Year, Parts.Month, Parts.Day);
}

TDateTime TimeOf(TDateTime Value) {
    const TSystemTime Parts = DecodeDateTime(Value);
    return EncodeTime(Parts.Hour, Parts.Minute, Parts.Second, Parts.Milliseconds);
}

std::string FormatTimeHhMmSs(TDateTime Value) {
    const TSystemTime T = DecodeDateTime(Value);
    return Format("%02u:%02u:%02u", T.Hour, T.Minute, T.Second);
}

std::string FormatDateTimeIso(TDateTime Value) {
    const TSystemTime T = DecodeDateTime(Value);
    return Format("%04u-%02u-%02u %02u:%02u:%02u.%03u", T.Year, T.Month, T.Day, T.Hour, T.Minute, T.Second,
                  T.Milliseconds);
}

TDateTime StrToTime(const std::string& Text) {
    const std::string Trimmed = Trim(Text);
    int Fields[3] = {0, 0, 0};
    int Count = 0;
    std::size_t Pos = 0;
    bool Valid = !Trimmed.empty();
    // The bound includes the end of the text so that a trailing colon, as in "7:05:", starts one
    // more field, which then fails for having no digits.
    while (Valid && Pos <= Trimmed.size()) {
        int Digits = 0;
        int Value = 0;
        while (Pos < Trimmed.size() && Trimmed[Pos] >= '0' && Trimmed[Pos] <= '9' && Digits < 3) {
            Value = Value * 10 + (Trimmed[Pos] - '0');
            ++Pos;
            ++Digits;
        }
        if (Digits == 0 || Digits > 2 || Count == 3) {
            Valid = false;
            break;
        }
        Fields[Count++] = Value;
        if (Pos == Trimmed.size()) break;
        if (Trimmed[Pos] != ':') Valid = false;
        ++Pos;
    }
    // Hours and minutes are required and seconds stay 0 when left out: "7:05" fills the fields
    // with 7, 5, 0.
    Valid = Valid && Count >= 2 && Fields[0] <= 23 && Fields[1] <= 59 && Fields[2] <= 59;
    if (!Valid) throw EConvertError(Format("'%s' is not a valid time", Text.c_str()));
    return EncodeTime(Fields[0], Fields[1], Fields[2], 0);
}
