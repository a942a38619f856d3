/*
 * Drives the form's clock synchronisation from the button click to the clock being set, with
 * scripted servers and message boxes. A full run asks whether to query, makes a first exchange,
 * shows the offset for confirmation, makes a second exchange with the same address and sets the
 * clock from that answer. The tests stop or break this path at each stage, then compare the boxes
 * shown, the requests sent and the times handed to the platform. The fake local clock reads
 * 10:20:30 throughout, and offsets are measured against it.
 */
#include "time_form_fixture.h"
#include "time_sntp_fixture.h"

#include <gtest/gtest.h>

// Rounding to three digits comes before the choice of form: 999.6 becomes 1000, which has four
// digits before the point and so reads 1E3, while 999 stays plain. Small values turn to an
// exponent below 0.0001. Trailing zeros go, and negative zero shows no sign.
TEST(FormatGeneral, ThreeSignificantDigits) {
    const struct {
        double Value;
        const char* Text;
    } Cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {3600, "3.6E3"},
        {-3600, "-3.6E3"},
        {-0.5, "-0.5"},
        {2.347, "2.35"},
        {2.35, "2.35"},
        {0.000123, "0.000123"},
        {0.0000123, "1.23E-5"},
        {12, "12"},
        {1234, "1.23E3"},
        {999, "999"},
        {999.6, "1E3"},
        {100, "100"},
        {0.0001, "0.0001"},
        {0.00009, "9E-5"},
        {1.5e-20, "1.5E-20"},
        {-12345678, "-1.23E7"},
        {0.1, "0.1"},
        {1.0, "1"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FormatGeneral(Case.Value, 3, "."), Case.Text) << Case.Value;
    EXPECT_EQ(FormatGeneral(2.35, 3, ","), "2,35");
    EXPECT_EQ(FormatGeneral(-0.000123, 3, ","), "-0,000123");
    EXPECT_EQ(FormatGeneral(-3600, 3, ","), "-3,6E3");
}

namespace {

// Compared in full with the boxes, so any change of wording, down to the \r, fails these tests.
const char* const Failure = "网络校时失败! \r请检查您的网络连接状况，选择合适的时间服务器，稍后再试。";
const char* const Inconsistent =
    "网络校时失败! \r服务器两次给出的时间不一致，本机时间未作更改。请稍后再试，或选择其他时间服务器。";
const char* const Question = "您确定使用Internet时间服务器校准本机时间吗?";

// The offset is local time minus server time, so it is positive when the local clock is ahead.
std::string Confirmation(const std::string& Offset) {
    return "相对服务器上的标准时间，本机的时间相差" + Offset + "秒。\r您确定要进行时间校对吗？";
}

// The main window with a time server that answers each request with the
// next of the given server times (local values at UTC+8).
struct TSync : TTimeForm {
    TSntpScript Script;
    std::vector<TDateTime> ServerTimes;
    TSync() {
        P.TransportFactory = ScriptedTransports(Script);
        Script.Answer = [this](const std::string& Request) {
            std::vector<std::string> Replies;
            // The current request is already counted here, so request 1 gets ServerTimes[0]. Once
            // the list is used up the reply list stays empty and the query times out: with one
            // server time, the second request finds 2 <= 1 false and goes unanswered.
            if (Script.Requests.size() <= ServerTimes.size())
                Replies.push_back(
                    ServerReply(Request, DateTimeToNtp(ServerTimes[Script.Requests.size() - 1], -1.0 / 3)));
            return Replies;
        };
        // A server must be chosen or the click ends at the first check; index 3 is also the host
        // name expected in the log.
        F.FlatComboBoxServer.SetItemIndex(3);
    }
    // The message boxes as "text|caption|flags|owner".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> Result;
        for (const auto& Box : P.Asked)
            Result.push_back(Box.Text + "|" + Box.Caption + "|" +
                             (Box.Kind == TBoxKind::Question ? "question" : "information") + "|" +
                             (Box.Owner == TBoxOwner::None ? "none" : "application"));
        return Result;
    }
};

TDateTime Local(int H, int Mi, int S, int Ms = 0) {
    return EncodeDate(2026, 12, 15) + EncodeTime(H, Mi, S, Ms);
}

} // namespace

TEST(TimeSync, AsksForAServerFirst) {
    TSync T;
    T.F.FlatComboBoxServer.SetItemIndex(-1);
    T.F.FlatSpeedButtonSyne.Click();
    EXPECT_EQ(T.Boxes(), (std::vector<std::string>{
                             "请先选择时间服务器再进行操作!|Tembrel 信息|information|application"}));
    // The check comes before any network use: not even a transport is created.
    EXPECT_TRUE(T.P.Calls("CreateDatagramTransport").empty());
}

TEST(TimeSync, SetsTheClockFromASecondExchangeAfterConfirmation) {
    TSync T; // the local clock reads 10:20:30
    // The first answer, an hour behind the local clock, only supplies the offset shown: 3600 s,
    // written 3.6E3. The clock is set from the second, which is told apart by its 750 ms.
    T.ServerTimes = {Local(9, 20, 30), Local(9, 20, 30, 750)};
    T.F.FlatSpeedButtonSyne.Click();
    EXPECT_EQ(T.Boxes(),
              (std::vector<std::string>{std::string(Question) + "|Tembrel 询问|question|none",
                                        Confirmation("3.6E3") + "|Tembrel 确认操作|question|application",
                                        "网络校时成功完成!|Tembrel 信息|information|application"}));
    EXPECT_EQ(T.Script.Calls.front(), "Connect(" + std::string(TimeServerHosts[3]) + ",123)");
    EXPECT_EQ(T.Script.Requests.size(), 2u);
    ASSERT_EQ(T.P.TimesSet.size(), 1u);
    const TSystemTime& Set = T.P.TimesSet[0];
    EXPECT_EQ(FormatDateTimeIso(SystemTimeToDateTime(Set)), "2026-12-15 09:20:30.750");
    EXPECT_EQ(Set.DayOfWeek, 2); // a Tuesday
    EXPECT_EQ(T.Script.Open, 0);
}

TEST(TimeSync, ShowsTheOffsetInTheLocalesFormat) {
    const struct {
        TDateTime Server;
        const char* Separator;
        const char* Offset;
    } Cases[] = {
        {Local(10, 20, 30), ".", "0"},
        {Local(10, 20, 30, 500), ",", "-0,5"},
        {Local(10, 20, 27, 650), ".", "2.35"},
        {Local(11, 20, 30), ".", "-3.6E3"},
    };
    for (const auto& Case : Cases) {
        TSync T;
        T.P.Separator = Case.Separator;
        T.ServerTimes = {Case.Server};
        // Cancelling at the confirmation ends the run after one exchange, so a single server time
        // is enough.
        T.P.Answers = {TBoxAnswer::Ok, TBoxAnswer::Cancel};
        T.F.FlatSpeedButtonSyne.Click();
        ASSERT_EQ(T.P.Asked.size(), 2u);
        EXPECT_EQ(T.P.Asked[1].Text, Confirmation(Case.Offset));
    }
}

// The first Cancel must come before any network use, the second after one exchange but before the
// next.
TEST(TimeSync, CancelAtEitherQuestionLeavesTheClockAlone) {
    TSync First;
    First.P.Answers = {TBoxAnswer::Cancel};
    First.F.FlatSpeedButtonSyne.Click();
    EXPECT_EQ(First.P.Asked.size(), 1u);
    EXPECT_TRUE(First.P.Calls("CreateDatagramTransport").empty());

    TSync Second;
    Second.ServerTimes = {Local(10, 20, 30), Local(10, 20, 31)};
    Second.P.Answers = {TBoxAnswer::Ok, TBoxAnswer::Cancel};
    Second.F.FlatSpeedButtonSyne.Click();
    EXPECT_EQ(Second.P.Asked.size(), 2u);
    EXPECT_EQ(Second.Script.Requests.size(), 1u);
    EXPECT_TRUE(Second.P.TimesSet.empty());
}

// The user sees the same failure text whatever went wrong. The numbers are requests sent, boxes
// shown and attempts to set the clock: a failure in the first exchange leaves two boxes, the
// question and the failure, and a later one adds the confirmation. A refused clock still counts as
// one attempt, because the fake records the time before it reports failure.
TEST(TimeSync, ReportsFailureWithoutTheCauseAndNeverSetsABadTime) {
    const struct {
        const char* Name;
        std::function<void(TSync&)> Setup;
        std::size_t Requests, Boxes, TimesSet;
    } Cases[] = {
        {"no reply", [](TSync&) {}, 1, 2, 0},
        {"unknown host", [](TSync& T) { T.Script.ConnectFails = true; }, 0, 2, 0},
        {"second query unanswered", [](TSync& T) { T.ServerTimes = {Local(10, 20, 30)}; }, 2, 3, 0},
        {"clock refused",
         [](TSync& T) {
             T.ServerTimes = {Local(10, 20, 30), Local(10, 20, 30, 500)};
             T.P.SetTimeResult = false;
         },
         2, 3, 1},
        {"forged reply",
         [](TSync& T) {
             T.Script.Answer = [](const std::string& Request) {
                 std::string Reply = ServerReply(Request, {3000000000u, 0});
                 // Byte 30 lies in the echoed originate time; adding 1 always changes it, so the
                 // reply no longer matches the request.
                 Reply[30] = static_cast<char>(Reply[30] + 1);
                 return std::vector<std::string>{Reply};
             };
         },
         1, 2, 0},
    };
    for (const auto& Case : Cases) {
        TSync T;
        Case.Setup(T);
        T.F.FlatSpeedButtonSyne.Click();
        EXPECT_EQ(T.Script.Requests.size(), Case.Requests) << Case.Name;
        ASSERT_EQ(T.P.Asked.size(), Case.Boxes) << Case.Name;
        EXPECT_EQ(T.Boxes().back(), std::string(Failure) + "|Tembrel 信息|information|application")
            << Case.Name;
        EXPECT_EQ(T.P.TimesSet.size(), Case.TimesSet) << Case.Name;
        EXPECT_TRUE(T.P.Errors.empty()) << Case.Name;
        EXPECT_EQ(T.Script.Open, 0) << Case.Name;
    }
}

// The user confirmed an offset, so the clock may be set only if the second answer still fits it. A
// difference of 0.75 s passes in both directions and 1.5 s does not. The last case has the same
// time of day a year later, which a comparison of times without dates would let through.
TEST(TimeSync, RefusesASecondAnswerMoreThanASecondAwayFromTheConfirmedOne) {
    const struct {
        TDateTime Second; // the first answer is 10:20:30, the local clock's time: offset 0
        bool Set;
    } Cases[] = {
        {Local(10, 20, 30, 750), true},
        {Local(10, 20, 29, 250), true},
        {Local(10, 20, 31, 500), false},
        {Local(10, 20, 28, 500), false},
        {EncodeDate(2027, 12, 15) + EncodeTime(10, 20, 30, 0), false}, // a year on
    };
    for (const auto& Case : Cases) {
        TSync T;
        T.ServerTimes = {Local(10, 20, 30), Case.Second};
        T.F.FlatSpeedButtonSyne.Click();
        const std::string Label = FormatDateTimeIso(Case.Second);
        ASSERT_EQ(T.P.Asked.size(), 3u) << Label;
        EXPECT_EQ(T.P.Asked[1].Text, Confirmation("0")) << Label;
        EXPECT_EQ(T.Script.Requests.size(), 2u) << Label;
        if (Case.Set) {
            ASSERT_EQ(T.P.TimesSet.size(), 1u) << Label;
            EXPECT_EQ(FormatDateTimeIso(SystemTimeToDateTime(T.P.TimesSet[0])), Label);
        } else {
            // Not just an unchanged clock: the platform must not even be asked to set it.
            EXPECT_TRUE(T.P.Calls("SetSystemLocalTime").empty()) << Label;
            EXPECT_EQ(T.Boxes().back(), std::string(Inconsistent) + "|Tembrel 信息|information|application")
                << Label;
        }
        EXPECT_EQ(T.Script.Open, 0) << Label;
    }
}

TEST(TimeSync, AsksTheSecondQuestionOfTheAddressThatGaveTheFirstAnswer) {
    TSync T;
    T.ServerTimes = {Local(10, 20, 30), Local(10, 20, 30, 200)};
    // A pool name: each resolution leads to another server.
    int Resolutions = 0;
    T.Script.Resolve = [&Resolutions](const std::string&) {
        return ++Resolutions == 1 ? "192.0.2.1" : "198.51.100.7";
    };
    T.F.FlatSpeedButtonSyne.Click();
    EXPECT_EQ(T.Script.RequestPeers, (std::vector<std::string>{"192.0.2.1", "192.0.2.1"}));
    EXPECT_EQ(Resolutions, 1);
    // The second exchange logs its last four calls as connect, send, receive and disconnect, so
    // its connect is fourth from the end.
    EXPECT_EQ(T.Script.Calls[T.Script.Calls.size() - 4], "ConnectAddress(192.0.2.1,123)");
    EXPECT_EQ(T.P.TimesSet.size(), 1u);

    // The next check resolves the name afresh.
    T.F.FlatSpeedButtonSyne.Click();
    EXPECT_EQ(Resolutions, 2);
    // Both server times are used up, so this third request gets no answer, but its peer is
    // recorded when it is sent, and that is all this check needs.
    ASSERT_EQ(T.Script.RequestPeers.size(), 3u);
    EXPECT_EQ(T.Script.RequestPeers[2], "198.51.100.7");
}
