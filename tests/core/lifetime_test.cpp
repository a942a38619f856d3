/*
 * Drives the main form from creation through showing and hiding to exit and teardown, and checks
 * the outcome by the logged platform calls and the form's own state. Several tests clear the log
 * just before one step, so that the comparison covers that step's calls alone. Comparing the whole
 * log fixes the order and rules out extra calls, while filtered views count or order the calls of
 * certain kinds. Saving, releasing the keys and ending the loop can be reached by more than one
 * route, so their counts also show that a later route does not repeat an earlier one.
 */
#include "support/form_fixture.h"
#include "ui/painters/paint_helpers.h"

using TLifetime = TFormFixture;

TEST_F(TLifetime, CreationStepsRunInOrder) {
    // The fixture's form goes first and the log is cleared after it, so that its teardown calls do
    // not mix with the creation steps.
    Destroy();
    P.ClearLog();
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    std::vector<std::string> Steps;
    // Matching the hold of key 0 alone lets one entry stand for the keys. The cut at the
    // parenthesis drops the arguments; a line without one stays whole, because find then returns
    // npos.
    for (const std::string& Line : P.Log)
        if (Line.rfind("ReadWholeFile", 0) == 0 || Line == "HoldKeyCombination(0,Shift+Left)" ||
            Line.rfind("KeepAwake", 0) == 0 || Line == "HasSoundOutput")
            Steps.push_back(Line.substr(0, Line.find('(')));
    EXPECT_EQ(Steps, (std::vector<std::string>{"ReadWholeFile", "HoldKeyCombination", "KeepAwake",
                                               "HasSoundOutput"}));
    EXPECT_FALSE(Form->Visible());
}

TEST_F(TLifetime, TearDownLeavesStereoBeforeReleasingAndUnregisters) {
    Form->VrTrackBar1.SetPosition(10);
    Form->SelectRightChannel();
    P.ClearLog();
    Destroy();
    // Must stop the test on failure: the first and last entries are read below, which an empty log
    // does not have.
    ASSERT_GE(P.Log.size(), 2u);
    EXPECT_EQ(P.Log[0], Write(0x19961996));
    EXPECT_EQ(P.Calls("FreeKeyCombination").size(), 16u);
    EXPECT_EQ(P.Log.back(), "FreeKeyCombination(15)");
}

TEST_F(TLifetime, TrayDoubleClickTogglesAndEveryHideRouteCounts) {
    Form->VrTrayIcon1DblClick(nullptr);
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(Form->FFormShown);
    Form->VrTrayIcon1DblClick(nullptr);
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->FFormShown);

    // Each route must leave both the window and FFormShown in the hidden state.
    const std::function<void()> HideRoutes[] = {
        [&] { Form->FlatSpeedButton_close.Click(); },
        [&] { Form->WMSysCommand(TWindowCommand::Close); },
        [&] { Form->WMSysCommand(TWindowCommand::Minimize); },
    };
    for (const auto& HideRoute : HideRoutes) {
        Form->Menu_setup->Click();
        ASSERT_TRUE(Form->Visible());
        HideRoute();
        EXPECT_FALSE(Form->Visible());
        EXPECT_FALSE(Form->FFormShown);
        // One double-click has to bring the form back. A route the toggle had not noticed would
        // need two.
        Form->VrTrayIcon1DblClick(nullptr);
        EXPECT_TRUE(Form->Visible());
        Form->Hide();
    }
}

TEST_F(TLifetime, CloseButtonOnlyHidesWhileMinimizeAlsoMinimizesTheApplication) {
    Form->Show();
    P.ClearLog();
    Form->WMSysCommand(TWindowCommand::Close);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"HideMainWindow"}));
    Form->Show();
    P.ClearLog();
    Form->WMSysCommand(TWindowCommand::Minimize);
    // The default handling of minimize comes before the hiding; closing skips it altogether.
    EXPECT_EQ(P.Log, (std::vector<std::string>{"DefaultWindowCommand(minimize)", "HideMainWindow"}));
    // Then a second start's restore request restores the application.
    P.ClearLog();
    Form->RestoreRequest();
    EXPECT_EQ(P.Log, (std::vector<std::string>{"IsApplicationMinimized", "RestoreApplication"}));
    P.ClearLog();
    // The first request ended the minimized state, so the same question now leads to the other
    // branch. Neither request shows the hidden form.
    Form->RestoreRequest();
    EXPECT_EQ(P.Log, (std::vector<std::string>{"IsApplicationMinimized", "BringApplicationToFront"}));
    EXPECT_FALSE(Form->Visible());
}

TEST_F(TLifetime, EachShowOpensTheFirstPageAndDatesThePickerToday) {
    // An old day and a page other than the first make both resets visible. The day is replaced,
    // while the time of day, 7:30, must survive.
    Form->DateTimePicker1.SetDate(EncodeDate(2020, 1, 2));
    Form->DateTimePicker1.SetTime(EncodeTime(7, 30, 0, 0));
    Form->PageControl1.SetActivePage(&Form->TabSheet4);
    Form->Show();
    EXPECT_EQ(Form->PageControl1.ActivePage(), &Form->TabSheet1);
    EXPECT_EQ(Form->DateTimePicker1.DateTime(), EncodeDate(2026, 12, 15) + EncodeTime(7, 30, 0, 0));
}

TEST_F(TLifetime, ExitThroughCloseSavesAndEndsTheLoop) {
    Form->menu_exit->Click();
    EXPECT_EQ(P.Calls("TerminateApplication").size(), 1u);
    EXPECT_EQ(P.Calls("ReplaceWholeFile").size(), 1u);
}

TEST_F(TLifetime, TearDownAtTheEndOfTheSessionSavesRestoresAndReleasesOnce) {
    // What a session's end (or a signal) runs: no exit went before it.
    Form->VrTrackBar1.SetPosition(10);
    Form->SelectLeftChannel();
    Form->FlatCheckBoxAlarm.SetChecked(true);
    P.ClearLog();
    Form->TearDown();
    EXPECT_EQ(P.Calls("ReplaceWholeFile").size(), 1u);
    const std::string& Saved = P.Files.at("C:\\Program Files\\Tembrel\\tembrel.ini");
    EXPECT_NE(Saved.find("AlarmEnable=1\r\n"), std::string::npos);
    // The same write is expected after the right channel was selected, so it does not depend on
    // the side chosen.
    EXPECT_EQ(Writes(), (std::vector<std::string>{Write(0x19961996)}));
    EXPECT_EQ(P.Calls("FreeKeyCombination").size(), 16u);
    EXPECT_TRUE(P.Calls("TerminateApplication").empty()) << "the shell ends the loop";

    // Teardown can be repeated: neither a second call nor the destruction that follows may log
    // anything.
    P.ClearLog();
    Form->TearDown();
    Destroy();
    EXPECT_TRUE(P.Log.empty());
}

TEST_F(TLifetime, TearDownAfterTheExitDoesNotSaveTwice) {
    Form->menu_exit->Click();
    Form->TearDown();
    EXPECT_EQ(P.Calls("ReplaceWholeFile").size(), 1u);
    // The count spans the exit and the teardown together, so the sixteen keys are released once
    // between them.
    EXPECT_EQ(P.Calls("FreeKeyCombination").size(), 16u);
}

TEST_F(TLifetime, ShutdownCommandsSaveBeforeAskingTheSystem) {
    const std::function<void()> Commands[] = {
        [&] { Form->ShutdownWithNotice(); },
        [&] {
            Form->FlatRadioButton1.SetChecked(true);
            Form->VrAnalogClock1Alarm(nullptr);
        },
    };
    for (const auto& Command : Commands) {
        // A new form for each command, so that the second does not run on one that has already
        // saved.
        Create();
        Command();
        std::vector<std::string> Order;
        for (const std::string& Line : P.Log)
            if (Line.rfind("ReplaceWholeFile", 0) == 0 || Line.rfind("EndSession", 0) == 0)
                Order.push_back(Line.substr(0, Line.find('(')));
        EXPECT_EQ(Order, (std::vector<std::string>{"ReplaceWholeFile", "EndSession"}));
        // The system may refuse: the program carries on with its keys.
        EXPECT_TRUE(P.Calls("FreeKeyCombination").empty());
    }
}

TEST_F(TLifetime, AFailedSaveIsReportedAndTheExitCompletes) {
    P.ReadOnlyFolders = {"C:\\Program Files\\Tembrel\\"};
    Form->FlatSpeedButton_Exit.Click();
    // Comparing the whole list also shows that the failure is reported once.
    EXPECT_EQ(P.Errors,
              std::vector<std::string>{"Unable to write to C:\\Program Files\\Tembrel\\tembrel.ini"});
    EXPECT_EQ(P.Calls("TerminateApplication").size(), 1u);
}

TEST_F(TLifetime, AboutBoxShowsTheVersionFromTheResource) {
    Form->N2->Click();
    EXPECT_EQ(P.Calls("ShowAboutBox"),
              std::vector<std::string>{"ShowAboutBox(Tembrel 0.01beta,Tembrel 开发组 出品\r版本0.0.0.1)"});
    // Four different numbers, so that two parts in the wrong order would be noticed.
    P.Version = {2, 3, 4, 10};
    int V1 = -1, V2 = -1, V3 = -1, V4 = -1;
    EXPECT_TRUE(GetFileVersion(P, "x.exe", V1, V2, V3, V4));
    EXPECT_EQ(std::vector<int>({V1, V2, V3, V4}), std::vector<int>({2, 3, 4, 10}));
    P.HasVersion = false;
    // The -1 marks show that a failed query leaves its output arguments untouched.
    V1 = V2 = V3 = V4 = -1;
    EXPECT_FALSE(GetFileVersion(P, "x.exe", V1, V2, V3, V4));
    EXPECT_EQ(std::vector<int>({V1, V2, V3, V4}), std::vector<int>({-1, -1, -1, -1}));
    P.ClearLog();
    Form->N2Click(nullptr);
    EXPECT_EQ(P.Calls("ShowAboutBox"),
              std::vector<std::string>{"ShowAboutBox(Tembrel 0.01beta,Tembrel 开发组 出品\r版本未知)"});
}

TEST_F(TLifetime, LinksOpenTheWebPageAndAMail) {
    Form->Label_web.OnClick(&Form->Label_web);
    Form->Label_mail.OnClick(&Form->Label_mail);
    EXPECT_EQ(P.ShellOpened, (std::vector<std::string>{
                                 "https://tembrel.example.net/",
                                 "mailto:feedback@tembrel.example.net?subject=关于tembrel的意见与建议"}));
}

TEST_F(TLifetime, TrayMenuEntriesAnswerTheirAccessKeys) {
    // The keys by which a flat (owner-drawn, textless) menu is answered.
    std::string Keys;
    // An item without an access key would add a zero character, which makes the comparison fail
    // too.
    for (const auto& Item : Form->PopupMenu1.Items().Items())
        if (!Item->IsLine()) Keys += AccessKey(Item->Caption);
    EXPECT_EQ(Keys, "OUDLRSBFAX");
    // A doubled ampersand is a literal one, so in the second caption the key is G and not D. A
    // trailing ampersand and one before a non-ASCII character give 0.
    const struct {
        const char* Caption;
        char Key;
    } Cases[] = {{"&x.退出", 'X'}, {"R&&D &Go", 'G'}, {"a&&b", 0}, {"没有&", 0}, {"&中", 0}};
    for (const auto& Case : Cases)
        EXPECT_EQ(AccessKey(Case.Caption), Case.Key) << Case.Caption;
}
