// The program object: one order for start-up and the end on every shell,
// and the shell's reports passed on to the main window.
#include "base/errors.h"
#include "ports/program_shell.h"
#include "program/program.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const char* const SettingsFile = "C:\\Program Files\\Tembrel\\tembrel.ini";

// A shell that notes each of its steps in the platform's log, so that they
// show among the program's own calls, and checks what each may rely on.
class TRecordingShell : public TProgramShell {
public:
    TRecordingShell(TFakePlatform& Platform, TProgram& Program) : P(Platform), FProgram(Program) {}
    bool Tray = true;

    void CreateMainViews() override {
        P.Log.push_back("shell:CreateMainViews");
        EXPECT_TRUE(FProgram.Alive());
        EXPECT_EQ(FProgram.NoticeBar(), nullptr);
    }
    void PlaceMainWindow() override {
        P.Log.push_back("shell:PlaceMainWindow");
        // The stored place is read by now.
        EXPECT_EQ(FProgram.MainWindow().Left(), 300);
    }
    void CreateNoticeBarView() override {
        P.Log.push_back("shell:CreateNoticeBarView");
        EXPECT_NE(FProgram.NoticeBar(), nullptr);
    }
    bool TrayIconAvailable() override { return Tray; }
    void BeforeTearDown() override { P.Log.push_back("shell:BeforeTearDown"); }
    void AfterTearDown() override { P.Log.push_back("shell:AfterTearDown"); }
    void ReleaseNoticeBarView() override {
        P.Log.push_back("shell:ReleaseNoticeBarView");
        EXPECT_NE(FProgram.NoticeBar(), nullptr) << "the bar's view outlived its model";
    }
    void ReleaseMainViews() override {
        P.Log.push_back("shell:ReleaseMainViews");
        EXPECT_TRUE(FProgram.Alive()) << "the views outlived the main window";
        EXPECT_EQ(FProgram.NoticeBar(), nullptr);
    }

private:
    TFakePlatform& P;
    TProgram& FProgram;
};

// The lines of the log that are the shell's steps or the given calls, cut at
// the first parenthesis.
std::vector<std::string> Steps(const TFakePlatform& P, const std::vector<std::string>& Calls) {
    std::vector<std::string> Result;
    for (const std::string& Line : P.Log) {
        const std::string Name = Line.substr(0, Line.find('('));
        if (Line.rfind("shell:", 0) == 0 || std::find(Calls.begin(), Calls.end(), Name) != Calls.end())
            Result.push_back(Name);
    }
    return Result;
}

struct TProgramFixture : ::testing::Test {
    TFakePlatform P;
    TProgram Program{P};
    TRecordingShell Shell{P, Program};
    TProgramFixture() { P.Files[SettingsFile] = "[Window]\r\nleft=300\r\ntop=200\r\n"; }
    TForm1& Form() { return *Program.MainForm(); }
};

} // namespace

TEST_F(TProgramFixture, StartsAndEndsInTheOneOrder) {
    Program.StartUp(Shell);
    EXPECT_EQ(Steps(P, {"ReadWholeFile", "NoticeBarShow", "ShowMainWindow"}),
              (std::vector<std::string>{"shell:CreateMainViews", "ReadWholeFile", "shell:PlaceMainWindow",
                                        "shell:CreateNoticeBarView"}));
    EXPECT_EQ(Form().FormMes, Program.NoticeBar());
    EXPECT_FALSE(Program.MainWindow().Visible());

    P.ClearLog();
    Program.End(Shell);
    EXPECT_EQ(Steps(P, {"ReplaceWholeFile", "WriteLevels", "FreeKeyCombination"}).front(),
              "shell:BeforeTearDown");
    std::vector<std::string> Order = Steps(P, {"ReplaceWholeFile"});
    EXPECT_EQ(Order, (std::vector<std::string>{"shell:BeforeTearDown", "ReplaceWholeFile", "shell:AfterTearDown",
                                               "shell:ReleaseNoticeBarView", "shell:ReleaseMainViews"}));
    EXPECT_EQ(P.Calls("FreeKeyCombination").size(), 16u);
    EXPECT_FALSE(Program.Alive());

    // Once only; reports arriving afterwards find nothing to do.
    P.ClearLog();
    Program.End(Shell);
    Program.TrayDoubleClicked();
    Program.ExitRequested();
    EXPECT_TRUE(P.Log.empty());
}

TEST_F(TProgramFixture, WithoutATrayTheWindowShowsOnceAtStart) {
    Shell.Tray = false;
    Program.StartUp(Shell);
    EXPECT_TRUE(Program.MainWindow().Visible());
    EXPECT_EQ(P.Calls("ShowMainWindow").size(), 1u);
    EXPECT_EQ(P.Log.back(), "ShowMainWindow");
}

TEST_F(TProgramFixture, ReportsReachTheMainWindow) {
    Program.StartUp(Shell);
    Program.TrayDoubleClicked();
    EXPECT_TRUE(Program.MainWindow().Visible());
    Program.MainWindowCommand(TWindowCommand::Close);
    EXPECT_FALSE(Program.MainWindow().Visible());
    Program.ShowRequested();
    Program.MainWindowCommand(TWindowCommand::Minimize);
    EXPECT_FALSE(Program.MainWindow().Visible());
    EXPECT_TRUE(P.ApplicationMinimized);

    P.ClearLog();
    Program.RestoreRequested();
    EXPECT_EQ(P.Log, (std::vector<std::string>{"IsApplicationMinimized", "RestoreApplication"}));
    P.ClearLog();
    Program.MainWindowActivated();
    EXPECT_EQ(P.Log.front(), "HideApplicationWindow");

    // The session's end may still be cancelled: saved, nothing released.
    P.ClearLog();
    Program.SessionEnding();
    EXPECT_EQ(P.Calls("ReplaceWholeFile").size(), 1u);
    EXPECT_TRUE(P.Calls("FreeKeyCombination").empty());
    EXPECT_TRUE(P.Calls("TerminateApplication").empty());

    P.ClearLog();
    Program.ExitRequested();
    EXPECT_EQ(P.Calls("ReplaceWholeFile").size(), 1u);
    EXPECT_EQ(P.Calls("TerminateApplication").size(), 1u);

    // The session's end proper: the tear-down, once, and none at the End.
    P.ClearLog();
    Program.SessionEnded();
    EXPECT_EQ(P.Calls("FreeKeyCombination").size(), 16u);
    P.ClearLog();
    Program.End(Shell);
    EXPECT_TRUE(P.Calls("FreeKeyCombination").empty());
    EXPECT_TRUE(P.Calls("ReplaceWholeFile").empty());
}

TEST_F(TProgramFixture, KeysThatFellBackAreHeldAgainAndTheUserIsToldOnce) {
    P.Files[SettingsFile] += "[Config]\r\nhotkey1=0\r\n";
    Program.StartUp(Shell);
    const std::string Fallback =
        "本桌面不提供全局快捷键服务，热键只在X11程序获得焦点时有效；托盘菜单随时可用。";
    const auto Notice = [this] { return Program.NoticeBar()->RxLabelInfo.Caption(); };
    // The port let go of everything when it fell back; Shift+F10 is now
    // another program's.
    P.Held.clear();
    P.TakenKeys = {TKey::F10};
    P.ClearLog();
    Program.KeysFellBack();
    EXPECT_TRUE(P.Calls("FreeKeyCombination").empty());
    EXPECT_EQ(P.Calls("HoldKeyCombination").size(), 15u); // all but the unticked Shift+Left
    EXPECT_EQ(P.Held.size(), 14u);
    EXPECT_EQ(Notice(), Fallback + " 以下快捷键已被其他程序占用：Shift+F10");
    EXPECT_TRUE(Form().FlatCheckListBox1.Unavailable(7));

    // A second fall back holds again but says nothing new.
    P.TakenKeys.clear();
    P.Held.clear();
    Program.NoticeBar()->RxLabelInfo.SetCaption("");
    P.ClearLog();
    Program.KeysFellBack();
    EXPECT_EQ(P.Held.size(), 15u);
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(Form().FlatCheckListBox1.Unavailable(7));
}

// The wheel over the tray icon steps the volume as the volume keys do: one
// percent per notch, each step confirmed, and never past either end.
TEST_F(TProgramFixture, TheWheelOverTheTrayStepsTheVolumePerNotch) {
    Program.StartUp(Shell);
    TForm1& F = Form();
    F.VrTrackBar1.SetPosition(50);
    const struct {
        int Notches, Percent;
        const char* Notice;
    } Cases[] = {{1, 51, "音量51"}, {3, 54, "音量54"},  {-2, 52, "音量52"},
                 {0, 52, "音量52"}, {-500, 0, "音量0"}, {1000, 100, "音量100"}};
    for (const auto& Case : Cases) {
        Program.TrayWheelTurned(Case.Notches);
        EXPECT_EQ(F.FVolPercent, Case.Percent) << Case.Notches;
        EXPECT_EQ(F.VrTrackBar1.Position(), Case.Percent) << Case.Notches;
        EXPECT_EQ(Program.NoticeBar()->RxLabelInfo.Caption(), Case.Notice) << Case.Notches;
    }
    P.ClearLog();
    Program.TrayWheelTurned(-1);
    // 99 percent, routed to both sides, written to the output.
    ASSERT_FALSE(P.Calls("WriteLevels").empty());
    EXPECT_EQ(P.Calls("WriteLevels").front(), "WriteLevels(64845,64845)");
}

TEST(Program, AnErrorAReportRaisesIsShownAndTheProgramGoesOn) {
    // A platform whose main window cannot be shown.
    struct TFailingPlatform : TFakePlatform {
        void ShowMainWindow() override { throw EError("no window"); }
    } P;
    TProgram Program(P);
    TRecordingShell Shell(P, Program);
    P.Files[SettingsFile] = "[Window]\r\nleft=300\r\n";
    Program.StartUp(Shell);
    Program.TrayDoubleClicked();
    Program.ShowRequested();
    EXPECT_EQ(P.Errors, (std::vector<std::string>{"no window", "no window"}));
    Program.ExitRequested();
    EXPECT_EQ(P.Calls("TerminateApplication").size(), 1u);
}

// A signal, a close sent by another program or the session's end: nobody may
// be there to close a box, and a box would keep the program from ending.
TEST(Program, AnEndNobodyWatchesReportsAFailedSaveWithoutABox) {
    const std::string Failure = std::string("Unable to write to ") + SettingsFile;
    const struct {
        const char* Way;
        std::function<void(TProgram&, TProgramShell&)> End;
        size_t Terminates;
    } Ways[] = {
        {"a request from outside", [](TProgram& Pr, TProgramShell&) { Pr.ExitRequested(); }, 1},
        {"the session about to end", [](TProgram& Pr, TProgramShell&) { Pr.SessionEnding(); }, 0},
        {"the session's end", [](TProgram& Pr, TProgramShell&) { Pr.SessionEnded(); }, 0},
        {"the loop ended without the exit", [](TProgram& Pr, TProgramShell& Sh) { Pr.End(Sh); }, 0},
    };
    for (const auto& Way : Ways) {
        TFakePlatform P;
        TProgram Program(P);
        TRecordingShell Shell(P, Program);
        P.Files[SettingsFile] = "[Window]\r\nleft=300\r\n";
        Program.StartUp(Shell);
        P.ReadOnlyFolders = {"C:\\Program Files\\Tembrel\\"};
        Way.End(Program, Shell);
        EXPECT_TRUE(P.Errors.empty()) << Way.Way;
        EXPECT_EQ(P.Unattended, std::vector<std::string>{Failure}) << Way.Way;
        EXPECT_EQ(P.Calls("TerminateApplication").size(), Way.Terminates) << Way.Way;
    }
}

TEST_F(TProgramFixture, ASecondSignalAddsNothingAndTheUserIsAskedAgainAfterACancelledLogout) {
    const std::string Failure = std::string("Unable to write to ") + SettingsFile;
    Program.StartUp(Shell);
    P.ReadOnlyFolders = {"C:\\Program Files\\Tembrel\\"};
    // A logout cancelled: the user is there again, and the exit's failure
    // shows in a box.
    Program.SessionEnding();
    Form().menu_exit->Click();
    EXPECT_EQ(P.Unattended, std::vector<std::string>{Failure});
    EXPECT_EQ(P.Errors, std::vector<std::string>{Failure});
    // Signals after the exit began add nothing.
    Program.ExitRequested();
    Program.ExitRequested();
    EXPECT_EQ(P.Unattended.size(), 1u);
    EXPECT_EQ(P.Errors.size(), 1u);
    EXPECT_EQ(P.Calls("TerminateApplication").size(), 1u);
}

TEST_F(TProgramFixture, WithoutTheDisplaySavesUnlessSavedAndPutsBothChannelsBack) {
    Program.StartUp(Shell);
    Form().VrTrackBar1.SetPosition(10);
    Form().SelectLeftChannel();
    P.ClearLog();
    EXPECT_TRUE(Program.EndWithoutDisplay(false).empty());
    EXPECT_EQ(P.Calls("ReplaceWholeFile").size(), 1u);
    EXPECT_EQ(P.Calls("WriteLevels"), std::vector<std::string>{"WriteLevels(6550,6550)"});

    Form().SelectRightChannel();
    P.ClearLog();
    P.ReadOnlyFolders = {"C:\\Program Files\\Tembrel\\"};
    EXPECT_TRUE(Program.EndWithoutDisplay(true).empty());
    EXPECT_TRUE(P.Calls("ReplaceWholeFile").empty());
    EXPECT_EQ(P.Calls("WriteLevels").size(), 1u);

    // A failed save is named, and the channels still come back.
    Form().SelectLeftChannel();
    P.ClearLog();
    EXPECT_EQ(Program.EndWithoutDisplay(false),
              std::vector<std::string>{"Unable to write to C:\\Program Files\\Tembrel\\tembrel.ini"});
    EXPECT_EQ(P.Calls("WriteLevels").size(), 1u);
}
