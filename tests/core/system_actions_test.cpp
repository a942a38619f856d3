/*
 * Checks the main form's dealings with the system through the fake platform P, mostly by calling
 * handlers directly and comparing the calls P has logged. Several tests clear that log after their
 * set-up, so that what is compared belongs to the step under test. State that is read at creation,
 * such as the system flags and the ini file, is put in place before the form is built again.
 */
#include "support/form_fixture.h"

using TSystemActions = TFormFixture;

TEST_F(TSystemActions, ShutdownKindsEndTheSessionAndRefuseOthers) {
    const struct {
        uint32_t Kind;
        const char* Call; // nullptr: nothing is called
    } Cases[] = {
        {0, nullptr},
        {1, "EndSession(Restart)"},
        {2, "EndSession(PowerOff)"},
        {3, "EndSession(ShutDown)"},
        {4, nullptr},
    };
    for (const auto& Case : Cases) {
        P.ClearLog();
        const bool Accepted = ShutdownWindows(P, Case.Kind);
        if (!Case.Call) {
            EXPECT_FALSE(Accepted);
            EXPECT_TRUE(P.Log.empty());
        } else {
            EXPECT_TRUE(Accepted);
            EXPECT_EQ(P.Log, std::vector<std::string>{Case.Call});
        }
    }
    // A valid kind is not enough: the result also carries the platform's own answer, so kind 2
    // returns false when the platform refuses.
    P.ExitResult = false;
    EXPECT_FALSE(ShutdownWindows(P, 2));
}

TEST_F(TSystemActions, ShutdownHotKeyPowersOffOnNtAndShutsDownElsewhere) {
    Form->FIsNT = true;
    Form->ShutdownWithNotice();
    EXPECT_EQ(Notice(), "Tembrel正准备关机...");
    EXPECT_EQ(P.Calls("EndSession").back(), "EndSession(PowerOff)");
    Form->FIsNT = false;
    Form->ShutdownWithNotice();
    EXPECT_EQ(P.Calls("EndSession").back(), "EndSession(ShutDown)");
}

TEST_F(TSystemActions, SystemFlagsComeFromThePowerOffAndTheDeviceCount) {
    const struct {
        bool CanPowerOff;
        uint32_t Devices;
        bool IsNT, HasWaveOut;
    } Cases[] = {{true, 1, true, true}, {false, 0, false, false}};
    for (const auto& Case : Cases) {
        P.PowerOffCapable = Case.CanPowerOff;
        P.HasOutput = Case.Devices != 0;
        // Both flags are worked out while the form is created, so each case needs a new form.
        Create();
        EXPECT_EQ(Form->FIsNT, Case.IsNT);
        EXPECT_EQ(Form->FHasWaveOut, Case.HasWaveOut);
    }
}

TEST_F(TSystemActions, CdDoorProcessesPendingMessagesFirst) {
    Form->OpenCdDoor();
    Form->CloseCdDoor();
    EXPECT_EQ(P.Log,
              (std::vector<std::string>{"ProcessMessages", "MoveCdDoor(Open)", "ProcessMessages",
                                        "MoveCdDoor(Close)"}));
    EXPECT_FALSE(Bar->Showing());
}

TEST_F(TSystemActions, DeviceChangesGiveDiscNotices) {
    const struct {
        TDeviceChange Change;
        const char* Notice;
    } Cases[] = {{TDeviceChange::Arrived, "CD-ROM里有光盘。"}, {TDeviceChange::Removed, "CD-ROM是空的。"}};
    for (const auto& Case : Cases) {
        Bar->RxLabelInfo.SetCaption("");
        Form->WMDeviceChange(Case.Change); // as the shell reports it
        EXPECT_EQ(Notice(), Case.Notice);
    }
    // Once the program has ended, a late announcement is passed over.
    Form->TearDown();
    // Emptied after the teardown, so that a blank caption afterwards proves the late event wrote
    // nothing.
    Bar->RxLabelInfo.SetCaption("");
    Form->WMDeviceChange(TDeviceChange::Arrived);
    EXPECT_EQ(Notice(), "");
}

TEST_F(TSystemActions, ErrorWhileNotifyingADeviceIsReportedAndTheWindowCarriesOn) {
    // This text fails to convert when the notice is coloured. The error has to end up in P.Errors
    // and not leave WMDeviceChange, otherwise the exception would end the test here.
    Form->FMsgColor = "not a colour";
    Form->WMDeviceChange(TDeviceChange::Arrived);
    EXPECT_EQ(P.Errors, std::vector<std::string>{"'not a colour' is not a valid integer value"});
    EXPECT_TRUE(Bar->Showing()); // the notice still shows, with the old colours
}

TEST_F(TSystemActions, KeepAwakeOncePerMinuteWhenChecked) {
    const struct {
        bool Checked;
        uint16_t Second;
        bool Event;
    } Cases[] = {{true, 0, true}, {true, 1, false}, {true, 59, false}, {false, 0, false}};
    for (const auto& Case : Cases) {
        Form->FlatCheckBoxScreen.SetChecked(Case.Checked);
        P.ClearLog();
        Form->VrClockSysSecondsChanged(&Form->VrClockSys, Case.Second);
        // The second reaches the display in each case, also with the box unchecked; the nudge
        // needs both second 0 and a checked box.
        EXPECT_EQ(Form->VrNum2.Value(), Case.Second);
        EXPECT_EQ(P.Calls("NudgeIdleTime").size(), Case.Event ? 1u : 0u);
    }
    EXPECT_EQ(P.Calls("NudgeIdleTime").size(), 0u);
    Form->FlatCheckBoxScreen.SetChecked(true);
    P.ClearLog();
    Form->VrClockSysSecondsChanged(&Form->VrClockSys, 0);
    EXPECT_EQ(P.Log, std::vector<std::string>{"NudgeIdleTime"});
}

TEST_F(TSystemActions, KeepAwakeBoxHoldsTheScreenSaverOffFromTheStart) {
    // Once as the settings leave the box at start, then at each change.
    for (const char* Setting : {"0", "1"}) {
        Destroy();
        P.Files["C:\\Program Files\\Tembrel\\tembrel.ini"] =
            std::string("[Config]\r\nScreenEnable=") + Setting + "\r\n";
        // Cleared before the construction because the expected KeepAwake call is made while the
        // form starts, and exactly one is allowed.
        P.ClearLog();
        Form = std::make_unique<TForm1>(P);
        Form->FormCreate();
        EXPECT_EQ(P.Calls("KeepAwake"), std::vector<std::string>{std::string("KeepAwake(") + Setting + ")"});
    }
    // The last pass left the box checked through ScreenEnable=1, so the first click gives
    // KeepAwake(0) and the second KeepAwake(1).
    P.ClearLog();
    Form->FlatCheckBoxScreen.Click();
    Form->FlatCheckBoxScreen.Click();
    EXPECT_EQ(P.Calls("KeepAwake"), (std::vector<std::string>{"KeepAwake(0)", "KeepAwake(1)"}));
}
