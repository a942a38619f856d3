// One program's sound routed alone on Windows: the audio sessions of the
// focused program's processes, through fakes of the sessions that keep an
// application's levels for its next session as the system does.
#include "platform/win32/audio/process_tree.h"
#include "win32/endpoint_rig.h"

#include <gtest/gtest.h>

#include <mmreg.h>

namespace {

// An image path names the program in Processes and is also part of its sessions' identifiers. Two
// processes with the same image and grouping therefore share one set of kept levels on an
// endpoint.
const std::wstring ShellImage = L"C:\\Windows\\explorer.exe";
const std::wstring OwnImage = L"C:\\Tembrel\\tembrel.exe";
const std::wstring PlayerImage = L"C:\\Program Files\\Player\\player.exe";
const std::wstring OtherImage = L"C:\\Program Files\\Other\\other.exe";
// A session started with this grouping gets an identifier of its own, so it neither takes over nor
// changes the levels kept under the default grouping.
const wchar_t* const SecondGrouping = L"{22222222-2222-2222-2222-222222222222}";

constexpr TProgramSides LeftOnly = TProgramSides::LeftOnly;
constexpr TProgramSides RightOnly = TProgramSides::RightOnly;
constexpr TProgramSides Both = TProgramSides::Both;
constexpr TProgramRouting Routed = TProgramRouting::Routed;
constexpr TProgramRouting NoStreams = TProgramRouting::NoStreams;

// The shell (10) started this program (1), the player (100) and another
// program (200); the player started a process it plays from (101).
struct TProgramRig : TEndpointRig {
    // Channels are the endpoint's own volume levels, one for each channel. They are unrelated to
    // the levels of the sessions the tests start.
    explicit TProgramRig(std::vector<float> Channels = {0.6f, 0.6f}) : TEndpointRig(std::move(Channels)) {
        Processes.Own = 1;
        Processes.Shell = 10;
        // The start numbers matter as much as the parents: a child counts as started by its parent
        // only if it is not older. 101 at 310 belongs to 100 at 300; a process added with parent
        // 100 and start 250 does not.
        Processes.Add(10, 4, 100, ShellImage);
        Processes.Add(1, 10, 200, OwnImage);
        Processes.Add(100, 10, 300, PlayerImage);
        Processes.Add(101, 100, 310, PlayerImage);
        Processes.Add(200, 10, 400, OtherImage);
    }
};

// For changes made on another thread: it looks again until the levels match and gives false once
// Limit has passed.
bool Plays(TFakeSession& Session, const std::vector<float>& Expected,
           std::chrono::milliseconds Limit = std::chrono::milliseconds(2000)) {
    return WaitUntil([&] { return Near(Session.Levels(), Expected); }, Limit);
}

// Looks once, without waiting. It suits levels that must be right by the time a call returns, or
// that must not have changed at all.
void ExpectLevels(const std::vector<float>& Levels, const std::vector<float>& Expected,
                  const std::string& What) {
    EXPECT_TRUE(Near(Levels, Expected)) << What << ": " << ::testing::PrintToString(Levels);
}

} // namespace

TEST(ProcessTree, IsTheProgramAndWhatItStartedNothingOlderNothingOfOursNothingBelowTheShell) {
    // Id and parent; each started at 10 times its number, 103 before 100.
    const std::vector<TProcessEntry> Processes = {
        {10, 4},   {1, 10},  {100, 10},  {101, 100}, {102, 101}, {103, 100},
        {200, 10}, {300, 1}, {400, 401}, {401, 400}, {500, 0},
    };
    // Process 100 gives 1000 and its child 101 gives 1010, while 103 gives 5 and so is too old to
    // be a child of 100. 500 gives 0, the value for an unknown start.
    auto StartedOf = [](uint32_t Id) -> uint64_t { return Id == 103 ? 5 : Id == 500 ? 0 : Id * 10ull; };
    struct TCase {
        const char* What;
        uint32_t Root;
        uint32_t Shell;
        std::set<uint32_t> Expected;
    };
    // With Shell 0 there is no shell to stop at, so the tree of 10 takes in 100, 101, 102 and 200.
    // It still leaves out 1, which is this program, and 300 below it. In the cycle, 400 and 401
    // name each other as parent, and the walk has to end all the same.
    const TCase Cases[] = {
        {"children and grandchildren, not an older one", 100, 10, {100, 101, 102}},
        {"nothing started from the shell is part of it", 10, 10, {10}},
        {"neither this program nor what it started", 10, 0, {10, 100, 101, 102, 200}},
        {"this program itself", 1, 10, {}},
        {"numbers used again round in a cycle", 400, 10, {400, 401}},
        {"one that tells no start", 500, 10, {500}},
        {"one that is not there", 999, 10, {999}},
    };
    // The third argument is this program's own process, 1 in every case.
    for (const TCase& Case : Cases)
        EXPECT_EQ(ProcessTree(Case.Root, Processes, 1, Case.Shell, StartedOf), Case.Expected) << Case.What;
}

TEST(ProgramRouting, RoutesTheSessionsOfTheProgramsProcessesAndOnlyThose) {
    TProgramRig Rig;
    // A process whose parent number is the player's, started before it:
    // its parent was another process, long gone.
    Rig.Processes.Add(102, 100, 250, L"C:\\Old\\old.exe");
    auto Player = Rig.Sessions->Start(100, PlayerImage, 2);
    // The child plays under the second grouping, so the routing has to find it through its process
    // and not through the player's session identifier.
    auto Child = Rig.Sessions->Start(101, PlayerImage, 2, SecondGrouping);
    auto Old = Rig.Sessions->Start(102, L"C:\\Old\\old.exe", 2);
    auto Other = Rig.Sessions->Start(200, OtherImage, 2);
    auto Own = Rig.Sessions->Start(1, OwnImage, 2);
    auto System = Rig.Sessions->StartSystemSounds(2);
    // Both writes come before the routing, so 0.8 is the level the output finds. They are also
    // entries 0 and 1 of the session's write contexts.
    Player->SetChannelVolume(0, 0.8f, nullptr); // the session's own level, which the kept side keeps
    Player->SetChannelVolume(1, 0.8f, nullptr);
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_TRUE(Output.CanRouteProgram());

    EXPECT_EQ(Output.RouteProgram(100, LeftOnly), Routed);
    ExpectLevels(Player->Levels(), {0.8f, 0}, "the player, left only");
    ExpectLevels(Child->Levels(), {1, 0}, "the process it plays from");
    // Each of these falls out for another reason: an older process with a reused parent number, a
    // program beside the player, this program itself, and the system sounds.
    for (TFakeSession* Untouched : {Old.Get(), Other.Get(), Own.Get(), System.Get()})
        ExpectLevels(Untouched->Levels(), {1, 1}, "another program, this program, the system sounds");
    // Routing works on session levels alone; writing to the endpoint's volume would silence a side
    // for every program.
    ExpectLevels(Rig.Volume->Levels(), {0.6f, 0.6f}, "the output as a whole");

    // The right channel stands at 0 by now, so its 0.8 cannot be read back from the session. The
    // output must remember the level from before the first routing, through a change of sides too.
    EXPECT_EQ(Output.RouteProgram(100, RightOnly), Routed);
    ExpectLevels(Player->Levels(), {0, 0.8f}, "the player, right only");
    ExpectLevels(Child->Levels(), {0, 1}, "its child, right only");
    const std::vector<GUID> Contexts = Player->WriteContexts();
    // Without a write by the output the loop below would have nothing to check and would pass; it
    // starts at 2 to skip the test's own two writes.
    ASSERT_GT(Contexts.size(), 2u);
    for (size_t I = 2; I < Contexts.size(); ++I)
        EXPECT_FALSE(IsEqualGUID(Contexts[I], GUID_NULL)) << "our writes carry a context of our own";

    EXPECT_EQ(Output.RouteProgram(100, Both), Routed);
    ExpectLevels(Player->Levels(), {0.8f, 0.8f}, "the player, both");
    ExpectLevels(Child->Levels(), {1, 1}, "its child, both");

    // The shell plays its own sounds; the programs started from it are no
    // part of it.
    auto Shell = Rig.Sessions->Start(10, ShellImage, 2);
    // The player's parent is 10, so a tree that went on below the shell would turn the player to
    // {0, 0.8} here.
    EXPECT_EQ(Output.RouteProgram(10, RightOnly), Routed);
    ExpectLevels(Shell->Levels(), {0, 1}, "the shell's own session");
    ExpectLevels(Player->Levels(), {0.8f, 0.8f}, "a program started from the shell");
    EXPECT_EQ(Output.RouteProgram(10, Both), Routed);
    EXPECT_EQ(TFakeSessionManager::Faults(), 0);
}

TEST(ProgramRouting, ASessionsChannelsFollowTheEndpointsMapWhenTheCountsAgree) {
    struct TCase {
        const char* What;
        WORD EndpointChannels;
        DWORD Mask;
        size_t SessionChannels;
        // Levels expected after LeftOnly, starting from 1 on each channel.
        std::vector<float> LeftOnly; // NoStreams when empty
    };
    // With six channels on both sides the endpoint's mask decides: front left and side left stay,
    // and the centre and LFE go silent with the right side. Where the counts differ the mask does
    // not describe the session, so its own count decides: two channels give {1, 0} and four give
    // {1, 0, 1, 0}. A single channel has no side to drop.
    const TCase Cases[] = {
        // FL FR FC LFE SL SR: the centre carries both languages
        {"5.1 side, as the endpoint", 6, 0x60F, 6, {1, 0, 0, 0, 1, 0}},
        {"stereo on 5.1", 6, 0x60F, 2, {1, 0}},
        // FL FR BL BR, the usual layout of four
        {"four on stereo", 2, 0x3, 4, {1, 0, 1, 0}},
        {"mono", 2, 0x3, 1, {}},
    };
    for (const TCase& Case : Cases) {
        // The volume and the audio client must agree on the channel count, so the rig's device is
        // replaced by one built for the case. The rig's session manager is handed to the new
        // device, and all this is done before Rig.Start.
        TProgramRig Rig(std::vector<float>(Case.EndpointChannels, 0.5f));
        auto Client = MakeFake<TFakeAudioClient>(Case.EndpointChannels, Case.Mask);
        Rig.Device = MakeFake<TFakeDevice>(Rig.Volume.Get(), Client.Get(), nullptr);
        Rig.Device->SetSessions(Rig.Sessions.Get());
        Rig.Enumerator->SetDefault(Rig.Device.Get());
        auto Player = Rig.Sessions->Start(100, PlayerImage, Case.SessionChannels);
        TWin32SoundOutput& Output = Rig.Start();

        if (Case.LeftOnly.empty()) {
            EXPECT_EQ(Output.RouteProgram(100, LeftOnly), NoStreams) << Case.What;
            // A refused routing must not have written to the session on the way.
            ExpectLevels(Player->Levels(), std::vector<float>(Case.SessionChannels, 1), Case.What);
            continue;
        }
        EXPECT_EQ(Output.RouteProgram(100, LeftOnly), Routed) << Case.What;
        ExpectLevels(Player->Levels(), Case.LeftOnly, Case.What);
        // The centre and LFE channels belong to neither side, yet they too must come back to 1.
        EXPECT_EQ(Output.RouteProgram(100, Both), Routed) << Case.What;
        ExpectLevels(Player->Levels(), std::vector<float>(Case.SessionChannels, 1), Case.What);
    }
}

TEST(ProgramRouting, NoStreamsChangesNothing) {
    TProgramRig Rig;
    auto Other = Rig.Sessions->Start(200, OtherImage, 2);
    auto Mono = Rig.Sessions->Start(100, PlayerImage, 1);
    TWin32SoundOutput& Output = Rig.Start();
    // A routing is already in force when the next two calls find nothing to route; neither of them
    // may end it.
    EXPECT_EQ(Output.RouteProgram(200, LeftOnly), Routed);

    EXPECT_EQ(Output.RouteProgram(100, RightOnly), NoStreams) << "one channel only";
    // 101 runs but has no session. Its parent's session does not count for it, as the tree only
    // goes down from the process asked for.
    EXPECT_EQ(Output.RouteProgram(101, RightOnly), NoStreams) << "plays nothing";
    ExpectLevels(Mono->Levels(), {1}, "the mono session");
    ExpectLevels(Other->Levels(), {1, 0}, "the program routed before stays routed");
}

TEST(ProgramRouting, NewSessionsOfTheRoutedProgramAreRoutedAsTheyAppear) {
    TProgramRig Rig;
    auto Player = Rig.Sessions->Start(100, PlayerImage, 2);
    TWin32SoundOutput& Output = Rig.Start();
    // The count is shared by all fakes, so the test compares with its value here and not with
    // zero.
    const int Faults = TFakeSessionManager::Faults();
    ASSERT_EQ(Output.RouteProgram(100, RightOnly), Routed);
    EXPECT_EQ(Rig.Sessions->ListenerCount(), 1u);

    // A second stream of the player, a process it started since, another
    // program: each told a little later, on the system's thread.
    Rig.Processes.Add(103, 100, 320, PlayerImage);
    // Nothing is kept under this grouping, so the session starts at {1, 1} and only the routing
    // can bring it to {0, 1}.
    auto Second = Rig.Sessions->Start(100, PlayerImage, 2, SecondGrouping);
    // This one shares the player's identifier and is born with the kept {0, 1}. The output never
    // sees it at full level, yet has to put it back to {1, 1} later.
    auto Started = Rig.Sessions->Start(103, PlayerImage, 2);
    auto Other = Rig.Sessions->Start(200, OtherImage, 2);
    EXPECT_TRUE(Plays(*Second, {0, 1}));
    EXPECT_TRUE(Plays(*Started, {0, 1}));
    // That a level stays as it is cannot be waited for, so the late notifications get their time
    // first.
    Rig.Settle();
    ExpectLevels(Other->Levels(), {1, 1}, "another program's new session");
    EXPECT_EQ(TFakeSessionManager::Faults(), Faults) << "the notification neither waits nor calls the system";

    EXPECT_EQ(Output.RouteProgram(100, Both), Routed);
    for (TFakeSession* Session : {Player.Get(), Second.Get(), Started.Get()})
        ExpectLevels(Session->Levels(), {1, 1}, "put back");
    // Checked without waiting: the registration has to be gone when RouteProgram returns.
    EXPECT_EQ(Rig.Sessions->ListenerCount(), 0u) << "nothing is listened to once nothing is routed";
    // A grouping not used before, so that no kept levels can decide the result.
    auto Later = Rig.Sessions->Start(100, PlayerImage, 2, L"{33333333-3333-3333-3333-333333333333}");
    Rig.Settle();
    ExpectLevels(Later->Levels(), {1, 1}, "a session after the routing");
}

// Whichever way the routing ends, no session of the player is left
// one-sided, and the system keeps both sides for its next session.
TEST(ProgramRouting, BothAnotherProgramAndTheProgramsEndPutEverythingBack) {
    enum class TEnd { Both, Another, ProgramEnded, EndedRefusingLevels };
    const struct {
        const char* What;
        TEnd End;
    } Cases[] = {
        {"both", TEnd::Both},
        {"another program routed", TEnd::Another},
        {"the program ended", TEnd::ProgramEnded},
        {"the program ended, its session taking no more levels", TEnd::EndedRefusingLevels},
    };
    for (const auto& Case : Cases) {
        TProgramRig Rig;
        auto Player = Rig.Sessions->Start(100, PlayerImage, 2);
        auto Other = Rig.Sessions->Start(200, OtherImage, 2);
        const std::wstring Identifier = Rig.Sessions->IdentifierOf(PlayerImage);
        TWin32SoundOutput& Output = Rig.Start();
        ASSERT_EQ(Output.RouteProgram(100, LeftOnly), Routed) << Case.What;
        // The system keeps the silenced side as if the user had chosen it. Putting back the live
        // session alone would not do if this stayed at {1, 0}.
        ExpectLevels(Rig.Sessions->Remembered(Identifier), {1, 0}, "what the system keeps while routed");

        switch (Case.End) {
        case TEnd::Both:
            EXPECT_EQ(Output.RouteProgram(100, Both), Routed) << Case.What;
            break;
        case TEnd::Another:
            // Only one program is routed at a time, so routing 200 must first or also put back the
            // player.
            EXPECT_EQ(Output.RouteProgram(200, RightOnly), Routed) << Case.What;
            ExpectLevels(Other->Levels(), {0, 1}, Case.What);
            break;
        case TEnd::ProgramEnded:
        case TEnd::EndedRefusingLevels:
            *Rig.Sessions->RefusesExpired = Case.End == TEnd::EndedRefusingLevels;
            // The expired session is out of the list; its levels can be put back only through a
            // control the output still holds.
            Rig.Sessions->Expire(*Player);
            Rig.Processes.End(100);
            Rig.Processes.End(101);
            break;
        }
        // A session that refuses levels stays at {1, 0}, and so do the kept levels. That case can
        // be settled only by the program's next session.
        if (Case.End != TEnd::EndedRefusingLevels) {
            EXPECT_TRUE(Plays(*Player, {1, 1})) << Case.What;
            EXPECT_TRUE(WaitUntil([&] {
                return Near(Rig.Sessions->Remembered(Identifier), {1, 1});
            })) << Case.What;
        }

        // The player starts again: its first session plays both sides, put
        // back as it appears where the system kept it one-sided.
        Rig.Processes.Add(300, 10, 900, PlayerImage);
        // The process number is new and only the identifier is the same. In the refusing case this
        // session is born at {1, 0}, so the output has to recognise it by its identifier.
        auto Next = Rig.Sessions->Start(300, PlayerImage, 2);
        EXPECT_TRUE(Plays(*Next, {1, 1})) << Case.What;
        EXPECT_TRUE(WaitUntil([&] {
            return Near(Rig.Sessions->Remembered(Identifier), {1, 1});
        })) << Case.What;
        // After "another" program 200 is still routed and its new sessions must be heard. In the
        // other cases nothing is routed, and listening ends once nothing is left to put back.
        if (Case.End != TEnd::Another) {
            EXPECT_TRUE(WaitUntil([&] { return Rig.Sessions->ListenerCount() == 0; })) << Case.What;
        }
    }
}

TEST(ProgramRouting, AfterAnAudioServiceRestartTheProgramsNewSessionsAreRouted) {
    TProgramRig Rig;
    auto Player = Rig.Sessions->Start(100, PlayerImage, 2);
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_EQ(Output.RouteProgram(100, LeftOnly), Routed);

    // From here on the first session and the output's session manager fail for good, even after
    // the service starts again. The calls below drop the registrations as well, so no callback
    // tells the output.
    FakeAudioService().Stop(RPC_E_DISCONNECTED);
    Rig.Volume->ForgetRegistrations();
    Rig.Enumerator->ForgetRegistrations();
    Rig.Sessions->ServiceWent();
    FakeAudioService().Start();
    // The player makes its stream again; the system starts it one-sided, as
    // it kept it. Nobody tells: the check timer makes everything again.
    auto Again = Rig.Sessions->Start(100, PlayerImage, 2);
    ExpectLevels(Again->Levels(), {1, 0}, "born with the kept levels");
    // ServiceWent cleared the listeners, so a count of 1 means a new registration. Waiting for it
    // keeps the next RouteProgram from meeting the old, dead manager.
    EXPECT_TRUE(WaitUntil([&] { return Rig.Sessions->ListenerCount() == 1; })) << "listened to anew";

    // The new session was born at {1, 0}, so the 1 expected on the right cannot come from its
    // right channel.
    EXPECT_EQ(Output.RouteProgram(100, RightOnly), Routed);
    ExpectLevels(Again->Levels(), {0, 1}, "its own level is both sides' full level");
    EXPECT_EQ(Output.RouteProgram(100, Both), Routed);
    ExpectLevels(Again->Levels(), {1, 1}, "put back");
    ExpectLevels(Rig.Sessions->Remembered(Again->Identifier()), {1, 1}, "kept for the next session");
}

TEST(ProgramRouting, ANewDefaultEndpointTakesTheRoutingAndTheOldOneIsPutBack) {
    TProgramRig Rig;
    auto Player = Rig.Sessions->Start(100, PlayerImage, 2);
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_EQ(Output.RouteProgram(100, LeftOnly), Routed);

    auto Phones = MakeFake<TFakeEndpointVolume>(std::vector<float>{0.4f, 0.4f});
    // Each manager has its own kept levels, so the player's session here starts at {1, 1} although
    // the old endpoint keeps {1, 0}.
    auto PhoneSessions = MakeFake<TFakeSessionManager>(L"headphones");
    auto PhoneDevice = MakeFake<TFakeDevice>(Phones.Get(), nullptr, nullptr);
    PhoneDevice->SetSessions(PhoneSessions.Get());
    // Started before the default changes, so the output must find it in the session list and not
    // wait to be told of it.
    auto OnPhones = PhoneSessions->Start(100, PlayerImage, 2); // the player follows the default
    Rig.Enumerator->ChangeDefault(PhoneDevice.Get());

    EXPECT_TRUE(Plays(*OnPhones, {1, 0}));
    EXPECT_TRUE(Plays(*Player, {1, 1})) << "the old endpoint's session put back";
    // Old sessions put back means no more listening there; the routing lives on at the new
    // endpoint only.
    EXPECT_EQ(Rig.Sessions->ListenerCount(), 0u);
    EXPECT_EQ(PhoneSessions->ListenerCount(), 1u);
    EXPECT_EQ(Output.RouteProgram(100, Both), Routed);
    ExpectLevels(OnPhones->Levels(), {1, 1}, "put back on the new endpoint");
}

// An end that did not clean up (a kill, a crash) leaves the player
// one-sided, and the system keeps that for its next session. The record
// written before the routing lets the next start put back that, and only that.
TEST(ProgramRouting, TheRecordUndoesWhatAKillLeftBehind) {
    for (const bool PlayerEndedMeanwhile : {false, true}) {
        const std::string What =
            PlayerEndedMeanwhile ? "the player ended meanwhile" : "the player still plays";
        TProgramRig Rig;
        auto Player = Rig.Sessions->Start(100, PlayerImage, 2);
        auto Other = Rig.Sessions->Start(200, OtherImage, 2);
        // It looks just like a session left behind by the routing. Only the record can tell the
        // two apart, so an undo that went by levels would wrongly change it.
        Other->SetChannelVolume(1, 0.0f, nullptr); // one-sided by someone else
        const std::wstring Identifier = Rig.Sessions->IdentifierOf(PlayerImage);

        TWin32SoundOutput& First = Rig.Start();
        // Taken before RouteProgram, so that it exists already if the program is killed right
        // after the first write.
        const std::string Record = First.ProgramRoutingRecord(100);
        EXPECT_EQ(Record.find_first_of("\r\n"), std::string::npos) << "one line";
        ASSERT_EQ(First.RouteProgram(100, LeftOnly), Routed);
        // Dropping both without RouteProgram(Both) plays the kill; the levels checked below show
        // that their destructors put nothing back.
        Rig.Keeper.reset();
        Rig.Output.reset(); // killed: nothing is put back
        ExpectLevels(Player->Levels(), {1, 0}, What);

        if (!PlayerEndedMeanwhile) {
            TWin32SoundOutput& Next = Rig.Start();
            EXPECT_TRUE(Next.UndoProgramRouting(Record)) << What;
            ExpectLevels(Player->Levels(), {1, 1}, What);
            ExpectLevels(Rig.Sessions->Remembered(Identifier), {1, 1}, What);
            ExpectLevels(Other->Levels(), {1, 0}, "not in the record");
            continue;
        }
        Rig.Sessions->Expire(*Player);
        Rig.Processes.End(100);
        Rig.Processes.End(101);
        TWin32SoundOutput& Next = Rig.Start();
        // The session has left the list, but the system still keeps {1, 0} for the player. False
        // says that the record is not yet done with.
        EXPECT_FALSE(Next.UndoProgramRouting(Record)) << "the player's next session is still to come";
        ExpectLevels(Other->Levels(), {1, 0}, "not in the record");

        Rig.Processes.Add(300, 10, 900, PlayerImage);
        // Born at {1, 0} under process 300, while the record was made for process 100: the match
        // has to go by the session identifier.
        auto Again = Rig.Sessions->Start(300, PlayerImage, 2);
        EXPECT_TRUE(Plays(*Again, {1, 1})) << "put back as it appears";
        ExpectLevels(Rig.Sessions->Remembered(Identifier), {1, 1}, What);
        EXPECT_TRUE(WaitUntil([&] { return Rig.Sessions->ListenerCount() == 0; })) << What;
        // The same record may be given again; the answer goes by what is left to put back now.
        EXPECT_TRUE(Next.UndoProgramRouting(Record)) << "everything it names plays both sides now";
    }
}

TEST(ProgramRouting, WithoutTheEndpointNoProgramIsRouted) {
    TProgramRig Rig;
    // Set before Rig.Start, as the output chooses its backend there and falls back when the
    // endpoint gives no channel count.
    Rig.Volume->ChannelCountResult = E_NOTIMPL; // as under Wine
    auto Player = Rig.Sessions->Start(100, PlayerImage, 2);
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_EQ(Output.Backend(), TSoundBackend::Fallback);
    EXPECT_FALSE(Output.CanRouteProgram());
    // Failed and not NoStreams: the player does have a stereo session, but this backend cannot
    // reach it.
    EXPECT_EQ(Output.RouteProgram(100, LeftOnly), TProgramRouting::Failed);
    // Both and the undo succeed even here, since nothing was routed and nothing is left to put
    // back.
    EXPECT_EQ(Output.RouteProgram(100, Both), Routed);
    EXPECT_TRUE(Output.ProgramRoutingRecord(100).empty());
    EXPECT_TRUE(Output.UndoProgramRouting("s:anything"));
    ExpectLevels(Player->Levels(), {1, 1}, "untouched");
}
