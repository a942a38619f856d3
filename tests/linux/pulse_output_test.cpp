// TPulseOutput against a private PulseAudio server with null sinks; the
// server's view is read with pactl, as a desktop mixer would see it. The
// output lives on the thread's Qt event loop, which the tests run where the
// program's would: between the calls, while they wait for what comes.
#include "platform/linux/pulse_output.h"

#include "event_loop.h"
#include "sound/routing_keeper.h"
#include "sound/volume_word.h"

#include "private_servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

class PulseOutput : public testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        char Template[] = "/tmp/tembrel-pulse-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        FDir = Template;
        StartServer("tembrel_sink");
        FOutput = std::make_unique<TPulseOutput>("Tembrel test", Server(), [this] { ++FReports; });
        FProgram = std::make_unique<TRoutingKeeper>(*FOutput);
        ASSERT_TRUE(FOutput->Ready());
        ASSERT_TRUE(SpinUntil([this] { return FReports == 1; })) << "the first sink is reported";
        FAnswered = FReports;
    }
    void TearDown() override {
        FProgram.reset();
        FOutput.reset();
        StopServer();
        Capture("rm -rf '" + FDir + "'");
    }

    std::string Server() const { return "unix:" + FDir + "/native"; }
    void StartServer(const std::string& Sinks) {
        ASSERT_EQ(std::system(("sh " TEMBREL_TESTS_LINUX "/pulse-server.sh start '" + FDir + "' " + Sinks).c_str()),
                  0);
    }
    void StopServer() { std::system(("sh " TEMBREL_TESTS_LINUX "/pulse-server.sh stop '" + FDir + "'").c_str()); }
    std::string Pactl(const std::string& Arguments) { return Capture("pactl -s '" + Server() + "' " + Arguments); }

    // The raw volumes of a sink's channels as the server holds them.
    std::vector<uint32_t> SinkVolumes(const std::string& Sink = "@DEFAULT_SINK@") {
        const std::string Text = Pactl("get-sink-volume " + Sink);
        std::vector<uint32_t> Volumes;
        const std::regex Channel(R"([a-z-]+: (\d+) /)");
        for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Channel); It != std::sregex_iterator(); ++It)
            Volumes.push_back(uint32_t(std::stoul((*It)[1])));
        return Volumes;
    }

    // Waits up to 2 s for the sink to hold Wanted; returns the time it took.
    // The output's loop does not run meanwhile: what a call wrote is on its
    // way to the server when the call returns.
    std::chrono::milliseconds WaitForVolumes(const std::vector<uint32_t>& Wanted,
                                             const std::string& Sink = "@DEFAULT_SINK@") {
        const auto Start = std::chrono::steady_clock::now();
        while (SinkVolumes(Sink) != Wanted && std::chrono::steady_clock::now() - Start < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
    }

    // The program's part: writes that set the routing, and the answer to a
    // report of the output (the program reads the levels, putting its
    // routing back), given here once the event loop delivered the report.
    bool Write(uint32_t Word) { return FProgram->WriteLevels(LevelsOfWord(Word)); }
    void AnswerReport() {
        EXPECT_TRUE(SpinUntil([this] { return FReports != FAnswered; })) << "no report of the output";
        FAnswered = FReports;
        TSideLevels Levels;
        FProgram->ReadLevels(Levels);
    }

    std::string FDir;
    std::unique_ptr<TPulseOutput> FOutput;
    std::unique_ptr<TRoutingKeeper> FProgram;
    uint32_t FReports = 0;
    uint32_t FAnswered = 0;
};

// The volume that a level stands for: level / 65535 of the normal volume.
uint32_t Raw(uint32_t Level) {
    return uint32_t(std::lround(Level * 65536.0 / 65535.0));
}

uint32_t Percent(uint32_t P) {
    return Raw(655 * P);
}

// What pactl's percentages set.
uint32_t PactlPercent(uint32_t P) {
    return P * 65536 / 100;
}

} // namespace

TEST_F(PulseOutput, WordGoesToTheChannelsAndReadsBack) {
    EXPECT_EQ(FOutput->ChannelCount(), 2u);
    struct TCase {
        uint32_t Word;
        std::vector<uint32_t> Volumes;
    };
    const TCase Cases[] = {
        {655 * 50, {Percent(50), 0}},
        {uint32_t(655 * 70) << 16, {0, Percent(70)}},
        {(uint32_t(65500) << 16) | 65500, {Percent(100), Percent(100)}},
        {0xFFFFFFFF, {65536, 65536}},
        {(uint32_t(655) << 16) | 1, {1, Raw(655)}},
    };
    for (const TCase& Case : Cases) {
        ASSERT_EQ(FOutput->WriteWord(Case.Word), SoundOk);
        WaitForVolumes(Case.Volumes);
        EXPECT_EQ(SinkVolumes(), Case.Volumes) << std::hex << Case.Word;
        uint32_t Read = 0;
        ASSERT_EQ(FOutput->ReadWord(Read), SoundOk);
        EXPECT_EQ(Read, Case.Word);
    }
}

TEST_F(PulseOutput, ReadRoundsToTheNearestLevelAndClampsAbove100) {
    // A mixer elsewhere sets volumes that are no level exactly.
    Pactl("set-sink-volume @DEFAULT_SINK@ 32767 98304");
    AnswerReport();
    uint32_t Read = 0;
    ASSERT_EQ(FOutput->ReadWord(Read), SoundOk);
    EXPECT_EQ(Read, (uint32_t(65535) << 16) | 32767); // 32767 * 65535 / 65536 = 32766.5
}

TEST_F(PulseOutput, RoutingStaysPutAfterAChangeElsewhere) {
    ASSERT_TRUE(Write(655 * 50)); // left only
    WaitForVolumes({Percent(50), 0});
    const auto Start = std::chrono::steady_clock::now();
    Pactl("set-sink-volume @DEFAULT_SINK@ 70%");
    AnswerReport();
    WaitForVolumes({PactlPercent(70), 0});
    const auto Took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{PactlPercent(70), 0}));
    EXPECT_LT(Took.count(), 1000);
    std::printf("routing put back after %lld ms (pactl polling included)\n", (long long)Took.count());
    // Relative steps (volume keys) follow the loudest channel.
    Pactl("set-sink-volume @DEFAULT_SINK@ -10%");
    AnswerReport();
    WaitForVolumes({PactlPercent(60), 0});
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{PactlPercent(60), 0}));
    // Right only, then both: with both sides playing nothing is put back.
    Write(uint32_t(655 * 40) << 16);
    Pactl("set-sink-volume @DEFAULT_SINK@ 30% 80%");
    AnswerReport();
    WaitForVolumes({0, PactlPercent(80)});
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{0, PactlPercent(80)}));
    Write(655 * 40 * 0x10001);
    WaitForVolumes({Percent(40), Percent(40)});
    const uint32_t RepairsBefore = FProgram->Repairs();
    Pactl("set-sink-volume @DEFAULT_SINK@ 20% 90%");
    AnswerReport();
    Spin(300);
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{PactlPercent(20), PactlPercent(90)}));
    EXPECT_EQ(FProgram->Repairs(), RepairsBefore);
}

TEST_F(PulseOutput, OwnWritesAreNotRepaired) {
    const uint32_t Before = FProgram->Repairs();
    for (uint32_t P = 10; P <= 60; P += 10) {
        Write(655 * P);
        Write(uint32_t(655 * P) << 16);
    }
    WaitForVolumes({0, Percent(60)});
    Spin(200);
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{0, Percent(60)}));
    EXPECT_EQ(FReports, FAnswered) << "own writes are no news";
    TSideLevels Levels;
    FProgram->ReadLevels(Levels);
    EXPECT_EQ(FProgram->Repairs(), Before);
}

// The server answers a sink query with the volume it held when asked. A write
// sent while that answer is on its way must not be undone by it: taken as
// news, the old both-sides level would be read and the routing's repair would
// write it back over the newer left-only one. The writes are spaced over a
// range, so that answers land between them.
TEST_F(PulseOutput, AnAnswerOlderThanTheLastWriteIsNotTaken) {
    for (int SpacingUs = 0; SpacingUs <= 3000; SpacingUs += 150) {
        Write(655 * 30 * 0x10001); // both sides
        std::this_thread::sleep_for(std::chrono::microseconds(SpacingUs));
        Write(655 * 60); // left only
        // The program answers each report at once, as its event loop does.
        const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        while (std::chrono::steady_clock::now() < Until) {
            QCoreApplication::processEvents();
            if (FReports == FAnswered) continue;
            FAnswered = FReports;
            TSideLevels Levels;
            FProgram->ReadLevels(Levels);
        }
        WaitForVolumes({Percent(60), 0});
        ASSERT_EQ(SinkVolumes(), (std::vector<uint32_t>{Percent(60), 0})) << "writes " << SpacingUs << " us apart";
        uint32_t Read = 0;
        ASSERT_EQ(FOutput->ReadWord(Read), SoundOk);
        ASSERT_EQ(Read, uint32_t(655 * 60)) << "writes " << SpacingUs << " us apart";
    }
}

TEST_F(PulseOutput, MasterKeepsTheRatioAndTheRouting) {
    Pactl("set-sink-volume @DEFAULT_SINK@ 40% 20%");
    AnswerReport();
    ASSERT_EQ(FProgram->WriteMasterLevel(655 * 80), SoundOk);
    const std::vector<uint32_t> Now = SinkVolumes();
    ASSERT_EQ(Now.size(), 2u);
    EXPECT_NEAR(Now[0], Percent(80), 2);
    EXPECT_NEAR(double(Now[1]) / Now[0], 0.5, 0.001);
    // Left only, then master: the right stays silent, even from silence.
    Write(655 * 30);
    FProgram->WriteMasterLevel(0);
    FProgram->WriteMasterLevel(655 * 90);
    WaitForVolumes({Percent(90), 0});
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{Percent(90), 0}));
}

TEST_F(PulseOutput, NewDefaultSinkGetsTheRoutingAtItsOwnLevel) {
    Write(uint32_t(655 * 50) << 16); // right only
    Pactl("load-module module-null-sink sink_name=second channels=2");
    Pactl("set-sink-volume second 35%");
    Pactl("set-default-sink second");
    AnswerReport();
    WaitForVolumes({0, PactlPercent(35)}, "second");
    EXPECT_EQ(SinkVolumes("second"), (std::vector<uint32_t>{0, PactlPercent(35)}));
    uint32_t Read = 0;
    ASSERT_EQ(FOutput->ReadWord(Read), SoundOk);
    EXPECT_EQ(Read, uint32_t(std::lround(PactlPercent(35) * 65535.0 / 65536)) << 16);
}

// The program read the first sink's level and routes at it while another sink
// becomes the default (it was setting up both ears, say): that write must not
// carry the first sink's level to the new one. Once the program has read the
// new sink, the routing holds there at its own level.
TEST_F(PulseOutput, ALevelReadFromOneSinkIsNotWrittenToANewOne) {
    TSideLevels Levels;
    ASSERT_TRUE(FProgram->ReadLevels(Levels));
    ASSERT_EQ(Levels.Left, 65535u); // a fresh server: 100 %
    Pactl("load-module module-null-sink sink_name=second channels=2");
    Pactl("set-sink-volume second 35%");
    Pactl("set-default-sink second");
    ASSERT_TRUE(SpinUntil([this] { return FReports != FAnswered; })) << "no report of the new sink";
    EXPECT_TRUE(Write(uint32_t(Levels.Left) << 16)); // right only, at the first sink's level
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(SinkVolumes("second"), (std::vector<uint32_t>{PactlPercent(35), PactlPercent(35)}));
    AnswerReport();
    WaitForVolumes({0, PactlPercent(35)}, "second");
    EXPECT_EQ(SinkVolumes("second"), (std::vector<uint32_t>{0, PactlPercent(35)}));
}

// The connection is made in the background: a write in the first instant
// waits for it and acts; without a server the first call answers at once.
TEST_F(PulseOutput, TheFirstCallWaitsForTheConnectionUnderWay) {
    FOutput = std::make_unique<TPulseOutput>("Tembrel test", Server());
    EXPECT_EQ(FOutput->WriteWord(655 * 30 * 0x10001), SoundOk);
    WaitForVolumes({Percent(30), Percent(30)});
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{Percent(30), Percent(30)}));

    TPulseOutput Missing("Tembrel test", "unix:" + FDir + "/none");
    uint32_t Read = 0;
    EXPECT_EQ(Missing.ReadWord(Read), SoundNoDevice);
    EXPECT_EQ(Missing.WriteWord(655 * 10), SoundNoDevice);
}

// The only sink goes and comes back under the same name (its module
// reloaded, a device unplugged and plugged in): the output takes it again.
TEST_F(PulseOutput, TheOnlySinkGoneAndBackUnderItsNameIsTakenAgain) {
    const std::string Modules = Pactl("list short modules");
    const std::smatch Found = [&] {
        std::smatch Match;
        std::regex_search(Modules, Match, std::regex(R"((\d+)\s+module-null-sink\s)"));
        return Match;
    }();
    ASSERT_FALSE(Found.empty()) << Modules;
    Pactl("unload-module " + Found[1].str());
    EXPECT_TRUE(SpinUntil([this] { return !FOutput->Ready(); }));
    Pactl("load-module module-null-sink sink_name=tembrel_sink channels=2");
    ASSERT_TRUE(FOutput->WaitReady(2000));
    EXPECT_EQ(FOutput->WriteWord(uint32_t(655 * 40) << 16), SoundOk);
    WaitForVolumes({0, Percent(40)});
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{0, Percent(40)}));
}

TEST_F(PulseOutput, SurroundAndMonoSinks) {
    Pactl("load-module module-null-sink sink_name=surround channels=6 channel_map=front-left,front-right,"
          "front-center,lfe,rear-left,rear-right");
    Pactl("load-module module-null-sink sink_name=mono channels=1 channel_map=mono");
    Pactl("set-default-sink surround");
    ASSERT_TRUE(SpinUntil([this] { return FOutput->ChannelCount() == 6; }));
    FOutput->WriteWord((uint32_t(655 * 20) << 16) | 655 * 60);
    const uint32_t L = Percent(60), R = Percent(20);
    WaitForVolumes({L, R, R, R, L, R}, "surround");
    EXPECT_EQ(SinkVolumes("surround"), (std::vector<uint32_t>{L, R, R, R, L, R}));
    EXPECT_TRUE(FOutput->HasSides());

    // 7.1: the side speakers follow their side, none falls silent.
    Pactl("load-module module-null-sink sink_name=surround71 channels=8 channel_map=front-left,front-right,"
          "front-center,lfe,rear-left,rear-right,side-left,side-right");
    Pactl("set-default-sink surround71");
    ASSERT_TRUE(SpinUntil([this] { return FOutput->ChannelCount() == 8; }));
    FOutput->WriteWord(655 * 60); // left only
    WaitForVolumes({L, 0, 0, 0, L, 0, L, 0}, "surround71");
    EXPECT_EQ(SinkVolumes("surround71"), (std::vector<uint32_t>{L, 0, 0, 0, L, 0, L, 0}));

    Pactl("set-default-sink mono");
    ASSERT_TRUE(SpinUntil([this] { return FOutput->ChannelCount() == 1; }));
    FOutput->WriteWord((uint32_t(655 * 20) << 16) | 655 * 60); // one channel: the low word
    WaitForVolumes({L}, "mono");
    EXPECT_EQ(SinkVolumes("mono"), (std::vector<uint32_t>{L}));
    EXPECT_FALSE(FOutput->HasSides()) << "no side to silence alone";
}

TEST_F(PulseOutput, ServerAwayAnswersBadDeviceAndComesBackWithTheRouting) {
    Write(655 * 50); // left only
    StopServer();
    EXPECT_TRUE(SpinUntil([this] { return !FOutput->Ready(); }));
    uint32_t Read = 0;
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_EQ(FOutput->ReadWord(Read), SoundNoDevice);
    EXPECT_EQ(FOutput->WriteWord(655 * 10), SoundNoDevice);
    EXPECT_EQ(FOutput->SetMaster(655 * 10), SoundNoDevice);
    EXPECT_FALSE(FOutput->Play(Wave(8000, 800), true));
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(50)); // no waiting
    EXPECT_EQ(FOutput->ChannelCount(), 0u);

    StartServer("tembrel_sink"); // a fresh server: both channels at 100 %
    ASSERT_TRUE(FOutput->WaitReady(3000));
    AnswerReport();
    WaitForVolumes({65536, 0});
    EXPECT_EQ(SinkVolumes(), (std::vector<uint32_t>{65536, 0}));
    EXPECT_EQ(FOutput->WriteWord(655 * 40 * 0x10001), SoundOk);
}

// A server that stops answering (stopped, as SIGSTOP does) holds nobody for
// longer than the time limit: the sound gives up, the output counts as away
// (the volume calls answer at once) and it comes back once the server wakes.
TEST_F(PulseOutput, AHungServerHoldsNoCallLongerThanTheLimit) {
    using namespace std::chrono;
    Write(655 * 50); // left only
    WaitForVolumes({Percent(50), 0});
    const std::string Pid = Capture("cat '" + FDir + "/pid'");
    ASSERT_EQ(std::system(("kill -STOP " + Pid).c_str()), 0);
    // A write is sent and not waited for: a key acts at once.
    auto Start = steady_clock::now();
    EXPECT_TRUE(Write(655 * 40));
    EXPECT_LT(steady_clock::now() - Start, milliseconds(50));
    Start = steady_clock::now();
    EXPECT_FALSE(FOutput->Play(Wave(8000, 800), true));
    const auto Took = duration_cast<milliseconds>(steady_clock::now() - Start).count();
    EXPECT_GE(Took, TPulseOutput::ServerWaitMs - 100);
    EXPECT_LT(Took, TPulseOutput::ServerWaitMs + 1000);
    Start = steady_clock::now();
    uint32_t Read = 0;
    EXPECT_EQ(FOutput->ReadWord(Read), SoundNoDevice);
    EXPECT_EQ(FOutput->WriteWord(655 * 10), SoundNoDevice);
    EXPECT_FALSE(FOutput->Play(Wave(8000, 800), false));
    EXPECT_LT(steady_clock::now() - Start, milliseconds(50));

    ASSERT_EQ(std::system(("kill -CONT " + Pid).c_str()), 0);
    ASSERT_TRUE(FOutput->WaitReady(3000));
    AnswerReport();
    EXPECT_TRUE(FOutput->Play(Wave(8000, 800), true));
    // The level is the last one the server took before it was dropped.
    const std::vector<uint32_t> Kept = SinkVolumes();
    ASSERT_EQ(Kept.size(), 2u);
    EXPECT_TRUE(Kept[0] == Percent(40) || Kept[0] == Percent(50)) << Kept[0];
    EXPECT_EQ(Kept[1], 0u) << "the routing kept";
}

// The program's end asked for by a signal: a sound being heard stops early.
TEST_F(PulseOutput, ASoundIsCutShortWhenAsked) {
    using namespace std::chrono;
    const auto Start = steady_clock::now();
    FOutput->CutShortWhen([Start] { return steady_clock::now() - Start > milliseconds(300); });
    EXPECT_FALSE(FOutput->Play(Wave(8000, 8000 * 3), true)); // three seconds
    const auto Took = duration_cast<milliseconds>(steady_clock::now() - Start).count();
    EXPECT_GE(Took, 300);
    EXPECT_LT(Took, 600);
    Spin(100);
    const std::string Inputs = Pactl("list short sink-inputs");
    EXPECT_EQ(std::count(Inputs.begin(), Inputs.end(), '\n'), 0) << "the stream is gone: " << Inputs;
    EXPECT_TRUE(FOutput->Ready()) << "a cut sound leaves the server as it was";
}

TEST_F(PulseOutput, SoundsPlaySynchronouslyOrAsynchronously) {
    using namespace std::chrono;
    const std::string HalfSecond = Wave(8000, 4000);
    auto Start = steady_clock::now();
    EXPECT_TRUE(FOutput->Play(HalfSecond, true));
    const auto SyncTook = duration_cast<milliseconds>(steady_clock::now() - Start).count();
    EXPECT_GE(SyncTook, 450);
    EXPECT_LT(SyncTook, 3000);

    Start = steady_clock::now();
    EXPECT_TRUE(FOutput->Play(HalfSecond, false));
    EXPECT_TRUE(FOutput->Play(HalfSecond, false)); // replaces the first
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - Start).count(), 100);
    // The server holds one stream of ours, not two.
    Spin(100);
    const std::string Inputs = Pactl("list short sink-inputs");
    EXPECT_EQ(std::count(Inputs.begin(), Inputs.end(), '\n'), 1) << Inputs;

    EXPECT_FALSE(FOutput->Play("not a wave file", true));
}

// The program hears of every change it did not make: the first sink, a
// change made elsewhere, a new default sink
// and the server back; never of its own writes.
TEST_F(PulseOutput, ChangesReportedAreThoseMadeElsewhere) {
    auto WaitForChanges = [this](uint32_t Wanted) {
        SpinUntil([&] { return FOutput->Changes() >= Wanted; });
        Spin(200); // and no more come
        return FOutput->Changes();
    };
    int Calls = 0;
    FOutput = std::make_unique<TPulseOutput>("Tembrel test", Server(), [&Calls] { ++Calls; });
    EXPECT_EQ(WaitForChanges(1), 1u) << "the first sink";

    for (uint32_t P = 10; P <= 60; P += 10) {
        FOutput->WriteWord(655 * P * 0x10001);
        FOutput->WriteWord(655 * P);
        FOutput->SetMaster(655 * P);
    }
    EXPECT_EQ(WaitForChanges(2), 1u) << "own writes";

    // Raised elsewhere: one report, and the level is there to be read.
    Pactl("set-sink-volume @DEFAULT_SINK@ 70%");
    EXPECT_EQ(WaitForChanges(2), 2u);
    uint32_t Read = 0;
    ASSERT_EQ(FOutput->ReadWord(Read), SoundOk);
    EXPECT_EQ(Read, uint32_t(std::lround(PactlPercent(70) * 65535.0 / 65536)) * 0x10001);

    Pactl("load-module module-null-sink sink_name=second channels=2");
    Pactl("set-default-sink second");
    EXPECT_EQ(WaitForChanges(3), 3u) << "a new default sink";

    StopServer();
    StartServer("tembrel_sink");
    EXPECT_EQ(WaitForChanges(4), 4u) << "the server back";
    EXPECT_EQ(Calls, 4);
}

// A change made elsewhere before the program waits in a call for an answer
// is seen by the wait, which serves the connection, but reported only once
// the call has returned and the event loop runs: once for both changes. The
// wait runs nothing else of the event loop either.
TEST_F(PulseOutput, AChangeSeenInACallIsReportedOnceAfterIt) {
    using namespace std::chrono;
    bool InCall = false;
    int Calls = 0, CallsInside = 0;
    FOutput = std::make_unique<TPulseOutput>("Tembrel test", Server(), [&] {
        ++Calls;
        if (InCall) ++CallsInside;
    });
    ASSERT_TRUE(FOutput->Ready());
    ASSERT_TRUE(SpinUntil([&] { return Calls == 1; })) << "the first sink";
    bool TimerRan = false;
    QTimer::singleShot(0, [&] { TimerRan = true; });
    const uint32_t Before = FOutput->Changes();

    InCall = true;
    Pactl("set-sink-volume @DEFAULT_SINK@ 70%");
    Pactl("set-sink-volume @DEFAULT_SINK@ 40%");
    // The server sent its events before it answers a question asked now:
    // the wait for the answer takes them, and the output asks for the sink;
    // the answer to that comes before the answer to a second question.
    EXPECT_TRUE(FOutput->RestoreSides(FOutput->OutputName()));
    EXPECT_TRUE(FOutput->RestoreSides(FOutput->OutputName()));
    InCall = false;
    EXPECT_GT(FOutput->Changes(), Before) << "the waits served the connection";
    EXPECT_EQ(CallsInside, 0);
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(TimerRan) << "a wait ran Qt's event loop";

    Spin(100);
    EXPECT_EQ(Calls, 2);
    EXPECT_TRUE(TimerRan);
    uint32_t Read = 0;
    ASSERT_EQ(FOutput->ReadWord(Read), SoundOk);
    EXPECT_EQ(Read, uint32_t(std::lround(PactlPercent(40) * 65535.0 / 65536)) * 0x10001);
}

// A sound heard synchronously (the talking clock's clips) lasts seconds: the
// event loop runs meanwhile, so a key's write goes out and a change elsewhere
// is reported while it plays. A new sound from a handler replaces it, and the
// application's end does not wait for it.
TEST_F(PulseOutput, ASoundHeardLetsTheEventLoopRun) {
    using namespace std::chrono;
    const std::string HalfSecond = Wave(8000, 4000);
    auto Start = steady_clock::now();
    milliseconds WrittenAt{-1};
    QTimer::singleShot(100, [&] {
        WrittenAt = duration_cast<milliseconds>(steady_clock::now() - Start);
        EXPECT_TRUE(Write(uint32_t(655 * 30) << 16)); // right only
        EXPECT_LT(WaitForVolumes({0, Percent(30)}), milliseconds(300)) << "the write went out at once";
    });
    const uint32_t Reports = FReports;
    std::thread Elsewhere([this] {
        std::this_thread::sleep_for(milliseconds(150));
        Pactl("set-sink-volume tembrel_sink 20% 20%");
    });
    EXPECT_TRUE(FOutput->Play(HalfSecond, true));
    const auto Took = duration_cast<milliseconds>(steady_clock::now() - Start);
    Elsewhere.join();
    EXPECT_GE(Took.count(), 450);
    EXPECT_GE(WrittenAt.count(), 0) << "the timer ran while the sound was heard";
    EXPECT_LT(WrittenAt, Took - milliseconds(200));
    EXPECT_GT(FReports, Reports) << "the change elsewhere was reported while the sound played";

    // Replaced from a handler: the first one ends there, the second plays on.
    Start = steady_clock::now();
    QTimer::singleShot(100, [&] { EXPECT_TRUE(FOutput->Play(Wave(8000, 8000 * 2), false)); });
    EXPECT_FALSE(FOutput->Play(Wave(8000, 8000 * 3), true));
    EXPECT_LT(steady_clock::now() - Start, milliseconds(600));
    Spin(100);
    std::string Inputs = Pactl("list short sink-inputs");
    EXPECT_EQ(std::count(Inputs.begin(), Inputs.end(), '\n'), 1) << Inputs;
    FOutput->StopClip();

    // The application asked to end from a handler.
    Start = steady_clock::now();
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    EXPECT_FALSE(FOutput->Play(Wave(8000, 8000 * 3), true));
    EXPECT_LT(steady_clock::now() - Start, milliseconds(600));
    // Event loops run again for the tests after this one.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    Spin(100);
    Inputs = Pactl("list short sink-inputs");
    EXPECT_EQ(std::count(Inputs.begin(), Inputs.end(), '\n'), 0) << Inputs;
}
