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

void TVrAnalogClock::DoTick(const TSystemTime& Previous, const TSystemTime& Now) {
    // The alarm is judged on this tick's reading before the hour event runs.
    const TSystemTime Alarm = DecodeDateTime(FAlarmDateTime);
    const bool AlarmDue = FEnableAlarm && Alarm.Year == Now.Year && Alarm.Month == Now.Month &&
                          Alarm.Day == Now.Day && Alarm.Hour == Now.Hour && Alarm.Minute == Now.Minute &&
                          Alarm.Second == Now.Second;
    // Two ticks may fall into the same second; the alarm second counts once.
    const bool SameSecond = Previous.Year == Now.Year && Previous.Month == Now.Month &&
                            Previous.Day == Now.Day && Previous.Hour == Now.Hour &&
                            Previous.Minute == Now.Minute && Previous.Second == Now.Second;
    if (Now.Hour != Previous.Hour && OnHoursChanged) OnHoursChanged(this, Now.Hour);
    if (AlarmDue && !SameSecond && OnAlarm) OnAlarm(this);
}

void TVrClockSys::DoTick(const TSystemTime& Previous, const TSystemTime& Now) {
    if (Now.Second != Previous.Second && OnSecondsChanged) OnSecondsChanged(this, Now.Second);
}
