#pragma once
// Clock models. The shell ticks them from one timer of the GUI thread, every
// second while they are on screen and at the moments that matter otherwise
// (see clock_plan.h); every event runs on that thread, inside the tick.
#include "base/date_time.h"
#include "ui/controls/control.h"

#include <cstdint>

using THoursChangeEvent = std::function<void(TObject* Sender, uint16_t Hours)>;
using TSecondsChangeEvent = std::function<void(TObject* Sender, uint16_t Seconds)>;

class TVrClockBase : public TControl {
public:
    using TControl::TControl;
    // The first reading, taken at creation: no event.
    void Start(const TSystemTime& Now);
    // One tick with the local time read for it. A tick that arrives while an
    // event of the previous one is still running (the handler processes
    // messages) is dropped, as a clock that waits for its handler would do.
    void Tick(const TSystemTime& Now);
    const TSystemTime& Time() const { return FTime; }
    bool Active = true;

protected:
    virtual void DoTick(const TSystemTime& Previous, const TSystemTime& Now) = 0;

private:
    TSystemTime FTime;
    bool FStarted = false;
    bool FTicking = false;
};

// Analog clock with an hour event and an alarm. The alarm fires on the tick
// whose reading is the alarm second (date included), and also on the first
// tick after it when that comes at most AlarmCatchUpSeconds late.
constexpr int AlarmCatchUpSeconds = 60;

class TVrAnalogClock : public TVrClockBase {
public:
    using TVrClockBase::TVrClockBase;
    bool EnableAlarm() const { return FEnableAlarm; }
    void SetEnableAlarm(bool Value);
    TDateTime AlarmDateTime() const { return FAlarmDateTime; }
    void SetAlarmDateTime(TDateTime Value);
    THoursChangeEvent OnHoursChanged;
    TNotifyEvent OnAlarm;

    TColor HandsColor = clBlack;
    TColor SecondHandColor = clMaroon;
    TColor TickColor = 0xD69F30;
    TColor TickOutline = clTeal;
    bool ShowSecond = true;
    bool ShowHourMarks = true;

protected:
    void DoTick(const TSystemTime& Previous, const TSystemTime& Now) override;

private:
    bool FEnableAlarm = false;
    TDateTime FAlarmDateTime = 0;
};

// Digital clock of hours and minutes with a seconds event.
class TVrClockSys : public TVrClockBase {
public:
    using TVrClockBase::TVrClockBase;
    TSecondsChangeEvent OnSecondsChanged;
    int DigitWidth = 11;
    int DigitHeight = 20;
    int Spacing = 4;
    TColor LitColor = clLime;
    TColor DarkColor = clGreen;

protected:
    void DoTick(const TSystemTime& Previous, const TSystemTime& Now) override;
};
