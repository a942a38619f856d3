#include "support/form_fixture.h"

using TSystemActions = TFormFixture;

TEST_F(TSystemActions, ShutdownKindsAskProgramsToCloseAndRefuseOthers) {
    const struct {
        uint32_t Kind;
        const char* Call; // nullptr: nothing is called
    } Cases[] = {
        {0, nullptr},
        {1, "ExitSystem(0x12,0x80000000)"},
        {2, "ExitSystem(0x18,0x80000000)"},
        {3, "ExitSystem(0x11,0x80000000)"},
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
            EXPECT_EQ(P.Log, (std::vector<std::string>{"EnableShutdownPrivilege", Case.Call}));
        }
    }
    P.ExitResult = false;
    EXPECT_FALSE(ShutdownWindows(P, 2));
}

TEST_F(TSystemActions, ShutdownHotKeyPowersOffOnNtAndShutsDownElsewhere) {
    Form->FIsNT = true;
    Form->ShutdownWithNotice();
    EXPECT_EQ(Notice(), "Tembrel正准备关机...");
    EXPECT_EQ(P.Calls("ExitSystem").back(), "ExitSystem(0x18,0x80000000)");
    Form->FIsNT = false;
    Form->ShutdownWithNotice();
    EXPECT_EQ(P.Calls("ExitSystem").back(), "ExitSystem(0x11,0x80000000)");
}

TEST_F(TSystemActions, SystemFlagsComeFromTheVersionWordAndTheDeviceCount) {
    const struct {
        uint32_t VersionWord, Devices;
        bool IsNT, HasWaveOut;
    } Cases[] = {{0x23F00206, 1, true, true}, {0xC0000A04, 0, false, false}};
    for (const auto& Case : Cases) {
        P.VersionWord = Case.VersionWord;
        P.HasOutput = Case.Devices != 0;
        Create();
        EXPECT_EQ(Form->FIsNT, Case.IsNT);
        EXPECT_EQ(Form->FHasWaveOut, Case.HasWaveOut);
    }
}

TEST_F(TSystemActions, CdDoorProcessesPendingMessagesFirst) {
    Form->OpenCdDoor();
    Form->CloseCdDoor();
    EXPECT_EQ(P.Log,
              (std::vector<std::string>{"ProcessMessages", "MciCommand(Set cdaudio door open wait)",
                                        "ProcessMessages", "MciCommand(Set cdaudio door closed wait)"}));
    EXPECT_FALSE(Bar->Showing());
}

TEST_F(TSystemActions, DeviceBroadcastsGiveDiscNotices) {
    const struct {
        uintptr_t Event;
        const char* Notice;
    } Cases[] = {{0x8000, "CD-ROM里有光盘。"}, {0x8004, "CD-ROM是空的。"}, {0x0007, ""}};
    for (const auto& Case : Cases) {
        Bar->RxLabelInfo.SetCaption("");
        TMessage Message{wmDeviceChange, Case.Event, 0, 99};
        P.UtilityProc(Message); // as the hidden window receives it
        EXPECT_EQ(Notice(), Case.Notice);
        EXPECT_EQ(Message.Result, 0);
    }
    TMessage Other{0x001A, 0, 0, 0};
    P.UtilityProc(Other);
    EXPECT_EQ(Other.Result, 42);
    EXPECT_EQ(P.Calls("DefaultWindowProc"), std::vector<std::string>{"DefaultWindowProc(0x1234,0x001a)"});
}

TEST_F(TSystemActions, ErrorWhileNotifyingADeviceIsReportedAndTheWindowCarriesOn) {
    Form->FMsgColor = "not a colour";
    TMessage Message{wmDeviceChange, 0x8000, 0, 0};
    P.UtilityProc(Message);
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
        P.ClearLog();
        Form->FlatCheckBoxScreen.SetChecked(Case.Checked);
        Form->VrClockSysSecondsChanged(&Form->VrClockSys, Case.Second);
        EXPECT_EQ(Form->VrNum2.Value(), Case.Second);
        EXPECT_EQ(P.Calls("InjectMouse").size(), Case.Event ? 1u : 0u);
    }
    EXPECT_EQ(P.Calls("InjectMouse").size(), 0u);
    Form->FlatCheckBoxScreen.SetChecked(true);
    Form->VrClockSysSecondsChanged(&Form->VrClockSys, 0);
    EXPECT_EQ(P.Calls("InjectMouse"), std::vector<std::string>{"InjectMouse(0x40,0,0,0,0)"});
}

TEST_F(TSystemActions, ScreenSaverRequestIsAlwaysDropped) {
    const struct {
        uint32_t Message;
        uintptr_t WParam;
        bool Checked, Handled;
    } Cases[] = {{wmSysCommand, scScreenSave, true, true},
                 {wmSysCommand, scScreenSave, false, true},
                 {wmSysCommand, scScreenSave | 2, true, false},
                 {wmSysCommand, scMinimize, true, false},
                 {wmHotKey, scScreenSave, true, false}};
    for (const auto& Case : Cases) {
        Form->FlatCheckBoxScreen.SetChecked(Case.Checked);
        TMsg Msg{0, Case.Message, Case.WParam, 0};
        bool Handled = !Case.Handled;
        P.MessageHook(Msg, Handled);
        EXPECT_EQ(Handled, Case.Handled) << Case.Message << " " << Case.WParam;
    }
}
