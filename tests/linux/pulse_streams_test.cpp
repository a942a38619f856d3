// One program's streams routed alone: the volume arithmetic, the journal's
// record and the process tree, then TPulseOutput against a private
// PulseAudio server with its stream memory (module-stream-restore), the
// programs played by paplay.
#include "platform/linux/pulse_output.h"
#include "platform/linux/pulse_streams.h"

#include <pulse/ext-stream-restore.h>

#include "private_servers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

pa_cvolume Volume(std::vector<pa_volume_t> Values) {
    pa_cvolume Result;
    pa_cvolume_init(&Result);
    Result.channels = static_cast<uint8_t>(Values.size());
    for (std::size_t I = 0; I < Values.size(); ++I)
        Result.values[I] = Values[I];
    return Result;
}

std::vector<pa_volume_t> Values(const pa_cvolume& Volume) {
    return std::vector<pa_volume_t>(Volume.values, Volume.values + Volume.channels);
}

const std::vector<TChannelSide> Stereo = {TChannelSide::Left, TChannelSide::Right};
// 5.1: front left, front right, centre, LFE, rear left, rear right.
const std::vector<TChannelSide> Surround = {TChannelSide::Left,   TChannelSide::Right, TChannelSide::Centre,
                                            TChannelSide::Centre, TChannelSide::Left,  TChannelSide::Right};

} // namespace

TEST(PulseStreamVolumes, RoutedAndPutBack) {
    EXPECT_EQ(Values(RoutedStreamVolume(Volume({40000, 40000}), Stereo, TProgramSides::LeftOnly)),
              (std::vector<pa_volume_t>{40000, 0}));
    EXPECT_EQ(Values(RoutedStreamVolume(Volume({1, 2, 3, 4, 5, 6}), Surround, TProgramSides::RightOnly)),
              (std::vector<pa_volume_t>{0, 2, 0, 0, 0, 6}));

    const struct {
        const char* What;
        std::vector<pa_volume_t> Now, Before, Back;
    } Cases[] = {
        {"as it was, unbalanced", {50000, 0}, {50000, 30000}, {50000, 30000}},
        {"the playing side moved since", {60000, 0}, {50000, 30000}, {60000, 60000}},
        {"started one-sided from the memory", {45000, 0}, {45000, 0}, {45000, 45000}},
        {"another channel count", {45000, 0}, {45000, 45000, 45000}, {45000, 45000}},
    };
    for (const auto& Case : Cases) {
        const pa_cvolume Before = Volume(Case.Before);
        EXPECT_EQ(Values(PutBackVolume(Volume(Case.Now), &Before, Stereo)), Case.Back) << Case.What;
    }
    EXPECT_EQ(Values(PutBackVolume(Volume({0, 20000}), nullptr, Stereo)),
              (std::vector<pa_volume_t>{20000, 20000}));

    EXPECT_TRUE(IsOneSided(Volume({0, 0, 0, 0, 7, 0}), Surround));
    EXPECT_FALSE(IsOneSided(Volume({0, 0, 0, 0, 7, 7}), Surround));
    EXPECT_FALSE(IsOneSided(Volume({0, 0}), Stereo)) << "silent is not one-sided";
    EXPECT_FALSE(IsOneSided(Volume({5000}), {TChannelSide::Centre}));
}

TEST(PulseStreamsRecord, ReadsBackWhatItWrites) {
    TStreamsRecord Record;
    Record.Process = 4321;
    Record.Start = 987654321;
    TRememberedStream Remembered;
    pa_channel_map_init_stereo(&Remembered.Map);
    Remembered.Volume = Volume({30000, 0});
    Remembered.Mute = true;
    // A name with a space, a comma and a percent sign, as applications have.
    Record.Keys["sink-input-by-application-name:Web Browser, 100%"] = Remembered;
    const std::string Text = WriteStreamsRecord(Record);
    EXPECT_EQ(Text.find('\n'), std::string::npos);
    EXPECT_EQ(std::count(Text.begin(), Text.end(), ' '), 2) << Text;

    TStreamsRecord Read;
    ASSERT_TRUE(ReadStreamsRecord(Text, Read));
    EXPECT_EQ(Read.Process, 4321u);
    EXPECT_EQ(Read.Start, 987654321u);
    ASSERT_EQ(Read.Keys.size(), 1u);
    const TRememberedStream& Back = Read.Keys.begin()->second;
    EXPECT_EQ(Read.Keys.begin()->first, "sink-input-by-application-name:Web Browser, 100%");
    EXPECT_TRUE(pa_channel_map_equal(&Back.Map, &Remembered.Map));
    EXPECT_EQ(Values(Back.Volume), (std::vector<pa_volume_t>{30000, 30000})) << "its level on every channel";
    EXPECT_TRUE(Back.Mute);

    EXPECT_FALSE(ReadStreamsRecord("sink_name=tembrel_both_ears master=x", Read));
}

TEST(PulseStreamsProcesses, ATreeAndItsStart) {
    const auto Self = static_cast<uint32_t>(getpid());
    EXPECT_NE(ProcessStart(Self), 0u);
    EXPECT_TRUE(DescendsFrom(Self, Self));
    EXPECT_TRUE(DescendsFrom(Self, static_cast<uint32_t>(getppid())));
    EXPECT_FALSE(DescendsFrom(static_cast<uint32_t>(getppid()), Self));
    EXPECT_FALSE(DescendsFrom(Self, 0));

    // A child that ended and was not waited for yet has ended all the same.
    const pid_t Child = fork();
    if (Child == 0) _exit(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ProcessStart(static_cast<uint32_t>(Child)), 0u);
    waitpid(Child, nullptr, 0);
}

namespace {

// The volume the server remembers under Key for a stream's next start, as
// the stream memory's extension lists it; empty when it remembers none.
std::vector<uint32_t> Remembered(const std::string& Server, const std::string& Key) {
    struct TRead {
        std::string Key;
        std::vector<uint32_t> Volume;
        bool Done = false;
    } Read{Key, {}, false};
    pa_mainloop* Loop = pa_mainloop_new();
    pa_context* Context = pa_context_new(pa_mainloop_get_api(Loop), "Tembrel test reader");
    pa_context_connect(Context, Server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr);
    bool Asked = false;
    for (int Round = 0; Round < 2000 && !Read.Done; ++Round) {
        pa_mainloop_iterate(Loop, 0, nullptr);
        const pa_context_state_t State = pa_context_get_state(Context);
        if (!PA_CONTEXT_IS_GOOD(State)) break;
        if (State == PA_CONTEXT_READY && !Asked) {
            Asked = true;
            pa_operation_unref(pa_ext_stream_restore_read(
                Context,
                [](pa_context*, const pa_ext_stream_restore_info* Info, int Eol, void* User) {
                    auto* R = static_cast<TRead*>(User);
                    if (Eol)
                        R->Done = true;
                    else if (Info && R->Key == Info->name)
                        R->Volume.assign(Info->volume.values, Info->volume.values + Info->volume.channels);
                },
                &Read));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pa_context_disconnect(Context);
    pa_context_unref(Context);
    pa_mainloop_free(Loop);
    return Read.Volume;
}

class PulseStreams : public testing::Test {
protected:
    void SetUp() override {
        // The output's events come through the event loop where the program
        // runs one: the waits below serve it.
        static int Argc = 1;
        static char Name[] = "linux_services_tests";
        static char* Argv[] = {Name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(Argc, Argv);
        char Template[] = "/tmp/tembrel-streams-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        FDir = Template;
        ASSERT_EQ(std::system(("sh " TEMBREL_TESTS_LINUX "/pulse-server.sh start '" + FDir + "'").c_str()),
                  0);
        Pactl("load-module module-stream-restore");
        FOutput = std::make_unique<TPulseOutput>("Tembrel test", Server());
        ASSERT_TRUE(FOutput->Ready());
    }
    void TearDown() override {
        FOutput.reset();
        while (!FPlayers.empty())
            End(FPlayers.back());
        std::system(("sh " TEMBREL_TESTS_LINUX "/pulse-server.sh stop '" + FDir + "'").c_str());
        Capture("rm -rf '" + FDir + "'");
    }

    std::string Server() const { return "unix:" + FDir + "/native"; }
    std::string Pactl(const std::string& Arguments) {
        return Capture("pactl -s '" + Server() + "' " + Arguments);
    }

    // A program that plays (silence) until it is ended: paplay under the
    // name Name, or a shell that starts one player at once and another a
    // second later (a program playing from its children), in a process
    // group of its own.
    pid_t Play(const std::string& Name, int Channels = 2, bool Children = false) {
        const std::string Player = "paplay --raw --rate=8000 --channels=" + std::to_string(Channels) +
                                   " --client-name='" + Name + "' --server='" + Server() + "' /dev/zero";
        const std::string Command =
            Children ? Player + " & sleep 1; " + Player + " & wait" : "exec " + Player;
        const char* Argv[] = {"sh", "-c", Command.c_str(), nullptr};
        posix_spawnattr_t Attributes;
        posix_spawnattr_init(&Attributes);
        posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&Attributes, 0);
        pid_t Pid = 0;
        EXPECT_EQ(posix_spawnp(&Pid, "sh", nullptr, &Attributes, const_cast<char**>(Argv), environ), 0);
        posix_spawnattr_destroy(&Attributes);
        FPlayers.push_back(Pid);
        return Pid;
    }
    // Ends a program and its children at once, as a kill -9 of the group.
    void End(pid_t Pid) {
        if (std::find(FPlayers.begin(), FPlayers.end(), Pid) == FPlayers.end()) return;
        FPlayers.erase(std::find(FPlayers.begin(), FPlayers.end(), Pid));
        kill(-Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }

    struct TStream {
        std::string Index;
        std::vector<uint32_t> Volumes;
    };
    // The streams (their index and raw channel volumes) by their
    // application's name.
    std::multimap<std::string, TStream> Streams() {
        const std::string Text = Pactl("list sink-inputs");
        std::multimap<std::string, TStream> Result;
        const std::regex Block("Sink Input #");
        for (std::sregex_token_iterator It(Text.begin(), Text.end(), Block, -1), End; It != End; ++It) {
            const std::string Part = *It;
            std::smatch Index, Name, Line;
            if (!std::regex_search(Part, Index, std::regex("^(\\d+)")) ||
                !std::regex_search(Part, Name, std::regex("application.name = \"([^\"]*)\"")) ||
                !std::regex_search(Part, Line, std::regex("\n\\s*Volume: ([^\n]*)")))
                continue;
            TStream Stream{Index[1], {}};
            const std::string Channels = Line[1];
            const std::regex Channel(R"([a-z-]+: (\d+) /)");
            for (auto C = std::sregex_iterator(Channels.begin(), Channels.end(), Channel);
                 C != std::sregex_iterator(); ++C)
                Stream.Volumes.push_back(uint32_t(std::stoul((*C)[1])));
            Result.emplace(Name[1], Stream);
        }
        return Result;
    }
    // How many streams of Name hold Volumes, and how many it has.
    std::pair<std::size_t, std::size_t> Holding(const std::string& Name,
                                                const std::vector<uint32_t>& Volumes) {
        const auto All = Streams();
        std::size_t Matching = 0;
        for (auto It = All.lower_bound(Name); It != All.upper_bound(Name); ++It)
            Matching += It->second.Volumes == Volumes;
        return {Matching, All.count(Name)};
    }
    // Waits up to 3 s for Count streams of Name, all holding Volumes.
    bool StreamsAre(const std::string& Name, std::size_t Count, const std::vector<uint32_t>& Volumes) {
        return Within([&] { return Holding(Name, Volumes) == std::make_pair(Count, Count); });
    }
    static bool Within(const std::function<bool()>& Done) {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!Done()) {
            if (std::chrono::steady_clock::now() > Until) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string FDir;
    std::unique_ptr<TPulseOutput> FOutput;
    std::vector<pid_t> FPlayers;
};

constexpr uint32_t Full = 65536;

} // namespace

TEST_F(PulseStreams, OneProgramPlaysOneSideAndTheOthersAsTheyAre) {
    const auto Player = static_cast<uint32_t>(Play("player"));
    Play("chat");
    const auto Mono = static_cast<uint32_t>(Play("mono", 1));
    ASSERT_TRUE(StreamsAre("player", 1, {Full, Full}));
    ASSERT_TRUE(StreamsAre("chat", 1, {Full, Full}));
    ASSERT_TRUE(StreamsAre("mono", 1, {Full}));
    ASSERT_TRUE(FOutput->CanRouteProgram());

    const std::string Record = FOutput->ProgramRoutingRecord(Player);
    EXPECT_NE(Record.find("pid=" + std::to_string(Player)), std::string::npos) << Record;
    EXPECT_NE(Record.find("key=sink-input-by-application-name:player,"), std::string::npos) << Record;

    EXPECT_EQ(FOutput->RouteProgram(Player, TProgramSides::RightOnly), TProgramRouting::Routed);
    EXPECT_TRUE(StreamsAre("player", 1, {0, Full}));
    EXPECT_TRUE(StreamsAre("chat", 1, {Full, Full}));
    uint32_t Word = 0;
    ASSERT_EQ(FOutput->ReadWord(Word), SoundOk);
    EXPECT_EQ(Word, 0xFFFFFFFFu) << "the sink keeps both sides";

    // The other side, then a program with one channel only: nothing to
    // route there, and the player's streams are back once another program
    // is asked for.
    EXPECT_EQ(FOutput->RouteProgram(Player, TProgramSides::LeftOnly), TProgramRouting::Routed);
    EXPECT_TRUE(StreamsAre("player", 1, {Full, 0}));
    EXPECT_EQ(FOutput->RouteProgram(Mono, TProgramSides::LeftOnly), TProgramRouting::NoStreams);
    EXPECT_TRUE(StreamsAre("player", 1, {Full, Full}));
    EXPECT_TRUE(StreamsAre("mono", 1, {Full}));
    EXPECT_EQ(FOutput->RouteProgram(999999, TProgramSides::LeftOnly), TProgramRouting::NoStreams)
        << "no process";

    // Both: put back, and what the server remembers for the player's next
    // stream is two-sided.
    EXPECT_EQ(FOutput->RouteProgram(Player, TProgramSides::LeftOnly), TProgramRouting::Routed);
    EXPECT_EQ(FOutput->RouteProgram(Player, TProgramSides::Both), TProgramRouting::Routed);
    EXPECT_TRUE(StreamsAre("player", 1, {Full, Full}));
    EXPECT_EQ(Remembered(Server(), "sink-input-by-application-name:player"),
              (std::vector<uint32_t>{Full, Full}));
    Play("player");
    EXPECT_TRUE(StreamsAre("player", 2, {Full, Full}));
}

TEST_F(PulseStreams, StreamsThatComeAreRoutedAndAProgramsEndPutsItsMemoryBack) {
    // A program playing from its children: the second child starts a second
    // after the routing.
    const pid_t Program = Play("browser", 2, true);
    ASSERT_TRUE(StreamsAre("browser", 1, {Full, Full}));
    EXPECT_EQ(FOutput->RouteProgram(static_cast<uint32_t>(Program), TProgramSides::LeftOnly),
              TProgramRouting::Routed);
    EXPECT_TRUE(StreamsAre("browser", 1, {Full, 0}));
    EXPECT_TRUE(StreamsAre("browser", 2, {Full, 0})) << "the child that came later";

    // Another program under the same name starts one-sided from what the
    // server remembered of the routing: it gets both sides.
    const pid_t Stranger = Play("browser");
    EXPECT_TRUE(Within([&] {
        return Holding("browser", {Full, Full}) == std::pair<std::size_t, std::size_t>(1, 3);
    }));
    EXPECT_EQ(Holding("browser", {Full, 0}).first, 2u);
    End(Stranger);
    ASSERT_TRUE(StreamsAre("browser", 2, {Full, 0}));

    // The routed program's volume set on both sides (its own volume key):
    // its silenced side is silenced again, the level it chose stays.
    const std::string Index = Streams().find("browser")->second.Index;
    Pactl("set-sink-input-volume " + Index + " 32768");
    EXPECT_TRUE(Within([&] {
        const auto All = Streams();
        for (auto It = All.lower_bound("browser"); It != All.upper_bound("browser"); ++It)
            if (It->second.Index == Index) return It->second.Volumes == std::vector<uint32_t>{32768, 0};
        return false;
    }));

    // The program ends (killed with its children): the server remembers its
    // streams one-sided, and the output puts that right, so its next start
    // is two-sided.
    End(Program);
    ASSERT_TRUE(Within([&] { return Streams().empty(); }));
    const std::string Key = "sink-input-by-application-name:browser";
    EXPECT_TRUE(Within([&] {
        const std::vector<uint32_t> Volume = Remembered(Server(), Key);
        return Volume.size() == 2 && Volume[0] == Volume[1] && Volume[0] >= 32768;
    })) << "remembered one-sided";
    Play("browser");
    ASSERT_TRUE(Within([&] { return Streams().count("browser") == 1; }));
    const std::vector<uint32_t> Next = Streams().find("browser")->second.Volumes;
    ASSERT_EQ(Next.size(), 2u);
    EXPECT_TRUE(Next[0] == Next[1] && Next[0] >= 32768) << Next[0] << " " << Next[1];
}

TEST_F(PulseStreams, TheOutputsOwnSoundIsNeverAnotherProgramsStream) {
    // The program that started this one has the focus (a terminal, say):
    // this one's clip plays on both sides all the same.
    ASSERT_TRUE(FOutput->Play(Wave(8000, 8000 * 10, 2), false));
    ASSERT_TRUE(StreamsAre("Tembrel test", 1, {Full, Full}));
    EXPECT_EQ(FOutput->RouteProgram(static_cast<uint32_t>(getppid()), TProgramSides::LeftOnly),
              TProgramRouting::NoStreams);
    EXPECT_TRUE(StreamsAre("Tembrel test", 1, {Full, Full}));
    FOutput->StopClip();
}
