/*
 * Pins down the clip sequence that speaks a time, first through TimeClipList and then through the
 * command-line verb that prints it. A list runs "timenow", hour, "point", minutes, and on a full
 * hour it ends at "point". Two tests cut the list at "point" so that the hour and minute rules can
 * be checked apart; the verb tests cover argument parsing, exit codes and the two output streams.
 */
#include "sound/clip_list.h"
#include "tool/verbs.h"

#include "base/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

std::string Joined(const std::vector<std::string>& Clips) {
    std::string Text;
    for (const std::string& Clip : Clips)
        Text += (Text.empty() ? "" : " ") + Clip;
    return Text;
}

struct TClipCase {
    int Hour, Minute;
    bool Phrasing24;
    const char* Clips;
};

} // namespace

TEST(TimeClipList, SpeaksTheWorkedExamples) {
    // 14:22 shows the rules together: in the 12-hour form 14 becomes "pm" and 14 - 12 = 2, "t02";
    // in the 24-hour form it splits into "t10 t04". Minute 22 splits into "t20" and "t002", the
    // form a 2 takes after a ten.
    const TClipCase Cases[] = {
        {0, 0, false, "timenow am0 t00 point"},
        {8, 5, false, "timenow am1 t08 point t00 t05 min"},
        {12, 30, false, "timenow pm t12 point t30 min"},
        {14, 22, false, "timenow pm t02 point t20 t002 min"},
        {14, 22, true, "timenow t10 t04 point t20 t002 min"},
        {19, 40, false, "timenow em t07 point t40 min"},
        {10, 10, true, "timenow t10 point t10 min"},
        {21, 11, true, "timenow t20 t001 point t10 t001 min"},
        {23, 59, true, "timenow t20 t03 point t50 t09 min"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Joined(TimeClipList(Case.Hour, Case.Minute, Case.Phrasing24)), Case.Clips)
            << Case.Hour << ":" << Case.Minute << (Case.Phrasing24 ? " 24h" : " 12h");
}

TEST(TimeClipList, PartOfDayAndHourBoundaries) {
    // The hour part alone: everything between "timenow" and "point".
    auto HourPart = [](int Hour, bool Phrasing24) {
        std::vector<std::string> Clips = TimeClipList(Hour, 0, Phrasing24);
        EXPECT_EQ(Clips.front(), "timenow");
        EXPECT_EQ(Clips.back(), "point");
        return Joined({Clips.begin() + 1, Clips.end() - 1});
    };
    // The day parts change at 6, 12 and 19: hour 18 is still "pm t06" and 19 is "em t07". Noon
    // stays "t12", while midnight is "am0 t00".
    const char* Twelve[24] = {"am0 t00", "am0 t01", "am0 t02", "am0 t03", "am0 t04", "am0 t05",
                              "am1 t06", "am1 t07", "am1 t08", "am1 t09", "am1 t10", "am1 t11",
                              "pm t12",  "pm t01",  "pm t02",  "pm t03",  "pm t04",  "pm t05",
                              "pm t06",  "em t07",  "em t08",  "em t09",  "em t10",  "em t11"};
    // Up to 12 an hour has a clip of its own; from 13 it is a ten plus a unit, except 20, which
    // needs no unit.
    const char* TwentyFour[24] = {"t00",     "t01",     "t02",     "t03",      "t04",      "t05",
                                  "t06",     "t07",     "t08",     "t09",      "t10",      "t11",
                                  "t12",     "t10 t03", "t10 t04", "t10 t05",  "t10 t06",  "t10 t07",
                                  "t10 t08", "t10 t09", "t20",     "t20 t001", "t20 t002", "t20 t03"};
    for (int Hour = 0; Hour < 24; ++Hour) {
        EXPECT_EQ(HourPart(Hour, false), Twelve[Hour]) << Hour;
        EXPECT_EQ(HourPart(Hour, true), TwentyFour[Hour]) << Hour;
    }
}

TEST(TimeClipList, MinuteBoundaries) {
    // The minute part alone: everything after "point".
    auto MinutePart = [](int Minute) {
        const std::vector<std::string> Clips = TimeClipList(7, Minute, true);
        const auto Point = std::find(Clips.begin(), Clips.end(), "point");
        return Joined({Point + 1, Clips.end()});
    };
    // Below ten the minutes open with "t00", so 1 gives "t00 t001 min"; full tens drop the unit,
    // and 0 drops "min" as well.
    const struct {
        int Minute;
        const char* Clips;
    } Cases[] = {
        {0, ""},
        {1, "t00 t001 min"},
        {2, "t00 t002 min"},
        {3, "t00 t03 min"},
        {9, "t00 t09 min"},
        {10, "t10 min"},
        {11, "t10 t001 min"},
        {19, "t10 t09 min"},
        {20, "t20 min"},
        {21, "t20 t001 min"},
        {30, "t30 min"},
        {32, "t30 t002 min"},
        {40, "t40 min"},
        {47, "t40 t07 min"},
        {50, "t50 min"},
        {59, "t50 t09 min"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(MinutePart(Case.Minute), Case.Clips) << Case.Minute;
}

TEST(TimeClipList, RefusesTimesOutOfRange) {
    // Each bad value is paired with a valid one, so it alone causes the refusal; 24 and 60 are the
    // first values past the end.
    EXPECT_THROW(TimeClipList(24, 0, false), EError);
    EXPECT_THROW(TimeClipList(-1, 0, true), EError);
    EXPECT_THROW(TimeClipList(12, 60, false), EError);
}

TEST(ClipsVerb, PrintsTheClipsOnOneLine) {
    const struct {
        std::vector<std::string> Args;
        const char* Out;
    } Cases[] = {
        {{"14:22"}, "timenow pm t02 point t20 t002 min\n"},
        {{"14:22", "--24"}, "timenow t10 t04 point t20 t002 min\n"},
        {{"--24", "0:00"}, "timenow t00 point\n"},
        {{"8:05"}, "timenow am1 t08 point t00 t05 min\n"},
    };
    for (const auto& Case : Cases) {
        std::ostringstream Out, Err;
        EXPECT_EQ(RunClipsVerb(Case.Args, Out, Err), 0);
        EXPECT_EQ(Out.str(), Case.Out);
        EXPECT_EQ(Err.str(), "");
    }
}

TEST(ClipsVerb, RejectsBadArgumentsWithUsage) {
    // Minutes need two digits ("12:5" fails) although the hour may have one ("8:05" is accepted
    // above). A lone "--24" lacks its time, and a second time or a repeated flag is refused too.
    const std::vector<std::vector<std::string>> Bad = {
        {},           {"24:00"},         {"12:60"},          {"12:5"}, {"1230"},  {"ab:cd"},
        {"12:30:00"}, {"12:30", "--12"}, {"12:30", "13:00"}, {"--24"}, {"-1:30"}, {"12:30", "--24", "--24"},
    };
    for (const auto& Args : Bad) {
        std::ostringstream Out, Err;
        EXPECT_EQ(RunClipsVerb(Args, Out, Err), 2) << (Args.empty() ? "" : Args[0]);
        EXPECT_EQ(Out.str(), "");
        EXPECT_NE(Err.str().find("usage: tembrel-tool clips"), std::string::npos);
    }
}
