#include "ui/controls/clock_plan.h"

#include <algorithm>

namespace {

constexpr int64_t Minute = 60;
constexpr int64_t Hour = 3600;
// Timers of some systems elapse up to a clock tick (about 16 ms) early.
constexpr int64_t TimerMarginMs = 20;

// The first multiple of Period after Second (local seconds count from a
// midnight, so these are whole minutes and hours of the local clock).
int64_t NextMultiple(int64_t Second, int64_t Period) {
    return (Second / Period + 1) * Period;
}

} // namespace

int64_t WholeSecond(const TSystemTime& Time) {
    return static_cast<int64_t>(EncodeDate(Time.Year, Time.Month, Time.Day)) * 86400 + Time.Hour * 3600 +
           Time.Minute * 60 + Time.Second;
}

std::optional<int64_t> NextClockDue(const TClockNeeds& Needs, int64_t Seconds, int64_t Hours, int64_t Now) {
    std::optional<int64_t> Due;
    auto Consider = [&Due](int64_t Moment) { Due = Due ? std::min(*Due, Moment) : Moment; };
    if (Needs.Shown) Consider(Seconds + 1);
    if (Needs.KeepAwake) Consider(NextMultiple(Seconds, Minute));
    if (Needs.Hourly) Consider(NextMultiple(Hours, Hour));
    if (Needs.Alarm && Needs.AlarmSecond > Hours) Consider(Needs.AlarmSecond);
    if (Due && !Needs.Shown) Due = std::min(*Due, NextMultiple(Now, Hour));
    return Due;
}

int32_t MillisecondsUntil(int64_t Due, const TSystemTime& Now) {
    const int64_t Ms = (Due - WholeSecond(Now)) * 1000 - Now.Milliseconds + TimerMarginMs;
    return static_cast<int32_t>(std::clamp<int64_t>(Ms, 0, INT32_MAX));
}
