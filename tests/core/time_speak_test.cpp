#include "time_form_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::string Play(const std::string& Clip) {
    return "PlayClip(" + Clip + ")";
}

} // namespace

TEST(SpeakTime, PlaysTheClipsSynchronouslyWithMessagesBetween) {
    TTimeForm T; // 10:20:30: a full ten of minutes, so its units turn is empty
    T.F.SpeakTime();
    EXPECT_EQ(T.P.Log,
              (std::vector<std::string>{"ProcessMessages", Play("timenow"), "ProcessMessages", Play("am1"),
                                        "ProcessMessages", Play("t10"), "ProcessMessages", Play("point"),
                                        "ProcessMessages", Play("t20"), "ProcessMessages", "ProcessMessages",
                                        Play("min"), "ProcessMessages"}));
    EXPECT_FALSE(T.F.FSpeaking);
    EXPECT_TRUE(T.F.FlatSpeedButtonBao.Enabled());
}

TEST(SpeakTime, FollowsTheOptionSlotAndReadsTheClockOnce) {
    TTimeForm T;
    T.P.SetTime("2026-12-15 14:22:59");
    T.F.FOptions[osTimeFormat24] = 1; // the slot rules, whatever the radio buttons show
    // The minute passes while the clips play: the time spoken stays 14:22.
    T.P.OnProcessMessages = [&T] { T.P.SetTime("2026-12-15 14:23:01"); };
    T.F.FlatSpeedButtonBao.Click();
    EXPECT_EQ(T.P.Sounds, (std::vector<std::string>{"timenow", "t10", "t04", "point", "t20", "t002", "min"}));
    EXPECT_EQ(T.P.Calls("ProcessMessages").size(), 8u);
}

TEST(SpeakTime, TurnsAwayASecondRequestUntilTheFirstEnds) {
    TTimeForm T;
    T.P.SetTime("2026-12-15 09:00:00");
    std::vector<bool> EnabledDuring, SpeakingDuring;
    int Nested = 0;
    T.P.OnProcessMessages = [&] {
        // A hotkey or the hour report asks again while the clips play.
        if (Nested++ == 1) T.F.SpeakTime();
        EnabledDuring.push_back(T.F.FlatSpeedButtonBao.Enabled());
        SpeakingDuring.push_back(T.F.FSpeaking);
    };
    int EnableCount = 0;
    T.F.FlatSpeedButtonBao.OnViewChanged = [&] { EnableCount += T.F.FlatSpeedButtonBao.Enabled() ? 1 : 0; };
    T.F.SpeakTime();
    EXPECT_EQ(T.P.Sounds, (std::vector<std::string>{"timenow", "am1", "t09", "point"}));
    EXPECT_EQ(EnabledDuring, std::vector<bool>(EnabledDuring.size(), false));
    EXPECT_EQ(SpeakingDuring, std::vector<bool>(SpeakingDuring.size(), true));
    EXPECT_EQ(EnableCount, 1);
    EXPECT_TRUE(T.F.FlatSpeedButtonBao.Enabled());
    EXPECT_FALSE(T.F.FSpeaking);
}

TEST(SpeakTime, AnEndBegunBetweenClipsSpeaksNoMore) {
    // The hour report's chime and speech, and a signal's exit arriving while
    // the chime plays: the end does not wait for the spoken time.
    TTimeForm T;
    T.F.FlatCheckBoxBao.SetChecked(true);
    int Turn = 0;
    T.P.OnProcessMessages = [&] {
        if (++Turn == 2) T.F.ExitUnattended();
    };
    T.P.ClearLog();
    T.F.VrAnalogClock1HoursChanged(nullptr, 10);
    EXPECT_EQ(T.P.Sounds, std::vector<std::string>{"ripe"});
    EXPECT_EQ(T.P.Calls("StopClip").size(), 1u) << "a chime still playing is silenced";
    EXPECT_EQ(T.P.Calls("TerminateApplication").size(), 1u);
    EXPECT_TRUE(T.F.FlatSpeedButtonBao.Enabled());

    // Within a speech: it stops after the clip that was playing.
    TTimeForm S;
    Turn = 0;
    S.P.OnProcessMessages = [&] {
        if (++Turn == 3) S.F.ExitUnattended();
    };
    S.F.SpeakTime();
    EXPECT_EQ(S.P.Sounds, (std::vector<std::string>{"timenow", "am1"}));
    EXPECT_FALSE(S.F.FSpeaking);
}

TEST(SpeakTime, WithoutWaveOutputPlaysNothingAndStaysIdle) {
    TTimeForm T;
    T.F.FHasWaveOut = false;
    T.F.SpeakTime();
    EXPECT_TRUE(T.P.Log.empty());
    EXPECT_TRUE(T.F.FlatSpeedButtonBao.Enabled());
    EXPECT_FALSE(T.F.FSpeaking);
}

TEST(SpeakTime, AFailingClipIsSkippedAndAThrowingHandlerLeavesItUsable) {
    TTimeForm T;
    T.P.PlayResult = false; // every clip fails: the sequence still runs
    T.F.SpeakTime();
    EXPECT_EQ(T.P.Sounds.size(), 6u);

    T.P.OnProcessMessages = [] { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(T.F.SpeakTime(), std::runtime_error);
    EXPECT_FALSE(T.F.FSpeaking);
    EXPECT_TRUE(T.F.FlatSpeedButtonBao.Enabled());
    T.P.OnProcessMessages = nullptr;
    T.P.Sounds.clear();
    T.F.SpeakTime();
    EXPECT_EQ(T.P.Sounds.size(), 6u);
}

TEST(ShowTimeNow, ShowsTheTimeAndSpeaksWhenAsked) {
    TTimeForm T;
    T.P.SetTime("2026-12-15 21:05:07");
    T.F.ShowTimeNow(); // the notice is in 24-hour form whatever the phrasing
    EXPECT_EQ(T.Lines({"Notice(", "PlayClip"}),
              (std::vector<std::string>{"Notice(现在时刻:21:05:07)", Play("timenow"), Play("em"), Play("t09"),
                                        Play("point"), Play("t00"), Play("t05"), Play("min")}));

    TTimeForm Quiet;
    Quiet.F.FlatCheckBoxQuery.SetChecked(false);
    Quiet.P.SetTime("2026-12-15 09:05:07");
    Quiet.F.ShowTimeNow();
    EXPECT_EQ(Quiet.Lines({"Notice(", "PlayClip"}),
              (std::vector<std::string>{"Notice(现在时刻:09:05:07)"}));
    EXPECT_TRUE(Quiet.P.Sounds.empty());
}
