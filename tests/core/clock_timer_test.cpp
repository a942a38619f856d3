// The clocks' one timer on a fake clock: when it is armed for each choice of
// options, and what the hourly report, the alarm and the keep-awake event do
// when only that timer drives them.
#include "time_form_fixture.h"

#include "base/errors.h"
#include "ui/controls/clock_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

TDateTime Moment(const std::string& Text) {
    int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0, Ms = 0;
    if (std::sscanf(Text.c_str(), "%d-%d-%d %d:%d:%d.%d", &Y, &Mo, &D, &H, &Mi, &S, &Ms) < 6)
        throw EError(Text);
    return EncodeDate(Y, Mo, D) + EncodeTime(H, Mi, S, Ms);
}

int64_t Second(const std::string& Text) {
    return WholeSecond(DecodeDateTime(Moment(Text)));
}

// A shell around the main window on the fake clock: it lets time pass and
// delivers the armed timer at its moment, writing down when it woke.
struct TClockShell {
    TTimeForm T;
    std::vector<std::string> Wakeups; // "hh:mm:ss.zzz"

    // Armed delay, or -1; a delivered timer is consumed.
    int32_t Armed() const { return FDelivered == T.P.ClockTimers.size() ? -1 : T.P.ClockTimers.back(); }

    explicit TClockShell(const std::string& Start) {
        SetClock(Start);
        T.F.ClockTick(); // the clocks' first reading on this day
        for (TFlatCheckBox* Box : {&T.F.FlatCheckBoxScreen, &T.F.FlatCheckBoxPop, &T.F.FlatCheckBoxBao})
            Box->SetChecked(false);
        T.F.FlatRadioButton3.SetChecked(true);
        T.F.FlatComboBoxHint.SetText("早上好");
    }
    void SetClock(const std::string& Text) { T.P.Time = DecodeDateTime(Moment(Text)); }
    void ArmAlarm(const std::string& When) {
        T.F.FlatCheckBoxAlarm.SetChecked(true);
        T.F.DateTimePicker1.SetDate(DateOf(Moment(When)));
        T.F.DateTimePicker1.UserSetTime(Moment(When));
    }
    // The window is hidden (as at start) and the timer planned; the log is
    // cleared.
    void Start() {
        T.F.PlanClockTimer();
        T.P.ClearLog();
    }
    // Delivers a due timer, if any; true when one was delivered.
    bool DeliverDue(TDateTime Until) {
        if (Armed() < 0) return false;
        const TDateTime At = SystemTimeToDateTime(T.P.Time) + Armed() / MSecsPerDay;
        if (At > Until) return false;
        T.P.Time = DecodeDateTime(At);
        FDelivered = T.P.ClockTimers.size();
        Wakeups.push_back(FormatDateTimeIso(At).substr(11));
        T.F.TickAndPlan();
        return true;
    }
    void RunUntil(const std::string& End) {
        while (DeliverDue(Moment(End))) {
        }
        SetClock(End);
    }
    std::vector<std::string> Notices() const { return T.Lines({"Notice"}); }

private:
    std::size_t FDelivered = 0;
};

} // namespace

TEST(ClockPlan, NextDueMomentForEachChoiceOfOptions) {
    const int64_t Now = Second("2026-12-15 06:10:20");
    const struct {
        const char* Name;
        TClockNeeds Needs;
        std::optional<int64_t> Due;
    } Cases[] = {
        {"hidden, every option off", {}, std::nullopt},
        {"shown", {true, false, false, false, 0}, Second("2026-12-15 06:10:21")},
        {"keep-awake", {false, true, false, false, 0}, Second("2026-12-15 06:11:00")},
        {"hourly", {false, false, true, false, 0}, Second("2026-12-15 07:00:00")},
        {"alarm", {false, false, false, true, Second("2026-12-15 06:30:00")}, Second("2026-12-15 06:30:00")},
        {"alarm passed", {false, false, false, true, Second("2026-12-15 06:00:00")}, std::nullopt},
        {"alarm at the reading", {false, false, false, true, Now}, std::nullopt},
        {"alarm off", {false, false, false, false, Second("2026-12-15 06:30:00")}, std::nullopt},
        {"alarm beyond the next hour",
         {false, false, false, true, Second("2026-12-15 09:30:00")},
         Second("2026-12-15 07:00:00")},
        {"alarm on the next day",
         {false, false, false, true, Second("2026-12-16 06:00:00")},
         Second("2026-12-15 07:00:00")},
        {"all hidden options, alarm first",
         {false, true, true, true, Second("2026-12-15 06:10:45")},
         Second("2026-12-15 06:10:45")},
        {"all hidden options, minute first",
         {false, true, true, true, Second("2026-12-15 06:40:00")},
         Second("2026-12-15 06:11:00")},
        {"shown wins over everything",
         {true, true, true, true, Second("2026-12-15 06:10:21")},
         Second("2026-12-15 06:10:21")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(NextClockDue(Case.Needs, Now, Now, Now), Case.Due) << Case.Name;

    // The analog clock held back at 06:00:00 by the hour report: the hour
    // has been reported, the alarm at 06:00:05 is still to be caught up, at
    // once.
    const int64_t HourTick = Second("2026-12-15 06:00:00");
    const int64_t Later = Second("2026-12-15 06:00:10");
    EXPECT_EQ(NextClockDue({false, false, true, true, Second("2026-12-15 06:00:05")}, Later, HourTick, Later),
              Second("2026-12-15 06:00:05"));
    EXPECT_EQ(NextClockDue({false, false, true, false, 0}, Later, HourTick, Later),
              Second("2026-12-15 07:00:00"));
}

TEST(ClockPlan, DelayEndsJustAfterTheSecondHasBegun) {
    const struct {
        const char* Now;
        const char* Due;
        int32_t Ms;
    } Cases[] = {
        {"2026-12-15 06:10:20.300", "2026-12-15 06:10:21", 720},
        {"2026-12-15 06:10:20.000", "2026-12-15 07:00:00", 2980020},
        {"2026-12-15 06:10:20.999", "2026-12-15 06:10:20", 0},
        {"2026-12-15 06:10:20.500", "2026-12-15 06:00:05", 0},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(MillisecondsUntil(Second(Case.Due), DecodeDateTime(Moment(Case.Now))), Case.Ms) << Case.Now;
}

TEST(ClockTimer, HiddenWithEveryOptionOffArmsNothingAndShowingTicksEverySecond) {
    TClockShell S("2026-12-15 06:10:20.250");
    S.Start();
    EXPECT_EQ(S.Armed(), -1);
    S.RunUntil("2026-12-16 12:00:00");
    EXPECT_TRUE(S.Wakeups.empty());
    EXPECT_TRUE(S.T.Log().empty());

    // Shown: a tick at once for the stale clocks, then one at each whole
    // second.
    S.T.F.Show();
    S.RunUntil("2026-12-16 12:00:03.500");
    EXPECT_EQ(S.Wakeups,
              (std::vector<std::string>{"12:00:00.000", "12:00:01.020", "12:00:02.020", "12:00:03.020"}));
    EXPECT_EQ(S.T.F.VrNum2.Value(), 3);
    S.T.F.Hide();
    EXPECT_EQ(S.Armed(), -1);
}

TEST(ClockTimer, KeepAwakeEventAtSecondZeroOfEveryMinuteWhileHidden) {
    TClockShell S("2026-12-15 06:10:20.250");
    S.T.F.FlatCheckBoxScreen.SetChecked(true);
    S.Start();
    S.RunUntil("2026-12-15 06:15:30");
    EXPECT_EQ(S.Wakeups, (std::vector<std::string>{"06:11:00.020", "06:12:00.020", "06:13:00.020",
                                                   "06:14:00.020", "06:15:00.020"}));
    EXPECT_EQ(S.T.P.Calls("NudgeIdleTime").size(), 5u);
}

TEST(ClockTimer, KeepAwakeHeldBySystemWakesNothingWhileHidden) {
    // Where holding the screen saver off keeps the machine awake, the
    // minute's nudge is not sent, and only the hourly report wakes.
    for (const bool Hourly : {false, true}) {
        TClockShell S("2026-12-15 06:10:20.250");
        S.T.P.HoldsAwake = true;
        S.T.F.FlatCheckBoxScreen.SetChecked(true);
        S.T.F.FlatCheckBoxPop.SetChecked(Hourly);
        S.Start();
        S.RunUntil("2026-12-15 08:30:00");
        const std::vector<std::string> Expected =
            Hourly ? std::vector<std::string>{"07:00:00.020", "08:00:00.020"} : std::vector<std::string>{};
        EXPECT_EQ(S.Wakeups, Expected) << Hourly;
        EXPECT_TRUE(S.T.P.Calls("NudgeIdleTime").empty()) << Hourly;
    }
}

TEST(ClockTimer, HourlyReportAndAlarmFireOnceAtTheirSecondWhileHidden) {
    TClockShell S("2026-12-15 06:10:20");
    S.T.F.FlatCheckBoxPop.SetChecked(true);
    S.ArmAlarm("2026-12-15 07:30:00");
    S.Start();
    S.RunUntil("2026-12-16 08:00:30");
    const std::vector<std::string> Notices = S.Notices();
    ASSERT_EQ(Notices.size(), 27u); // 07:00 on the 15th to 08:00 on the 16th, and the alarm
    EXPECT_EQ(Notices[0], "Notice(现在时刻:07:00:00)");
    EXPECT_EQ(Notices[1], "Notice([07:30:00] 早上好)");
    EXPECT_EQ(Notices[2], "Notice(现在时刻:08:00:00)");
    EXPECT_EQ(Notices[26], "Notice(现在时刻:08:00:00)");
    EXPECT_EQ(std::count_if(Notices.begin(), Notices.end(),
                            [](const std::string& N) { return N.find("早上好") != std::string::npos; }),
              1);
    EXPECT_EQ(S.Wakeups.size(), 27u); // nothing in between
}

TEST(ClockTimer, AlarmOnlyWakesAtEachHourAndAtItsSecond) {
    TClockShell S("2026-12-15 04:10:20");
    S.ArmAlarm("2026-12-15 06:45:10");
    S.Start();
    S.RunUntil("2026-12-15 09:00:00");
    EXPECT_EQ(S.Wakeups, (std::vector<std::string>{"05:00:00.020", "06:00:00.020", "06:45:10.020"}));
    EXPECT_EQ(S.Notices(), std::vector<std::string>{"Notice([06:45:10] 早上好)"});
}

TEST(ClockTimer, ClockChangeOrResumeReArmsAtOnce) {
    const struct {
        const char* Name;
        const char* SetTo;
        std::vector<std::string> Notices;
    } Cases[] = {
        // Without the new plan the timer armed at 07:20 would elapse at
        // 07:39:58, too late for the alarm.
        {"set forward to just before the alarm", "2026-12-15 07:29:58", {"Notice([07:30:00] 早上好)"}},
        {"set forward past the alarm", "2026-12-15 09:10:00", {"Notice(现在时刻:09:10:00)"}},
        {"resumed 30 s after the alarm", "2026-12-15 07:30:30", {"Notice([07:30:30] 早上好)"}},
        {"set back across the hour",
         "2026-12-15 06:59:50",
         {"Notice(现在时刻:06:59:50)", "Notice(现在时刻:07:00:00)", "Notice([07:30:00] 早上好)"}},
    };
    for (const auto& Case : Cases) {
        TClockShell S("2026-12-15 07:10:00");
        S.T.F.FlatCheckBoxPop.SetChecked(true);
        S.ArmAlarm("2026-12-15 07:30:00");
        S.Start();
        S.RunUntil("2026-12-15 07:20:00");
        S.SetClock(Case.SetTo);
        S.T.F.TickAndPlan();
        S.RunUntil("2026-12-15 07:40:00");
        EXPECT_EQ(S.Notices(), Case.Notices) << Case.Name;
    }
}

TEST(ClockTimer, AlarmHeldBackByTheHourlyVoiceIsCaughtUpOnce) {
    TClockShell S("2026-12-15 06:59:00");
    S.T.F.FlatCheckBoxBao.SetChecked(true);
    S.T.F.FlatCheckBoxScreen.SetChecked(true);
    S.ArmAlarm("2026-12-15 07:00:05");
    S.Start();
    // The chime and the voice take their time and let messages through,
    // among them the clock timer.
    S.T.P.OnProcessMessages = [&S] {
        S.T.P.Time = DecodeDateTime(SystemTimeToDateTime(S.T.P.Time) + 1.5 / 86400);
        S.DeliverDue(SystemTimeToDateTime(S.T.P.Time));
    };
    S.RunUntil("2026-12-15 07:02:30");
    const std::vector<std::string> Notices = S.Notices();
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_GT(Notices[0], "Notice([07:00:05] 早上好)");
    EXPECT_LT(Notices[0], "Notice([07:01:05] 早上好)");
    EXPECT_EQ(S.T.P.Calls("NudgeIdleTime").size(), 3u); // 07:00, 07:01, 07:02
}
