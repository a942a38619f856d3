#include "ui/controls/vr_clocks.h"

#include "ui/controls/clock_plan.h"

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

void TVrAnalogClock::DoTick(const TSystemTime& Previous, const TSystemTime& Now) {
    // The alarm is judged on this tick's reading before the hour event runs.
    const int64_t Alarm = WholeSecond(DecodeDateTime(FAlarmDateTime));
    const int64_t Before = WholeSecond(Previous);
    const int64_t Current = WholeSecond(Now);
    // Two ticks may fall into the same second: the alarm second counts once.
    const bool AtAlarm = Current == Alarm && Before != Alarm;
    // The first tick after the alarm second catches it up when it comes at
    // most AlarmCatchUpSeconds late: held back by the hour report playing
    // inside the previous tick, by a busy GUI thread, or by a timer armed
    // for that second elapsing a little late. Later than that, the machine
    // slept or the clock was set forward past it: it stays passed, as one set
    // to a past time does.
    const bool Late = Before < Alarm && Alarm < Current && Current - Alarm <= AlarmCatchUpSeconds;
    const bool AlarmDue = FEnableAlarm && (AtAlarm || Late);
    if (Now.Hour != Previous.Hour && OnHoursChanged) OnHoursChanged(this, Now.Hour);
    if (AlarmDue && OnAlarm) OnAlarm(this);
}

void TVrClockSys::DoTick(const TSystemTime& Previous, const TSystemTime& Now) {
    // Ticks may be a minute apart while nobody looks: a new second is any
    // other second, also one with the same number.
    if (WholeSecond(Now) != WholeSecond(Previous) && OnSecondsChanged) OnSecondsChanged(this, Now.Second);
}
