// What the program changed in the sound system: written down before each
// change, struck off when taken back, and undone by a start after an end
// that did not clean up; one side's content on both speakers.
#include "sound/volume_word.h"
#include "support/sound_fixture.h"

#include <algorithm>

using SoundJournalTest = TSoundFixture;

TEST_F(SoundJournalTest, AStartUndoesWhatAnEndWithoutCleaningUpLeftAndOnlyThat) {
    // Left one-sided with the speakers' mapping set up: both are taken back
    // before anything else, the mapping first.
    P.Files[Journal] = "ears\tremap on sink-a\nrouted\tsink-a\nnoise\tsomething\n";
    P.WaveVolume = PackVolume(32750, 0);
    Start();
    ASSERT_GE(P.Log.size(), 3u);
    EXPECT_EQ(P.Log[0], "ReadWholeFile(" + Journal + ")");
    EXPECT_EQ(P.Log[1], "UndoOneSideOnBoth(remap on sink-a)");
    EXPECT_EQ(P.Log[2], "RestoreSides(sink-a)");
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750));
    EXPECT_EQ(Written(), "");
    End();

    // Nothing written down: the output is left as it is, even one-sided
    // (another program's doing).
    P.ClearLog();
    P.WaveVolume = PackVolume(0, 1000);
    Start();
    EXPECT_EQ(At("RestoreSides"), -1);
    EXPECT_EQ(At("UndoOneSideOnBoth"), -1);
    EXPECT_EQ(At("WriteLevels"), -1);
}

TEST_F(SoundJournalTest, WhatCannotBeUndoneNowIsKeptForTheNextStart) {
    const std::string Left = "routed\tsink-a\n";
    P.Files[Journal] = Left;
    P.UndoOk = false; // the sound server is away
    Start();
    EXPECT_NE(At("RestoreSides(sink-a)"), -1);
    EXPECT_EQ(Written(), Left);

    // An output without a name (the one output of the platform) is written
    // down as such and restored as the current one.
    End();
    P.UndoOk = true;
    P.OutputNameNow.clear();
    P.Files[Journal] = "routed\t*\n";
    P.WaveVolume = PackVolume(0, 6550);
    Start();
    EXPECT_EQ(P.WaveVolume, PackVolume(6550, 6550));
    EXPECT_EQ(Written(), "");
}

TEST_F(SoundJournalTest, ARoutingIsWrittenDownBeforeTheWriteAndStruckOffWhenBothPlayAgain) {
    P.WaveVolume = PackVolume(32750, 32750);
    Start();
    P.ClearLog();
    Form->SelectLeftChannel();
    const int Noted = At("ReplaceWholeFile(" + Journal + ")");
    ASSERT_NE(Noted, -1);
    EXPECT_LT(Noted, At(Write(32750, 0)));
    EXPECT_EQ(Written(), "routed\tsink-a\n");

    // Right after left: still one entry, not written again.
    P.ClearLog();
    Form->SelectRightChannel();
    EXPECT_EQ(At("ReplaceWholeFile"), -1);
    Form->SelectStereo();
    EXPECT_EQ(Written(), "");

    // The end puts both sides back and leaves nothing written down.
    Form->SelectRightChannel();
    EXPECT_EQ(Written(), "routed\tsink-a\n");
    End();
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750));
}

TEST_F(SoundJournalTest, BothEarsPlaysTheChosenSideOnBothSpeakersAtTheSameLevel) {
    P.OneSideCapable = true;
    P.WaveVolume = PackVolume(32750, 32750);
    P.Files["C:\\Program Files\\Tembrel\\tembrel.ini"] = "[Config]\r\nBothEars=1\r\n";
    Start();
    EXPECT_TRUE(Form->FlatCheckBoxBothEars.Checked());
    EXPECT_TRUE(Form->FlatCheckBoxBothEars.Enabled());
    EXPECT_TRUE(Form->Menu_BothEars->Checked);
    EXPECT_EQ(At("PlayOneSideOnBoth"), -1) << "nothing is set up before a side is chosen";

    const struct {
        void (TForm1::*Command)();
        const char* Played;
        TEarsPlay Ears;
        const char* Journal;
    } Steps[] = {
        {&TForm1::SelectLeftChannel, "PlayOneSideOnBoth(LeftOnBoth)", TEarsPlay::LeftOnBoth, "ears\tears on sink-a\n"},
        {&TForm1::SelectRightChannel, "PlayOneSideOnBoth(RightOnBoth)", TEarsPlay::RightOnBoth,
         "ears\tears on sink-a\n"},
        {&TForm1::SelectStereo, "PlayOneSideOnBoth(Stereo)", TEarsPlay::Stereo, ""},
    };
    for (const auto& Step : Steps) {
        P.ClearLog();
        (Form.get()->*Step.Command)();
        EXPECT_NE(At(Step.Played), -1) << Step.Played;
        EXPECT_EQ(P.Ears, Step.Ears) << Step.Played;
        EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750)) << "the output keeps both sides: " << Step.Played;
        EXPECT_EQ(Written(), Step.Journal) << Step.Played;
    }

    // The record is written down before the mapping is set up.
    P.ClearLog();
    Form->SelectLeftChannel();
    EXPECT_LT(At("ReplaceWholeFile(" + Journal + ")"), At("PlayOneSideOnBoth(LeftOnBoth)"));

    // A volume step acts on what is heard: both sides of the output.
    P.ClearLog();
    Form->Menu_AddVolClick(nullptr);
    EXPECT_EQ(P.Calls("WriteLevels"), std::vector<std::string>{Write(33405, 33405)});
    EXPECT_EQ(Bar->RxLabelInfo.Caption(), "左声道音量51");

    // Unticked while left: the output is routed as usual.
    P.ClearLog();
    Form->Menu_BothEarsClick(nullptr);
    EXPECT_FALSE(Form->FlatCheckBoxBothEars.Checked());
    EXPECT_EQ(P.Ears, TEarsPlay::Stereo);
    EXPECT_EQ(P.Calls("WriteLevels"), std::vector<std::string>{Write(32750, 0)});
    EXPECT_EQ(Written(), "routed\tsink-a\n");
    EXPECT_EQ(Bar->RxLabelInfo.Caption(), "双耳同声：关");

    // Ticked again: set up again, the output both-sided.
    Form->FlatCheckBoxBothEars.SetChecked(true);
    EXPECT_EQ(P.Ears, TEarsPlay::LeftOnBoth);
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 32750));
    EXPECT_EQ(Written(), "ears\tears on sink-a\n");

    // The end takes it back and leaves nothing written down.
    End();
    EXPECT_EQ(P.Ears, TEarsPlay::Stereo);
    EXPECT_EQ(Written(), "");
}

TEST_F(SoundJournalTest, BothEarsInMasterModeKeepsTheMasterLevelOnLeftOnly) {
    P.OneSideCapable = true;
    P.WaveVolume = PackVolume(32750, 32750);
    Start();
    Form->FlatCheckBoxBothEars.SetChecked(true);
    Form->FlatRadioButtonMaster.Click();
    P.ClearLog();
    Form->SelectLeftChannel();
    EXPECT_EQ(P.Ears, TEarsPlay::LeftOnBoth);
    EXPECT_EQ(P.MasterLevel, 32750u) << "not silenced: the left side plays on both speakers";
}

TEST_F(SoundJournalTest, WhereBothEarsCannotActTheRoutingIsAsUsual) {
    P.WaveVolume = PackVolume(32750, 32750);
    // The platform cannot: the box and the entry are greyed and say why.
    P.Files["C:\\Program Files\\Tembrel\\tembrel.ini"] = "[Config]\r\nBothEars=1\r\n";
    Start();
    EXPECT_FALSE(Form->FlatCheckBoxBothEars.Enabled());
    EXPECT_FALSE(Form->Menu_BothEars->Enabled);
    EXPECT_FALSE(Form->FlatCheckBoxBothEars.Hint.empty());
    Form->SelectLeftChannel();
    EXPECT_EQ(At("PlayOneSideOnBoth"), -1);
    EXPECT_EQ(P.WaveVolume, PackVolume(32750, 0));
    End();

    // It can, but setting it up fails: one side silent, nothing else left.
    P.ClearLog();
    P.OneSideCapable = true;
    P.EarsOk = false;
    Start();
    Form->SelectRightChannel();
    EXPECT_NE(At("PlayOneSideOnBoth(RightOnBoth)"), -1);
    EXPECT_EQ(P.WaveVolume, PackVolume(0, 32750));
    EXPECT_EQ(Written(), "routed\tsink-a\n");
}

TEST_F(SoundJournalTest, ANewDefaultDeviceGetsBothEarsSetUpAgain) {
    P.OneSideCapable = true;
    P.WaveVolume = PackVolume(32750, 32750);
    Start();
    Form->FlatCheckBoxBothEars.SetChecked(true);
    Form->SelectRightChannel();
    // The device changed underneath: the mapping went with the old one.
    P.Ears = TEarsPlay::Stereo;
    P.OutputNameNow = "sink-b";
    P.WaveVolume = PackVolume(19650, 19650);
    P.ClearLog();
    Form->FollowOutputLevel();
    EXPECT_EQ(P.Ears, TEarsPlay::RightOnBoth);
    EXPECT_EQ(Written(), "ears\tears on sink-b\n");
    EXPECT_EQ(P.WaveVolume, PackVolume(19650, 19650)) << "both sides play at the new device's level";
}
