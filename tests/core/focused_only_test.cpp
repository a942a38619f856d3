// Only the focused program: the routing commands act on the streams of the
// program that has the focus, the output itself stays both-sided; where that
// cannot be done the output is routed as a whole and a notice says why.
#include "sound/volume_word.h"
#include "support/sound_fixture.h"

namespace {

const std::string Settings = "C:\\Program Files\\Tembrel\\tembrel.ini";

class FocusedOnlyTest : public TSoundFixture {
protected:
    FocusedOnlyTest() {
        P.ProgramCapable = true;
        P.WaveVolume = PackVolume(32750, 32750);
        P.Focused = 1234;
        P.Files[Settings] = "[Config]\r\nFocusedOnly=1\r\n";
    }

    // Starts the program; the log begins after the start.
    void Start() {
        TSoundFixture::Start();
        P.ClearLog();
    }
    std::string Notice() const { return Bar->RxLabelInfo.Caption(); }
    std::vector<std::string> Routes() const { return P.Calls("RouteProgram"); }
};

} // namespace

TEST_F(FocusedOnlyTest, TheKeysRouteTheFocusedProgramAndFollowTheFocus) {
    Start();
    EXPECT_TRUE(Form->FlatCheckBoxFocusedOnly.Checked());
    EXPECT_TRUE(Form->FlatCheckBoxFocusedOnly.Enabled());
    EXPECT_TRUE(Form->Menu_FocusedOnly->Checked);

    Form->SelectLeftChannel();
    EXPECT_EQ(Routes(), std::vector<std::string>{"RouteProgram(1234,LeftOnly)"});
    EXPECT_LT(At("ReplaceWholeFile(" + Journal + ")"), At("RouteProgram")) << "written down first";
    EXPECT_EQ(Written(), "program\tprogram 1234\n");
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750)) << "the output itself keeps both sides";
    EXPECT_EQ(Notice(), "左声道");

    // The same key again in another program: the routing moves to it, the
    // first one's streams go back first.
    P.Focused = 5678;
    P.ClearLog();
    Form->SelectLeftChannel();
    EXPECT_EQ(Routes(), (std::vector<std::string>{"RouteProgram(1234,Both)", "RouteProgram(5678,LeftOnly)"}));
    EXPECT_EQ(Written(), "program\tprogram 5678\n");
    EXPECT_EQ((std::map<uint32_t, TProgramSides>{{5678, TProgramSides::LeftOnly}}), P.ProgramSides);

    // The other side for the same program: routed in place.
    P.ClearLog();
    Form->Menu_rightvolClick(nullptr);
    EXPECT_EQ(Routes(), std::vector<std::string>{"RouteProgram(5678,RightOnly)"});
    EXPECT_EQ(Notice(), "右声道");

    // A volume step acts on what is heard: the output's both sides.
    P.ClearLog();
    Form->Menu_AddVolClick(nullptr);
    EXPECT_EQ(P.Calls("WriteLevels"), std::vector<std::string>{Write(33405, 33405)});
    EXPECT_EQ(Notice(), "右声道音量51");
    EXPECT_TRUE(Routes().empty());

    // News from the output while routed: the journal's line is asked again
    // (the program may have started a stream under a new name).
    P.ClearLog();
    Form->FollowOutputLevel();
    EXPECT_NE(At("ProgramRoutingRecord(5678)"), -1);

    // Both again: the streams go back, nothing is left written down.
    P.ClearLog();
    Form->SelectStereo();
    EXPECT_EQ(Routes(), std::vector<std::string>{"RouteProgram(5678,Both)"});
    EXPECT_TRUE(P.ProgramSides.empty());
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(P.WaveVolume, PackVolume(33405, 33405));
    EXPECT_EQ(Notice(), "左右声道均衡");
}

TEST_F(FocusedOnlyTest, WhereOneProgramCannotBeRoutedTheWholeOutputIsAndTheNoticeSaysWhy) {
    const struct {
        uint32_t Focused;
        std::optional<TProgramRouting> Answer;
        const char* Notice;
        const char* Journal; // what is left written down
    } Cases[] = {
        {0, std::nullopt, "左声道（全部声音）：不知道当前是哪个程序", "routed\tsink-a\n"},
        {1234, TProgramRouting::NoStreams, "左声道（全部声音）：当前程序没有在放立体声", "routed\tsink-a\n"},
        // Refused: what it may have done stays written down for a later start.
        {1234, TProgramRouting::Failed, "左声道（全部声音）：无法单独调节当前程序",
         "program\tprogram 1234\nrouted\tsink-a\n"},
    };
    for (const auto& Case : Cases) {
        P.Files.erase(Journal);
        P.Focused = Case.Focused;
        P.ProgramAnswers.clear();
        if (Case.Answer) P.ProgramAnswers[1234] = *Case.Answer;
        Start();
        Form->SelectLeftChannel();
        EXPECT_EQ(P.WaveVolume, PackVolume(32750, 0)) << Case.Notice;
        EXPECT_EQ(Notice(), Case.Notice);
        EXPECT_EQ(Written(), Case.Journal) << Case.Notice;
        EXPECT_EQ(Form->RoutedProcess(), 0u) << Case.Notice;
        End();
    }

    // A program routed before goes back when the next key falls back to the
    // whole output; the switch moved in the window says why as well.
    P.Files.erase(Journal);
    P.ProgramAnswers = {{5678, TProgramRouting::NoStreams}};
    P.Focused = 1234;
    Start();
    Form->SelectRightChannel();
    P.Focused = 5678;
    P.ClearLog();
    Form->VrSwitch1.SetOffset(cpLeftOnly);
    EXPECT_EQ(Routes(), (std::vector<std::string>{"RouteProgram(1234,Both)", "RouteProgram(5678,LeftOnly)",
                                                  "RouteProgram(5678,Both)"}));
    EXPECT_TRUE(P.ProgramSides.empty());
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 0));
    EXPECT_EQ(Notice(), "左声道（全部声音）：当前程序没有在放立体声");
    EXPECT_EQ(Written(), "routed\tsink-a\n");

    // The focus back on a program that plays: routed alone, the output
    // both-sided again.
    P.Focused = 1234;
    Form->SelectLeftChannel();
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750));
    EXPECT_EQ(Written(), "program\tprogram 1234\n");
    EXPECT_EQ(Notice(), "左声道");
}

TEST_F(FocusedOnlyTest, TickingAndUntickingMovesTheRoutingBetweenTheOutputAndTheProgram) {
    P.Files[Settings] = "[Config]\r\nFocusedOnly=0\r\n";
    Start();
    Form->SelectLeftChannel();
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 0));
    EXPECT_EQ(At("FocusedProcess"), -1) << "unticked: the focus is not asked";

    P.ClearLog();
    Form->Menu_FocusedOnlyClick(nullptr);
    EXPECT_TRUE(Form->FlatCheckBoxFocusedOnly.Checked());
    EXPECT_TRUE(Form->Menu_FocusedOnly->Checked);
    EXPECT_EQ(Routes(), std::vector<std::string>{"RouteProgram(1234,LeftOnly)"});
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750));
    EXPECT_EQ(Written(), "program\tprogram 1234\n");
    EXPECT_EQ(Notice(), "只调当前程序：开");

    P.ClearLog();
    Form->Menu_FocusedOnlyClick(nullptr);
    EXPECT_FALSE(Form->Menu_FocusedOnly->Checked);
    EXPECT_EQ(Routes(), std::vector<std::string>{"RouteProgram(1234,Both)"});
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 0));
    EXPECT_EQ(Written(), "routed\tsink-a\n");
    EXPECT_EQ(Notice(), "只调当前程序：关");

    // Ticked where no program is known: the notice says the whole output
    // stays routed.
    P.Focused = 0;
    Form->Menu_FocusedOnlyClick(nullptr);
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 0));
    EXPECT_EQ(Notice(), "左声道（全部声音）：不知道当前是哪个程序");

    // Ticked while both play: nothing is routed until a side is chosen.
    Form->SelectStereo();
    Form->Menu_FocusedOnlyClick(nullptr);
    P.ClearLog();
    Form->Menu_FocusedOnlyClick(nullptr);
    EXPECT_TRUE(Routes().empty());
    EXPECT_EQ(Notice(), "只调当前程序：开");
}

TEST_F(FocusedOnlyTest, TheEndAndALaterStartLeaveNoProgramOneSided) {
    Start();
    Form->SelectRightChannel();
    P.ClearLog();
    End();
    EXPECT_EQ(Routes(), std::vector<std::string>{"RouteProgram(1234,Both)"});
    EXPECT_EQ(Written(), "");

    // An end that did not clean up: the next start puts the streams back
    // before anything else, and keeps the line while the sound system
    // cannot be asked.
    const std::string Left = "program\tprogram 1234\n";
    P.Files[Journal] = Left;
    P.UndoOk = false;
    P.ClearLog();
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    ASSERT_GE(P.Log.size(), 2u);
    EXPECT_EQ(P.Log[1], "UndoProgramRouting(program 1234)");
    EXPECT_EQ(Written(), Left);
    Form.reset();
    P.ClearLog();
    P.UndoOk = true;
    Start();
    EXPECT_EQ(Written(), "");
}

TEST_F(FocusedOnlyTest, WithBothEarsAndTheMasterVolumeTheProgramAloneKeepsTheOutputWhole) {
    P.OneSideCapable = true;
    P.Files[Settings] = "[Config]\r\nFocusedOnly=1\r\nBothEars=1\r\n";
    Start();
    Form->SelectLeftChannel();
    EXPECT_EQ(At("PlayOneSideOnBoth"), -1) << "both ears would move the program's streams";
    EXPECT_EQ(P.Ears, TEarsPlay::Stereo);
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750));

    // Where the whole output is routed instead, both ears acts as it does
    // without the mode.
    P.Focused = 0;
    Form->SelectLeftChannel();
    EXPECT_EQ(P.Ears, TEarsPlay::LeftOnBoth);
    EXPECT_TRUE(P.ProgramSides.empty());
    P.Focused = 1234;
    Form->SelectLeftChannel();
    EXPECT_EQ(P.Ears, TEarsPlay::Stereo) << "taken back for the program alone";
    End();

    // Master mode: left only does not silence the master level while the
    // program plays its left side alone, and a wave level left one-sided
    // by an earlier routing of the whole output is made two-sided.
    P.Files[Settings] = "[Config]\r\nFocusedOnly=1\r\n";
    P.Focused = 0;
    Start();
    Form->SelectRightChannel();
    EXPECT_EQ(P.WaveVolume, PackVolume(0, 32750));
    Form->FlatRadioButtonMaster.Click();
    P.Focused = 1234;
    Form->SelectLeftChannel();
    EXPECT_EQ(P.MasterLevel, 32750u);
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750));
    EXPECT_EQ(P.ProgramSides[1234], TProgramSides::LeftOnly);
    P.Focused = 0;
    Form->SelectLeftChannel();
    EXPECT_EQ(P.MasterLevel, 0u) << "the whole output in master mode, as without the mode";
}

TEST_F(FocusedOnlyTest, WhereTheOutputCannotTheBoxIsGreyedAndTheOutputRoutedAsUsual) {
    P.ProgramCapable = false;
    Start();
    EXPECT_TRUE(Form->FlatCheckBoxFocusedOnly.Checked()) << "kept for a system that can";
    EXPECT_FALSE(Form->FlatCheckBoxFocusedOnly.Enabled());
    EXPECT_FALSE(Form->Menu_FocusedOnly->Enabled);
    Form->SelectLeftChannel();
    EXPECT_EQ(At("FocusedProcess"), -1);
    EXPECT_TRUE(Routes().empty());
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 0));
    EXPECT_EQ(Notice(), "左声道");
}
