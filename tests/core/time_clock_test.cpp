// The clock models driven by a fake clock, and the hourly report and alarm
// handlers of the main window.
#include "time_form_fixture.h"

#include "base/errors.h"
#include "base/text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Turns a text such as "2026-12-15 07:30:00" into a TDateTime, which counts in days: the time of
// day is the fraction, so 12:00:00 adds 0.5. Fewer than six numbers throw EError with the text
// itself, so a mistyped case fails instead of testing a wrong moment.
TDateTime Moment(const std::string& Text) {
    int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0;
    if (std::sscanf(Text.c_str(), "%d-%d-%d %d:%d:%d", &Y, &Mo, &D, &H, &Mi, &S) != 6) throw EError(Text);
    return EncodeDate(Y, Mo, D) + EncodeTime(H, Mi, S, 0);
}

TSystemTime At(const std::string& Text) {
    return DecodeDateTime(Moment(Text));
}

// An analog clock whose events are written down as "hour 10" and "alarm".
struct TRecordedClock {
    TVrAnalogClock Clock{nullptr, "VrAnalogClock1", Bounds(0, 0, 81, 89)};
    std::vector<std::string> Events;
    // Both handlers capture this, so the object must stay where it was built: a copy would carry
    // handlers that still write to the first object's Events.
    TRecordedClock() {
        Clock.OnHoursChanged = [this](TObject*, uint16_t Hours) {
            Events.push_back("hour " + IntToStr(Hours));
        };
        Clock.OnAlarm = [this](TObject*) { Events.push_back("alarm"); };
    }
    void Arm(const std::string& When) {
        Clock.SetAlarmDateTime(Moment(When));
        Clock.SetEnableAlarm(true);
    }
    // Ticks once a second from From to To, both included.
    void TickEverySecond(const std::string& From, const std::string& To) {
        // One second is 1/86400 of a day, which a double cannot hold exactly, so the error can
        // grow with the additions. The extra half second keeps the last tick in even if T has
        // drifted slightly above the end, and still shuts out the tick one second later.
        for (TDateTime T = Moment(From); T <= Moment(To) + 0.5 / 86400; T += 1.0 / 86400)
            Clock.Tick(DecodeDateTime(T));
    }
};

} // namespace

// A tick is compared with the reading before it by the hour number alone: 09:59:59 to 10:00:00
// gives "hour 10", stepping back to 09:58:00 gives "hour 9", and 10:00:00 on the following day
// gives nothing, because 10 equals 10.
TEST(AnalogClock, ReportsEachChangeOfTheHourButNotTheFirstReading) {
    const struct {
        const char* Name;
        std::vector<const char*> Ticks;
        std::vector<std::string> Events;
    } Cases[] = {
        {"hours passing", {"2026-12-15 09:59:59", "2026-12-15 10:00:00", "2026-12-15 10:00:01"}, {"hour 10"}},
        {"midnight", {"2026-12-15 23:59:59", "2026-12-16 00:00:00"}, {"hour 0"}},
        {"clock set back across an hour and reaching it again",
         {"2026-12-15 10:00:05", "2026-12-15 09:58:00", "2026-12-15 09:59:59", "2026-12-15 10:00:00"},
         {"hour 9", "hour 10"}},
        {"a day later at the same hour", {"2026-12-15 10:00:00", "2026-12-16 10:00:00"}, {}},
        {"first reading inside a new hour", {"2026-12-15 11:00:00"}, {}},
    };
    for (const auto& Case : Cases) {
        TRecordedClock C;
        for (const char* Tick : Case.Ticks)
            C.Clock.Tick(At(Tick)); // the first tick is the first reading
        EXPECT_EQ(C.Events, Case.Events) << Case.Name;
    }
}

// What counts is how late the tick reaches the alarm moment, not the gap between ticks. 07:01:00
// for 07:00:30 is 30 s late and fires; 07:31:01 for 07:30:00 is 61 s late and does not. The step
// from 07:29:00 to 07:30:01 also spans 61 s, yet it is only 1 s late and fires. A clock's first
// reading fires nothing, even exactly on the moment.
TEST(AnalogClock, FiresTheAlarmOnceAtItsSecondOnItsDay) {
    const struct {
        const char* Name;
        const char* Alarm;
        bool Enabled;
        std::vector<const char*> Ticks;
        int Alarms;
    } Cases[] = {
        {"on time",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 07:29:59", "2026-12-15 07:30:00", "2026-12-15 07:30:01"},
         1},
        {"two ticks in the alarm second",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 07:29:59", "2026-12-15 07:30:00", "2026-12-15 07:30:00", "2026-12-15 07:30:01"},
         1},
        {"switched off", "2026-12-15 07:30:00", false, {"2026-12-15 07:29:59", "2026-12-15 07:30:00"}, 0},
        {"another day", "2026-12-14 07:30:00", true, {"2026-12-15 07:29:59", "2026-12-15 07:30:00"}, 0},
        {"clock put back across it",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 07:29:59", "2026-12-15 07:30:00", "2026-12-15 07:29:59", "2026-12-15 07:30:00"},
         2},
        {"clock put back onto it",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 08:00:00", "2026-12-15 07:30:00"},
         1},
        {"tick held back 11 s by the hour report",
         "2026-12-15 07:00:05",
         true,
         {"2026-12-15 06:59:59", "2026-12-15 07:00:00", "2026-12-15 07:00:11"},
         1},
        {"a gap of a minute still catches it",
         "2026-12-15 07:00:30",
         true,
         {"2026-12-15 07:00:00", "2026-12-15 07:01:00"},
         1},
        {"first tick a second late, after sleep",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 07:29:00", "2026-12-15 07:30:01"},
         1},
        {"machine asleep over it",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 07:29:00", "2026-12-15 07:31:01"},
         0},
        {"clock set forward past it",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 07:29:59", "2026-12-15 09:00:00"},
         0},
        {"alarm at the first reading",
         "2026-12-15 07:30:00",
         true,
         {"2026-12-15 07:30:00", "2026-12-15 07:30:01"},
         0},
    };
    for (const auto& Case : Cases) {
        TRecordedClock C;
        C.Clock.SetAlarmDateTime(Moment(Case.Alarm));
        C.Clock.SetEnableAlarm(Case.Enabled);
        for (const char* Tick : Case.Ticks)
            C.Clock.Tick(At(Tick));
        // Only alarms are counted, because some cases also cross a full hour: 06:59:59 to 07:00:00
        // records "hour 7" as well.
        EXPECT_EQ(std::count(C.Events.begin(), C.Events.end(), "alarm"), Case.Alarms) << Case.Name;
    }
}

TEST(AnalogClock, AlarmArmedAtStartFiresOnceAndNeverOnTheNextDay) {
    TRecordedClock C;
    // Start stands in for the silent first reading, so the ticks that follow already have an hour
    // to compare with.
    C.Clock.Start(At("2026-12-15 06:00:00"));
    C.Arm("2026-12-15 07:30:00");
    C.TickEverySecond("2026-12-15 06:00:01", "2026-12-17 08:00:00");
    EXPECT_EQ(std::count(C.Events.begin(), C.Events.end(), "alarm"), 1);
    // Full hours passed: 18 from 07:00 on the 15th to midnight, 24 up to the next midnight and 8
    // up to 08:00 on the 17th, 50 in total. The starting hour, 06:00, is not reported.
    EXPECT_EQ(
        std::count_if(C.Events.begin(), C.Events.end(), [](const std::string& E) { return E != "alarm"; }),
        50); // 06:00 on the 15th to 08:00 on the 17th
    const auto Alarm = std::find(C.Events.begin(), C.Events.end(), "alarm");
    // Stops the test if no alarm was found, since the next line reads the event just before it;
    // for 07:30 that is the hour change at 07:00.
    ASSERT_NE(Alarm, C.Events.end());
    EXPECT_EQ(*(Alarm - 1), "hour 7");
}

TEST(AnalogClock, JudgesTheAlarmBeforeTheHourEventAndDropsNestedTicks) {
    TRecordedClock C;
    C.Clock.Start(At("2026-12-15 06:59:59"));
    C.Arm("2026-12-15 07:00:00");
    C.Clock.OnHoursChanged = [&C](TObject*, uint16_t Hours) {
        C.Events.push_back("hour " + IntToStr(Hours));
        // The hour report processes messages: a tick comes meanwhile, and the
        // handler's own actions change the alarm switch.
        C.Clock.Tick(At("2026-12-15 07:00:01"));
        C.Clock.SetEnableAlarm(false);
    };
    // This tick enters hour 7 and reaches the alarm moment at once, so the hour handler gets the
    // chance to disturb an alarm that is already due.
    C.Clock.Tick(At("2026-12-15 07:00:00"));
    // The handler has switched the alarm off, yet the alarm still follows: whether it is due is
    // settled before the handler runs, and its event comes afterwards.
    EXPECT_EQ(C.Events, (std::vector<std::string>{"hour 7", "alarm"}));
    EXPECT_EQ(C.Clock.Time().Second, 0); // the nested tick was dropped
}

TEST(ClockSys, ReportsEachNewSecond) {
    TVrClockSys Clock(nullptr, "VrClockSys", Bounds(0, 0, 66, 20));
    std::vector<int> Seconds;
    Clock.OnSecondsChanged = [&Seconds](TObject*, uint16_t S) { Seconds.push_back(S); };
    for (const char* Tick : {"2026-12-15 10:00:58", "2026-12-15 10:00:59", "2026-12-15 10:00:59",
                             "2026-12-15 10:01:00", "2026-12-15 10:01:02"})
        Clock.Tick(At(Tick));
    // 58 is the silent first reading, the repeated 59 is passed over, and the jump from 0 to 2
    // reports 2 alone, without making up for the missing second 1.
    EXPECT_EQ(Seconds, (std::vector<int>{59, 0, 2}));
}

// ---- The main window's handlers ---------------------------------------------

namespace {

// The log condensed to what the hour report does: notices, the chime (sync
// or async), the spoken time.
std::vector<std::string> ReportSteps(const TTimeForm& T) {
    // Lines picks by prefix, so "PlayClip(ripe" without its closing bracket takes in both the
    // synchronous and the async chime. Of the spoken clips only "timenow" is kept, so one
    // announcement counts as one "speak".
    std::vector<std::string> Steps;
    for (const std::string& Line :
         T.Lines({"Notice(", "PlayClip(ripe", "PlayClip(timenow"})) {
        if (Line == "PlayClip(ripe)")
            Steps.push_back("chime");
        else if (Line == "PlayClip(ripe,async)")
            Steps.push_back("chime async");
        else if (Line == "PlayClip(timenow)")
            Steps.push_back("speak");
        else
            Steps.push_back(Line);
    }
    return Steps;
}

} // namespace

// With voice on, the chime is synchronous, comes after the notice and is followed by the speech.
// With the popup alone it is async and comes before the notice. Without a wave output just the
// notice is left, and with both boxes off nothing happens.
TEST(HourlyReport, ActsOnTheTwoBoxes) {
    const struct {
        bool Popup, Voice, WaveOut;
        std::vector<std::string> Steps;
    } Cases[] = {
        {true, true, true, {"Notice(现在时刻:10:20:30)", "chime", "speak"}},
        {true, false, true, {"chime async", "Notice(现在时刻:10:20:30)"}},
        {false, true, true, {"chime", "speak"}},
        {false, false, true, {}},
        {true, true, false, {"Notice(现在时刻:10:20:30)"}},
        {true, false, false, {"Notice(现在时刻:10:20:30)"}},
        {false, true, false, {}},
    };
    for (const auto& Case : Cases) {
        TTimeForm T;
        T.F.FlatCheckBoxPop.SetChecked(Case.Popup);
        T.F.FlatCheckBoxBao.SetChecked(Case.Voice);
        T.F.FHasWaveOut = Case.WaveOut;
        T.P.ClearLog();
        // The handler gets hour 10, yet the expected notice shows 10:20:30: its text comes from
        // the platform's current time, not from the argument.
        T.F.VrAnalogClock1HoursChanged(&T.F.VrAnalogClock1, 10);
        EXPECT_EQ(ReportSteps(T), Case.Steps)
            << "popup " << Case.Popup << " voice " << Case.Voice << " wave " << Case.WaveOut;
        // Sounds is a record apart from the log, so this also rules out clips that ReportSteps
        // would have filtered away.
        if (!Case.WaveOut) {
            EXPECT_TRUE(T.P.Sounds.empty());
        }
    }
}

TEST(HourlyReport, ProcessesMessagesAroundTheChimeBeforeSpeaking) {
    TTimeForm T;
    // The voice box is left as the form starts it, checked, which selects the synchronous chime
    // followed by speech.
    T.F.FlatCheckBoxPop.SetChecked(false);
    T.P.ClearLog();
    T.F.VrAnalogClock1HoursChanged(&T.F.VrAnalogClock1, 10);
    // This has to be an ASSERT: the range below runs to begin() + 5, which would be invalid on a
    // shorter log.
    ASSERT_GE(T.P.Log.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(T.P.Log.begin(), T.P.Log.begin() + 5),
        (std::vector<std::string>{"ProcessMessages", "PlayClip(ripe)", "ProcessMessages",
                                  "ProcessMessages", "PlayClip(timenow)"}));
}

TEST(HourlyReport, MovesThePickerToTodayWithoutArmingTheAlarm) {
    TTimeForm T;
    T.F.FlatCheckBoxPop.SetChecked(false);
    T.F.FlatCheckBoxBao.SetChecked(false);
    T.F.DateTimePicker1.SetDate(Moment("2026-12-14 00:00:00"));
    T.F.DateTimePicker1.SetTime(Moment("2026-12-14 07:30:00"));
    T.F.VrAnalogClock1.SetAlarmDateTime(Moment("2026-12-14 07:30:00"));
    T.F.VrAnalogClock1HoursChanged(&T.F.VrAnalogClock1, 10);
    // Only the date moves, from the 14th to the 15th, and 07:30 is kept. The clock's alarm moment
    // stays on the 14th: if the program's own move of the picker armed it, an alarm whose day has
    // gone by would ring again on the next day.
    EXPECT_EQ(T.F.DateTimePicker1.DateTime(), Moment("2026-12-15 07:30:00"));
    EXPECT_EQ(T.F.VrAnalogClock1.AlarmDateTime(), Moment("2026-12-14 07:30:00"));
    EXPECT_TRUE(T.P.Log.empty());
}

TEST(Alarm, ShowsANoticeAndRunsTheChosenAction) {
    TTimeForm T;
    T.P.SetTime("2026-12-15 07:30:00");
    T.F.FlatComboBoxHint.SetText("早上好");
    T.F.FAlarmStr = "早上好";
    T.F.FlatEdit1.SetText("C:\\Tools\\backup.cmd");

    T.F.FlatRadioButton3.SetChecked(true);
    T.P.ClearLog();
    T.F.VrAnalogClock1Alarm(&T.F.VrAnalogClock1);
    EXPECT_EQ(T.Log(), (std::vector<std::string>{"Notice([07:30:00] 早上好)"}));
    EXPECT_EQ(T.F.FlatComboBoxHint.Text(), "早上好");
    EXPECT_EQ(T.F.FAlarmStr, "早上好");

    T.F.FlatRadioButton4.SetChecked(true);
    T.P.ClearLog();
    T.F.VrAnalogClock1Alarm(&T.F.VrAnalogClock1);
    EXPECT_EQ(T.Log(), (std::vector<std::string>{"Notice([07:30:00] 运行:C:\\Tools\\backup.cmd)",
                                                 "ShellOpen(C:\\Tools\\backup.cmd)"}));

    T.F.FlatComboBoxHint.SetText("");
    T.F.FlatRadioButton3.SetChecked(true);
    T.P.SetTime("2026-12-15 07:30:01");
    T.P.ClearLog();
    T.F.VrAnalogClock1Alarm(&T.F.VrAnalogClock1);
    EXPECT_EQ(T.Log(),
              (std::vector<std::string>{"Notice([07:30:01] )"})); // an empty message: the prefix alone
}

TEST(Alarm, ShutsDownOrQuitsAsTheirOwnCommandsDo) {
    // What the shutdown and the close do is theirs to say; the alarm must
    // call them as the direct calls below do, after its notice.
    const struct {
        TFlatRadioButton TForm1::*Button;
        bool IsNT;
        const char* Notice;
        std::function<void(TTimeForm&)> Direct;
    } Cases[] = {
        {&TForm1::FlatRadioButton1, true, "Notice([07:30:00] Tembrel正准备关机...)",
         [](TTimeForm& R) { R.F.ShutdownMachine(); }},
        {&TForm1::FlatRadioButton1, false, "Notice([07:30:00] Tembrel正准备关机...)",
         [](TTimeForm& R) { R.F.ShutdownMachine(); }},
        {&TForm1::FlatRadioButton2, true, "Notice([07:30:00] 退出Tembrel程序...)",
         [](TTimeForm& R) { R.F.Close(); }},
    };
    for (const auto& Case : Cases) {
        // Two windows in the same state: the alarm runs on T, the plain command on Reference. T's
        // log must equal the notice followed by Reference's log, so a change in the shutdown or
        // close steps shows on both sides and needs no new expectation here.
        TTimeForm T, Reference;
        for (TTimeForm* Form : {&T, &Reference}) {
            Form->P.SetTime("2026-12-15 07:30:00");
            Form->F.FIsNT = Case.IsNT;
            (Form->F.*Case.Button).SetChecked(true);
            Form->P.ClearLog();
        }
        T.F.VrAnalogClock1Alarm(&T.F.VrAnalogClock1);
        Case.Direct(Reference);
        std::vector<std::string> Want = {Case.Notice};
        const std::vector<std::string> Direct = Reference.Log();
        Want.insert(Want.end(), Direct.begin(), Direct.end());
        EXPECT_EQ(T.Log(), Want) << Case.Notice << " NT " << Case.IsNT;
    }
}

TEST(Alarm, AtAFullHourFollowsTheHourlyReportOfTheSameTick) {
    TTimeForm T;
    T.P.SetTime("2026-12-15 06:59:59");
    T.F.ClockTick(); // the first reading
    T.F.FlatRadioButton3.SetChecked(true);
    T.F.FlatComboBoxHint.SetText("早上好");
    T.F.FlatCheckBoxAlarm.SetChecked(true);
    T.F.DateTimePicker1.SetDate(Moment("2026-12-15 00:00:00"));
    // SetDate has to come first: UserSetTime arms the alarm with the picker's whole value, so the
    // date in place at that moment becomes the alarm's day.
    T.F.DateTimePicker1.UserSetTime(Moment("2026-12-15 07:00:00"));
    T.P.SetTime("2026-12-15 07:00:00");
    T.P.ClearLog();
    // This single tick changes the hour and reaches the alarm. The hourly report has shown its
    // notice, chimed and begun to speak before the alarm's notice appears.
    T.F.ClockTick();
    EXPECT_EQ(ReportSteps(T), (std::vector<std::string>{"Notice(现在时刻:07:00:00)", "chime", "speak",
                                                        "Notice([07:00:00] 早上好)"}));
}

TEST(Alarm, SetToAPassedTimeOrOnlySwitchedOnNeverFires) {
    // The box checked without touching the picker: the alarm moment is still
    // the initial day zero.
    TTimeForm Unset;
    Unset.F.FlatRadioButton3.SetChecked(true);
    Unset.F.FlatCheckBoxAlarm.SetChecked(true);
    EXPECT_TRUE(Unset.F.VrAnalogClock1.EnableAlarm());
    EXPECT_EQ(Unset.F.VrAnalogClock1.AlarmDateTime(), 0.0);

    // The picker set at 10:20:30 to 09:00:00 today.
    TTimeForm Passed;
    Passed.F.FlatRadioButton3.SetChecked(true);
    Passed.F.FlatCheckBoxAlarm.SetChecked(true);
    Passed.F.DateTimePicker1.SetDate(Moment("2026-12-15 00:00:00"));
    Passed.F.DateTimePicker1.UserSetTime(Moment("2026-12-15 09:00:00"));
    EXPECT_EQ(Passed.F.VrAnalogClock1.AlarmDateTime(), Moment("2026-12-15 09:00:00"));

    for (TTimeForm* T : {&Unset, &Passed}) {
        T->F.FlatCheckBoxPop.SetChecked(false);
        T->F.FlatCheckBoxBao.SetChecked(false);
        T->F.FlatCheckBoxScreen.SetChecked(false); // no keep-awake events in the log
        T->P.ClearLog();
        // Two days of ticks, 5 s apart, with the picker moved to today at
        // every hour.
        for (TDateTime Time = Moment("2026-12-15 10:20:30"); Time < Moment("2026-12-17 12:00:00");
             Time += 5.0 / 86400) {
            T->P.Time = DecodeDateTime(Time);
            T->F.ClockTick();
        }
        // In Passed the picker holds 09:00 and the hourly report carries it to the 16th and 17th,
        // while the alarm stays at 09:00 on the 15th. If that move armed the alarm again, 09:00 on
        // the 16th would leave a notice here. The next check shows that the picker did move.
        EXPECT_TRUE(T->P.Log.empty());
        EXPECT_EQ(DateOf(T->F.DateTimePicker1.DateTime()), Moment("2026-12-17 00:00:00"));
    }
}

TEST(AlarmPage, ControlsKeepTheClockAndFieldsInStep) {
    TTimeForm T;
    T.F.FlatCheckBoxAlarm.SetChecked(true);
    EXPECT_TRUE(T.F.VrAnalogClock1.EnableAlarm());
    T.F.FlatCheckBoxAlarm.Click();
    EXPECT_FALSE(T.F.VrAnalogClock1.EnableAlarm());

    // Only the user's edit arms the alarm, with the picker's full value.
    T.F.DateTimePicker1.SetDate(Moment("2026-12-15 00:00:00"));
    T.F.DateTimePicker1.SetTime(Moment("2026-12-15 06:00:00"));
    EXPECT_EQ(T.F.VrAnalogClock1.AlarmDateTime(), 0.0);
    // The date given here, 1899-12-30, is day zero and is ignored: the picker puts 07:45:10 on the
    // 15th it already holds.
    T.F.DateTimePicker1.UserSetTime(Moment("1899-12-30 07:45:10"));
    EXPECT_EQ(T.F.VrAnalogClock1.AlarmDateTime(), Moment("2026-12-15 07:45:10"));

    const struct {
        TFlatRadioButton TForm1::*Button;
        int Type;
        bool HintEnabled, EditEnabled;
    } Actions[] = {
        {&TForm1::FlatRadioButton3, 3, true, false},
        {&TForm1::FlatRadioButton4, 4, false, true},
        {&TForm1::FlatRadioButton2, 2, false, false},
        {&TForm1::FlatRadioButton1, 1, false, false},
    };
    // Going from type 3 to 4 and then 2 shows the hint box and the edit box each enabled once and
    // disabled again afterwards.
    for (const auto& Action : Actions) {
        (T.F.*Action.Button).Click();
        EXPECT_EQ(T.F.FAlarmType, Action.Type);
        EXPECT_EQ(T.F.FlatComboBoxHint.Enabled(), Action.HintEnabled) << Action.Type;
        EXPECT_EQ(T.F.FlatEdit1.Enabled(), Action.EditEnabled) << Action.Type;
    }

    // Picking from the list and typing both have to reach FAlarmStr; the picked entry keeps its
    // trailing space.
    T.F.FlatComboBoxHint.UserSelect(0);
    EXPECT_EQ(T.F.FAlarmStr, "深夜了，注意身体哦... ");
    T.F.FlatComboBoxHint.UserSetText("开会");
    EXPECT_EQ(T.F.FAlarmStr, "开会");
}

TEST(AlarmPage, PicksTheProgramToRun) {
    TTimeForm T;
    T.F.FlatEdit1.SetText("C:\\old.exe");
    T.F.SpeedButton1.Click(); // cancelled
    EXPECT_EQ(T.F.FlatEdit1.Text(), "C:\\old.exe");
    T.P.OpenFileAnswer = "C:\\Program Files\\Player\\play.exe";
    T.F.SpeedButton1.Click();
    EXPECT_EQ(T.F.FlatEdit1.Text(), "C:\\Program Files\\Player\\play.exe");
    // Two equal entries, because the cancelled click opened the dialog too, with the same filter.
    // The filter pairs each description with its patterns, divided by "|".
    EXPECT_EQ(T.P.Calls("ChooseOpenFile"),
              std::vector<std::string>(2, "ChooseOpenFile(执行程序(*.exe;*.bat;*.cmd;)|*.exe;*.bat;*.cmd;|"
                                          "屏幕保护程序(*.scr;)|*.scr;|所有文件(*.*)|*.*)"));
}
