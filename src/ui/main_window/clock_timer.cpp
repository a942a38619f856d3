// The clocks' one timer: every second while the window shows them, otherwise
// only at the moments that matter, so that a hidden Tembrel leaves the
// machine asleep between them.
#include "ui/controls/clock_plan.h"
#include "ui/main_window/uwavvolume.h"

void TForm1::TickAndPlan() {
    if (FClockTicking) {
        // The hour report is playing inside the outer tick and lets messages
        // through: the digital clock goes on, the analog clock waits.
        ClockTick();
        PlanClockTimer();
        return;
    }
    struct TTicking {
        TForm1& Form;
        explicit TTicking(TForm1& F) : Form(F) { Form.FClockTicking = true; }
        ~TTicking() {
            Form.FClockTicking = false;
            Form.PlanClockTimer();
        }
    } Ticking(*this);
    ClockTick();
}

void TForm1::PlanClockTimer() {
    const TSystemTime Time = FClock.LocalTime();
    TClockNeeds Needs;
    Needs.Shown = Visible();
    Needs.KeepAwake = NudgesIdleTime();
    // While the analog clock's tick runs it takes no other; its end plans
    // afresh.
    if (!FClockTicking) {
        Needs.Hourly = FlatCheckBoxPop.Checked() || FlatCheckBoxBao.Checked();
        Needs.Alarm = VrAnalogClock1.EnableAlarm();
        Needs.AlarmSecond = WholeSecond(DecodeDateTime(VrAnalogClock1.AlarmDateTime()));
    }
    const auto Due = NextClockDue(Needs, WholeSecond(VrClockSys.Time()), WholeSecond(VrAnalogClock1.Time()),
                                  WholeSecond(Time));
    if (Due)
        FClock.ArmClockTimer(MillisecondsUntil(*Due, Time));
    else
        FClock.DisarmClockTimer();
}
