#include "ui/controls/vr_clocks.h"

void TVrClockBase::Start(const TSystemTime& Now) {
    FTime = Now;
    FStarted = true;
    Changed();
}

void TVrClockBase::Tick(const TSystemTime& Now) {
    if (!Active || FTicking) return;
    if (!FStarted) {
        Start(Now);
        return;
    }
    const TSystemTime Previous = FTime;
    FTime = Now;
    Changed();
    FTicking = true;
    try {
        DoTick(Previous, Now);
    } catch (...) {
        FTicking = false;
        throw;
    }
    FTicking = false;
}

void TVrAnalogClock::SetEnableAlarm(bool Value) {
    FEnableAlarm = Value;
}

void TVrAnalogClock::SetAlarmDateTime(TDateTime Value) {
    FAlarmDateTime = Value;
}

namespace {

// Whole seconds of a reading on one scale (milliseconds ignored).
long long SecondOf(const TSystemTime& Time) {
    return static_cast<long long>(EncodeDate(Time.Year, Time.Month, Time.Day)) * 86400 + Time.Hour * 3600 +
           Time.Minute * 60 + Time.Second;
}

} // namespace

void TVrAnalogClock::DoTick(const TSystemTime& Previous, const TSystemTime& Now) {
    // The alarm is judged on this tick's reading before the hour event runs.
    const long long Alarm = SecondOf(DecodeDateTime(FAlarmDateTime));
    const long long Before = SecondOf(Previous);
    const long long Current = SecondOf(Now);
    // Two ticks may fall into the same second: the alarm second counts once.
    const bool AtAlarm = Current == Alarm && Before != Alarm;
    // A tick held back (by the hour report playing inside the previous one, or
    // a busy GUI thread) must not lose the alarm second it skipped. A longer
    // gap means the machine slept or the clock was set forward: an alarm
    // passed then stays passed, as one set to a past time does.
    const bool Skipped = Before < Alarm && Alarm < Current && Current - Before <= AlarmCatchUpSeconds;
    const bool AlarmDue = FEnableAlarm && (AtAlarm || Skipped);
    if (Now.Hour != Previous.Hour && OnHoursChanged) OnHoursChanged(this, Now.Hour);
    if (AlarmDue && OnAlarm) OnAlarm(this);
}

void TVrClockSys::DoTick(const TSystemTime& Previous, const TSystemTime& Now) {
    if (Now.Second != Previous.Second && OnSecondsChanged) OnSecondsChanged(this, Now.Second);
}
