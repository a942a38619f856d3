#include "support/form_fixture.h"
#include "sound/volume_word.h"

using TVolume = TFormFixture;

TEST_F(TVolume, FirstLeftOnlyTakesTheLevelFromTheDevice) {
    P.WaveVolume = 0x7FFF7FFF; // 32767 on both channels
    Form->SelectLeftChannel();
    // The slider moves to 32767 div 655 = 50 and writes 655 x 50 to both
    // channels, then the switch routes it to the left.
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x7FEE7FEE), Write(0x00007FEE)}));
    EXPECT_EQ(Form->VrTrackBar1.Position(), 50);
    EXPECT_EQ(Form->VrNum1.Value(), 50);
    EXPECT_EQ(Form->VrLevelBar1.Position(), 50);
    EXPECT_EQ(Form->VrJoypad1.Directions(), TVrJoypadDirections{TVrJoypadDirection::jdUp});
    EXPECT_EQ(Form->FVolPercent, 50);
    EXPECT_EQ(Notice(), "左声道");
}

TEST_F(TVolume, ChannelCommandsRouteTheSliderLevel) {
    Form->VrTrackBar1.SetPosition(40); // 26200 = 0x6658
    P.ClearLog();
    Form->Menu_rightvolClick(nullptr);
    EXPECT_EQ(Notice(), "右声道");
    Form->SelectLeftChannel();
    EXPECT_EQ(Notice(), "左声道");
    Form->Menu_SteriovolClick(nullptr);
    EXPECT_EQ(Notice(), "左右声道均衡");
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x66580000), Write(0x00006658), Write(0x66586658)}));
    EXPECT_TRUE(P.Calls("ReadLevels").empty());
}

TEST_F(TVolume, ChoosingThePositionAlreadySetWritesNothingButConfirms) {
    Form->SelectStereo();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Notice(), "左右声道均衡");
    EXPECT_TRUE(Bar->Showing());
}

TEST_F(TVolume, VolumeUpAsFirstCommandStartsFromZero) {
    P.WaveVolume = 0xFFFFFFFF;
    Form->Menu_AddVolClick(nullptr);
    EXPECT_EQ(Form->FVolPercent, 1);
    // The step writes 655, then the slider follows and its change writes again.
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x028F028F), Write(0x028F028F)}));
    EXPECT_EQ(Form->VrTrackBar1.Position(), 1);
    EXPECT_EQ(Notice(), "音量1");
}

TEST_F(TVolume, StepsAtTheBoundsAndInEachPosition) {
    const struct {
        int Percent, Position, Delta;
        uint32_t Word;
        const char* Notice;
        int Slider; // expected slider position afterwards
    } Cases[] = {
        {100, 1, +1, 0xFFDCFFDC, "音量100", 100},      {0, 1, -1, 0x00000000, "音量0", 0},
        {10, 0, +1, 0x00001C25, "左声道音量11", 10},   {10, 2, -1, 0x17070000, "右声道音量9", 10},
        {100, 2, +1, 0xFFDC0000, "右声道音量100", 10}, {99, 1, +1, 0xFFDCFFDC, "音量100", 100},
        {1, 1, -1, 0x00000000, "音量0", 0},
    };
    for (const auto& Case : Cases) {
        Create();
        Form->VrTrackBar1.SetPosition(10);
        Form->VrSwitch1.SetOffset(Case.Position);
        Form->FVolPercent = Case.Percent;
        P.ClearLog();
        if (Case.Delta > 0)
            Form->Menu_AddVolClick(nullptr);
        else
            Form->Menu_DecVolClick(nullptr);
        ASSERT_FALSE(Writes().empty()) << Case.Notice;
        EXPECT_EQ(Writes().front(), Write(Case.Word)) << Case.Notice;
        EXPECT_EQ(Notice(), Case.Notice);
        EXPECT_EQ(Form->VrTrackBar1.Position(), Case.Slider) << Case.Notice;
    }
}

TEST_F(TVolume, SwitchAppliesTheSliderNotTheSteppedPercentage) {
    Form->VrTrackBar1.SetPosition(20);
    Form->SelectLeftChannel();
    Form->Menu_AddVolClick(nullptr); // 21 % on the left only; the slider stays
    P.ClearLog();
    Form->SelectRightChannel();
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x332C0000)})); // 655 x 20
}

TEST_F(TVolume, SliderWritesBothChannelsWhateverTheSwitch) {
    Form->VrTrackBar1.SetPosition(30);
    Form->SelectRightChannel();
    P.ClearLog();
    Form->VrTrackBar1.SetPosition(25);
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x3FF73FF7)}));
    EXPECT_EQ(Form->VrSwitch1.Offset(), 2);
    EXPECT_EQ(Form->VrJoypad1.Directions(), TVrJoypadDirections{TVrJoypadDirection::jdDown});
}

TEST_F(TVolume, MasterModeSetsTheMixerAndStepsStillWriteWave) {
    Form->FlatRadioButtonMaster.Click();
    Form->VrTrackBar1.SetPosition(10);
    EXPECT_EQ(P.MasterLevel, 6550u);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(P.Calls("WriteMasterLevel").front(), "WriteMasterLevel(6550)");

    Form->SelectLeftChannel();
    EXPECT_EQ(P.MasterLevel, 0u); // the master volume cannot be routed: left only silences it
    Form->SelectRightChannel();
    EXPECT_EQ(P.MasterLevel, 6550u);
    Form->SelectStereo();
    P.ClearLog();
    Form->Menu_AddVolClick(nullptr);
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x1C251C25)}));
    EXPECT_EQ(P.MasterLevel, 7205u);
}

TEST_F(TVolume, FailuresCarryTheirTextsAndEndTheCommand) {
    P.WriteOk = false;
    EXPECT_EQ(ErrorText([&] { Form->VrTrackBar1.SetPosition(30); }), "无法调节音量.");
    // The slider keeps its position; the displays keep their state.
    EXPECT_EQ(Form->VrTrackBar1.Position(), 30);
    EXPECT_EQ(Form->VrNum1.Value(), 0);
    EXPECT_EQ(Form->FVolPercent, 0);

    P.WriteOk = true;
    Form->FlatRadioButtonMaster.Click();
    P.MasterResult = 1024; // the system's number for a mixer without a speakers line
    EXPECT_EQ(ErrorText([&] { Form->SelectLeftChannel(); }),
              "SetMasterVolume failure, multimedia system error #1024");
    EXPECT_FALSE(Bar->Showing()); // the notice is not shown
}

TEST_F(TVolume, ActivationShowsTheLouderChannelToTheNearestStepWithoutWriting) {
    const struct {
        uint32_t Word;
        int Slider;
    } Cases[] = {
        {0x0000FFFF, 100}, {0xFFFF028E, 100}, // the louder side, whichever it is
        {0x7FEE0000, 50},                     // right only: not the silent left
        {0x0000028F, 1},   {0x00000147, 0},   {0x00000148, 1}, // half a step rounds up
        {0x7FED7FED, 50},                     // one unit below 50 steps reads 50, not 49
    };
    for (const auto& Case : Cases) {
        Create();
        P.WaveVolume = Case.Word;
        Form->FormActivate();
        EXPECT_EQ(Form->VrTrackBar1.Position(), Case.Slider) << Case.Word;
        EXPECT_EQ(Form->VrNum1.Value(), Case.Slider) << Case.Word;
        EXPECT_EQ(Form->FVolPercent, Case.Slider);
        EXPECT_EQ(P.Log.front(), "HideApplicationWindow");
        EXPECT_TRUE(Writes().empty()) << Case.Word;
        EXPECT_EQ(P.WaveVolume, Case.Word);
    }
}

TEST_F(TVolume, OpeningTheWindowOrMenuNeverChangesRoutingOrVolume) {
    // Right only at 50 %, then the window (or the tray menu) is activated.
    Form->VrTrackBar1.SetPosition(50);
    Form->SelectRightChannel();
    const uint32_t Routed = P.WaveVolume;
    P.ClearLog();
    Form->FormActivate();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(P.WaveVolume, Routed);
    EXPECT_EQ(Form->VrTrackBar1.Position(), 50);
    EXPECT_EQ(Form->VrSwitch1.Offset(), cpRightOnly);
    Form->SelectStereo();
    Form->Menu_DecVolClick(nullptr);
    EXPECT_EQ(Notice(), "音量49");

    // Left only, the level raised by another program, in master mode too.
    for (const bool Master : {false, true}) {
        Create();
        if (Master) Form->FlatRadioButtonMaster.Click();
        Form->VrTrackBar1.SetPosition(20);
        Form->SelectLeftChannel();
        P.WaveVolume = 0x0000B3AA; // 70 % on the left
        P.MasterLevel.reset();
        P.ClearLog();
        Form->FormActivate();
        EXPECT_TRUE(Writes().empty()) << Master;
        EXPECT_FALSE(P.MasterLevel.has_value()) << Master;
        EXPECT_EQ(Form->VrTrackBar1.Position(), 70);
        EXPECT_EQ(Form->VrSwitch1.Offset(), cpLeftOnly);
    }
}

TEST_F(TVolume, FirstRoutingTakesTheLouderLevelToTheNearestStep) {
    P.WaveVolume = 0x00007FED; // left only, one unit below 50 steps
    Form->SelectRightChannel();
    EXPECT_EQ(Form->VrTrackBar1.Position(), 50);
    EXPECT_EQ(Writes().back(), Write(0x7FEE0000));
}

TEST_F(TVolume, ExitInMasterModeLeavesBothWaveChannelsAudible) {
    Form->VrTrackBar1.SetPosition(40);
    Form->SelectLeftChannel(); // wave mode: left 26200, right 0
    Form->FlatRadioButtonMaster.Click();
    P.ClearLog();
    Destroy();
    EXPECT_EQ(P.MasterLevel, 26200u);
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x66586658)}));
}

TEST_F(TVolume, ExitLeavesBothChannelsAudible) {
    Form->VrTrackBar1.SetPosition(40);
    Form->SelectLeftChannel();
    P.ClearLog();
    Destroy();
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x66586658)}));

    Create();
    Form->VrTrackBar1.SetPosition(40);
    P.ClearLog();
    Destroy();
    EXPECT_TRUE(Writes().empty());
}

TEST_F(TVolume, OutOfRangeSetsClampAndRunNoChangeAtTheBound) {
    // Already at the bound, an out-of-range set changes nothing: no write.
    const struct {
        int Offset, Set;
    } SwitchCases[] = {{2, 3}, {2, 1000}, {0, -1}, {0, -1000}};
    for (const auto& Case : SwitchCases) {
        Form->VrSwitch1.SetOffset(Case.Offset);
        P.ClearLog();
        Form->VrSwitch1.SetOffset(Case.Set);
        EXPECT_EQ(Form->VrSwitch1.Offset(), Case.Offset) << Case.Set;
        EXPECT_TRUE(Writes().empty()) << Case.Set;
    }
    const struct {
        int Position, Set;
    } SliderCases[] = {{100, 101}, {0, -5}};
    for (const auto& Case : SliderCases) {
        Form->VrTrackBar1.SetPosition(Case.Position);
        P.ClearLog();
        Form->VrTrackBar1.SetPosition(Case.Set);
        EXPECT_EQ(Form->VrTrackBar1.Position(), Case.Position) << Case.Set;
        EXPECT_TRUE(Writes().empty()) << Case.Set;
    }

    // From inside the range, it lands on the bound with one change.
    Form->VrSwitch1.SetOffset(1);
    Form->VrTrackBar1.SetPosition(40);
    P.ClearLog();
    Form->VrSwitch1.SetOffset(7);
    EXPECT_EQ(Form->VrSwitch1.Offset(), 2);
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x66580000)}));
}

TEST_F(TVolume, StepsAndChannelCommandsStartFromTheLevelTheOutputHolds) {
    // The shell reports the output as it answers at start: the sink at 50 %.
    P.WaveVolume = PackVolume(32768, 32768);
    Form->FollowOutputLevel();
    EXPECT_TRUE(Writes().empty()) << "the level is only shown";
    EXPECT_EQ(Form->VrTrackBar1.Position(), 50);
    EXPECT_EQ(Form->VrNum1.Value(), 50);
    EXPECT_EQ(Form->VrLevelBar1.Position(), 50);
    EXPECT_EQ(Form->FVolPercent, 50);
    Form->Menu_AddVolClick(nullptr);
    EXPECT_EQ(Writes().front(), Write(PackVolume(655 * 51, 655 * 51)));
    EXPECT_EQ(Notice(), "音量51");

    // Set to 30 % elsewhere, then a step.
    P.WaveVolume = PackVolume(19661, 19661);
    P.ClearLog();
    Form->FollowOutputLevel();
    EXPECT_TRUE(Writes().empty());
    Form->Menu_AddVolClick(nullptr);
    EXPECT_EQ(Writes().front(), Write(PackVolume(655 * 31, 655 * 31)));
    EXPECT_EQ(Notice(), "音量31");

    // Set to 40 % elsewhere, then left only.
    P.WaveVolume = PackVolume(26214, 26214);
    Form->FollowOutputLevel();
    P.ClearLog();
    Form->SelectLeftChannel();
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(PackVolume(655 * 40, 0))}));
}

TEST_F(TVolume, AChangeElsewhereWhileOneSideIsSilentBecomesTheKeptLevel) {
    for (const bool Master : {false, true}) {
        Create();
        if (Master) Form->FlatRadioButtonMaster.Click();
        P.WaveVolume = PackVolume(26214, 26214);
        Form->FollowOutputLevel();
        Form->SelectLeftChannel();
        // Raised to 60 % elsewhere on both sides: in wave mode the right is
        // silenced again (in master mode the routing silenced the master, not
        // a side); the level is kept.
        P.WaveVolume = PackVolume(39322, 39322);
        P.MasterLevel.reset();
        P.ClearLog();
        Form->FollowOutputLevel();
        EXPECT_EQ(Writes(), Master ? std::vector<std::string>{}
                                   : std::vector<std::string>{Write(PackVolume(39322, 0))});
        EXPECT_FALSE(P.MasterLevel.has_value()) << Master;
        P.ClearLog();
        EXPECT_EQ(Form->VrSwitch1.Offset(), cpLeftOnly);
        EXPECT_EQ(Form->VrTrackBar1.Position(), 60);
        Form->Menu_AddVolClick(nullptr);
        EXPECT_EQ(Writes(), (std::vector<std::string>{Write(PackVolume(655 * 61, 0))})) << Master;
        EXPECT_EQ(Notice(), "左声道音量61");
    }
}

TEST_F(TVolume, AnOutputThatCannotBeReadLeavesTheKeptLevel) {
    Form->VrTrackBar1.SetPosition(35);
    P.WaveVolume = PackVolume(65535, 65535);
    P.ReadOk = false;
    P.ClearLog();
    Form->FollowOutputLevel();
    EXPECT_EQ(Form->VrTrackBar1.Position(), 35);
    EXPECT_EQ(Form->FVolPercent, 35);
    Form->Menu_AddVolClick(nullptr);
    EXPECT_EQ(Writes().front(), Write(PackVolume(655 * 36, 655 * 36)));

    // After the end nothing is read any more.
    Form->FormDestroy();
    P.ReadOk = true;
    P.ClearLog();
    Form->FollowOutputLevel();
    EXPECT_TRUE(P.Log.empty());
}
