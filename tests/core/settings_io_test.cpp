/*
 * Drives the main form's LoadSettings and SaveSettings against a fake platform whose files live in
 * memory. Most tests plant the text of an ini file, load it, look at the controls, option slots
 * and clock, then save and check the text that comes out. The form has to load before it saves,
 * because saving writes back what the controls and fields hold by then. Errors in stored values
 * are gathered in the platform's error list, while a failed save is thrown to the caller. Notices
 * about refused files appear once a notice bar is attached.
 */
#include "base/errors.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <gtest/gtest.h>

namespace {

// Tests plant and read the file under this literal path, so it has to equal what SettingsPath
// derives from the fake platform's initial executable path.
const std::string SettingsFile = "C:\\Program Files\\Tembrel\\tembrel.ini";

// The file the first exit writes when no file was there.
const std::string DefaultFile = "[Window]\r\n"
                                "State=0\r\n"
                                "position=30\r\n"
                                "width=448\r\n"
                                "height=270\r\n"
                                "left=0\r\n"
                                "top=0\r\n"
                                "\r\n"
                                "[Config]\r\n"
                                "HourReportEnable=1\r\n"
                                "HourPopupEnable=1\r\n"
                                "ScreenEnable=1\r\n"
                                "AlarmEnable=0\r\n"
                                "AlarmType=1\r\n"
                                "AlarmTime=00:00:00\r\n"
                                "AlarmStr=\r\n"
                                "MessageStayOnTop=1\r\n"
                                "MenuXPEnable=1\r\n"
                                "TimeFormat24=0\r\n"
                                "QueryReportEnable=1\r\n"
                                "MsgColor=clLime\r\n"
                                "MsgBoxColor=clLime\r\n"
                                "MsgFile=\r\n"
                                "BothEars=0\r\n"
                                "FocusedOnly=0\r\n"
                                "hotkey1=1\r\n"
                                "hotkey2=1\r\n"
                                "hotkey3=1\r\n"
                                "hotkey4=1\r\n"
                                "hotkey5=1\r\n"
                                "hotkey6=1\r\n"
                                "hotkey7=1\r\n"
                                "hotkey8=1\r\n"
                                "hotkey9=1\r\n"
                                "hotkey10=1\r\n"
                                "hotkey11=1\r\n"
                                "hotkey12=1\r\n"
                                "hotkey13=1\r\n"
                                "hotkey14=1\r\n"
                                "hotkey15=1\r\n"
                                "hotkey16=1\r\n";

// Googletest builds a new fixture for each test, so files, errors and form state do not leak from
// one test into the next.
class SettingsTest : public ::testing::Test {
protected:
    // Declared ahead of Form, which takes it in its constructor; members are destroyed in reverse
    // order, so the platform also outlives the form.
    TFakePlatform Platform;
    TForm1 Form{Platform};

    // The date part of the fake clock. Alarm moments are expected as this date plus a time of day,
    // which keeps the tests independent of the real date.
    TDateTime Today() const { return DateOf(SystemTimeToDateTime(Platform.Time)); }
    void Store(const std::string& Content) { Platform.Files[SettingsFile] = Content; }
    // With at() a missing file throws and fails the test, where operator[] would quietly create an
    // empty one.
    const std::string& Saved() { return Platform.Files.at(SettingsFile); }
    // The value of one key in the saved file, "" when it is not there.
    std::string SavedValue(const std::string& Key) {
        const std::string& File = Saved();
        // The line break in front and the equals sign behind make the match a whole key: "hotkey1"
        // does not find "hotkey10=1". The search is case-sensitive, so the key must be spelt as it
        // stands in the file.
        const std::size_t At = File.find("\n" + Key + "=");
        if (At == std::string::npos) return "";
        // The 2 covers the line break and the equals sign. For "hotkey5" the value starts 7 + 2 =
        // 9 characters after At and runs up to the carriage return, so an empty value also gives
        // "".
        const std::size_t Start = At + Key.size() + 2;
        return File.substr(Start, File.find('\r', Start) - Start);
    }
};

} // namespace

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndTheFirstSaveWritesEveryKey) {
    Form.LoadSettings();

    EXPECT_TRUE(Platform.Errors.empty());
    EXPECT_EQ(Form.Width(), 448);
    EXPECT_EQ(Form.Height(), 270);
    EXPECT_EQ(Form.FNormalWidth, 448);
    EXPECT_EQ(Form.FNormalHeight, 270);
    EXPECT_EQ(Form.FPosition, 30);
    EXPECT_TRUE(Form.FlatCheckBoxBao.Checked());
    EXPECT_TRUE(Form.FlatCheckBoxPop.Checked());
    EXPECT_TRUE(Form.FlatCheckBoxScreen.Checked());
    EXPECT_FALSE(Form.FlatCheckBoxAlarm.Checked());
    EXPECT_TRUE(Form.FlatCheckBoxXp.Checked());
    EXPECT_TRUE(Form.FlatCheckBoxQuery.Checked());
    EXPECT_TRUE(Form.FlatCheckBoxStayOnTop.Checked());
    EXPECT_FALSE(Form.FlatCheckBoxBothEars.Checked());
    EXPECT_FALSE(Form.FlatCheckBoxFocusedOnly.Checked());
    EXPECT_TRUE(Form.FlatRadioButton24n.Checked());
    EXPECT_TRUE(Form.FlatRadioButton1.Checked());
    EXPECT_EQ(Form.FAlarmType, 1);
    EXPECT_EQ(Form.FOptions[osTimeFormat24], 0);
    // Rows count from 0 while the option slots and the hotkeyN names count from 1, so row 0 goes
    // with slot 1 and hotkey1.
    for (int Row = 0; Row < HotKeyCount; ++Row) {
        EXPECT_TRUE(Form.FlatCheckListBox1.Checked(Row)) << Row;
        EXPECT_EQ(Form.FOptions[Row + 1], 1) << Row;
    }
    EXPECT_EQ(Form.FMsgColor, "clLime");
    EXPECT_EQ(Form.FMsgBoxColor, "clLime");
    EXPECT_EQ(Form.RxLabelInfo.Font.Color, clLime);
    EXPECT_EQ(Form.Shape1.Pen.Color, clLime);
    EXPECT_NE(Form.FAlterMenu, nullptr);
    EXPECT_FALSE(Form.VrAnalogClock1.EnableAlarm());
    // The picker shows today at midnight, from the default time 00:00:00, although the alarm
    // itself is off.
    EXPECT_EQ(Form.DateTimePicker1.DateTime(), Today());
    EXPECT_TRUE(Platform.Files.empty()) << "loading creates no file";

    Form.SaveSettings();
    // A comparison of the whole text, so the order of sections and keys, the blank line between
    // sections and the CRLF endings are held fast along with the values.
    EXPECT_EQ(Saved(), DefaultFile);
}

TEST_F(SettingsTest, PathIsTheExecutablesFolderWithTheFileName) {
    const struct {
        const char* Exe;
        const char* Expected;
    } Cases[] = {
        {"C:\\Program Files\\Tembrel\\tembrel.exe", "C:\\Program Files\\Tembrel\\tembrel.ini"},
        {"/opt/tembrel/bin/tembrel", "/opt/tembrel/bin/tembrel.ini"},
        {"D:\\tools/tembrel/t.exe", "D:\\tools/tembrel/tembrel.ini"},
        {"tembrel.exe", "tembrel.ini"},
    };
    // The folder ends at the last separator of either kind, so "D:\tools/tembrel/t.exe" keeps
    // "D:\tools/tembrel/". Without a separator the bare file name is left, and the executable's
    // own name plays no part.
    for (const auto& Case : Cases) {
        Platform.ExePath = Case.Exe;
        EXPECT_EQ(Form.SettingsPath(), Case.Expected) << Case.Exe;
    }
    // A path set in the form takes precedence over the one derived from the executable.
    Form.FSettingsFile = "/tmp/other.ini";
    EXPECT_EQ(Form.SettingsPath(), "/tmp/other.ini");
}

TEST_F(SettingsTest, WhatIsSavedIsReadBackTheSame) {
    Form.LoadSettings();
    // The negative top checks that a window partly above the screen's origin survives the round
    // trip. The resize handler is then called by hand, so that the form takes note of the new
    // bounds before saving.
    Form.SetBoundsRect(Bounds(120, -40, 500, 320));
    Form.FormResize();
    Form.FlatCheckBoxPop.SetChecked(false);
    Form.FlatCheckBoxScreen.SetChecked(false);
    Form.FlatCheckBoxAlarm.SetChecked(true);
    Form.FlatCheckBoxXp.SetChecked(false);
    Form.FlatCheckBoxQuery.SetChecked(false);
    Form.FlatCheckBoxStayOnTop.SetChecked(false);
    Form.FlatCheckBoxBothEars.SetChecked(true);
    Form.FlatCheckBoxFocusedOnly.SetChecked(true);
    Form.FlatRadioButton24y.Click();
    Form.FlatRadioButton3.Click();
    // Set directly beside the click on the third button, so that the stored type and the selected
    // button agree when the next form loads them.
    Form.FAlarmType = 3;
    Form.FAlarmStr = "约会时间到";
    Form.FlatEdit1.SetText("C:\\程序\\run.exe");
    Form.DateTimePicker1.UserSetTime(EncodeTime(6, 45, 5, 0));
    Form.FMsgColor = "$00563412";
    Form.FMsgBoxColor = "clRed";
    Form.FPosition = 77;
    // The first, a middle and the last row, that is hotkey1, hotkey8 and hotkey16; a shift by one
    // between rows and keys would show at either end.
    for (int Row : {0, 7, 15})
        Form.FlatCheckListBox1.SetChecked(Row, false);
    Form.SaveSettings();
    // A copy, not a reference: the second form's save replaces the file's text, and the two are
    // compared at the end.
    const std::string First = Saved();

    // A second form on the same platform starts from its own defaults, so the changed values
    // checked below must have come through the file.
    TForm1 Next(Platform);
    Next.LoadSettings();
    EXPECT_TRUE(Platform.Errors.empty());
    EXPECT_EQ(Next.BoundsRect(), Bounds(120, -40, 500, 320));
    EXPECT_EQ(Next.FNormalLeft, 120);
    EXPECT_EQ(Next.FNormalTop, -40);
    EXPECT_EQ(Next.FPosition, 77);
    EXPECT_FALSE(Next.FlatCheckBoxPop.Checked());
    EXPECT_TRUE(Next.FlatCheckBoxBao.Checked());
    EXPECT_FALSE(Next.FlatCheckBoxScreen.Checked());
    EXPECT_TRUE(Next.FlatCheckBoxAlarm.Checked());
    EXPECT_FALSE(Next.FlatCheckBoxXp.Checked());
    EXPECT_FALSE(Next.FlatCheckBoxQuery.Checked());
    EXPECT_FALSE(Next.FlatCheckBoxStayOnTop.Checked());
    EXPECT_TRUE(Next.FlatCheckBoxBothEars.Checked());
    EXPECT_TRUE(Next.Menu_BothEars->Checked);
    EXPECT_TRUE(Next.FlatCheckBoxFocusedOnly.Checked());
    EXPECT_TRUE(Next.Menu_FocusedOnly->Checked);
    EXPECT_TRUE(Next.FlatRadioButton24y.Checked());
    EXPECT_EQ(Next.FOptions[osTimeFormat24], 1);
    EXPECT_TRUE(Next.FlatRadioButton3.Checked());
    EXPECT_FALSE(Next.FlatRadioButton1.Checked());
    EXPECT_EQ(Next.FAlarmType, 3);
    EXPECT_EQ(Next.FlatComboBoxHint.Text(), "约会时间到");
    EXPECT_EQ(Next.FlatEdit1.Text(), "C:\\程序\\run.exe");
    EXPECT_EQ(Next.DateTimePicker1.DateTime(), Today() + EncodeTime(6, 45, 5, 0));
    EXPECT_TRUE(Next.VrAnalogClock1.EnableAlarm());
    EXPECT_EQ(Next.VrAnalogClock1.AlarmDateTime(), Today() + EncodeTime(6, 45, 5, 0));
    // The stored "$00563412" has blue in the high byte and red in the low one: 0x56 blue, 0x34
    // green, 0x12 red.
    EXPECT_EQ(Next.RxLabelInfo.Font.Color, RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(Next.Shape1.Pen.Color, clRed);
    for (int Row = 0; Row < HotKeyCount; ++Row) {
        const bool Enabled = Row != 0 && Row != 7 && Row != 15;
        EXPECT_EQ(Next.FlatCheckListBox1.Checked(Row), Enabled) << Row;
        EXPECT_EQ(Next.FOptions[Row + 1], Enabled ? 1 : 0) << Row;
    }

    // Saving straight after loading must reproduce the text exactly; a value altered on the way in
    // or out would show here.
    Next.SaveSettings();
    EXPECT_EQ(Saved(), First);
}

TEST_F(SettingsTest, OddStoredValuesAreKeptAsReadAndNormalisedBySaving) {
    Store("[Config]\r\n"
          "hotkey5=2\r\n"
          "TimeFormat24=7\r\n"
          "AlarmEnable=2\r\n"
          "AlarmType=9\r\n"
          "HourReportEnable=0x10\r\n"
          "AlarmTime=07:30:00\r\n");
    Form.LoadSettings();

    // The slot keeps the raw 2, yet row 4 is unticked, since this value is not 1. Row 3 has no
    // stored value and stays ticked by default.
    EXPECT_EQ(Form.FOptions[5], 2);
    EXPECT_FALSE(Form.FlatCheckListBox1.Checked(4));
    EXPECT_TRUE(Form.FlatCheckListBox1.Checked(3));
    EXPECT_TRUE(Form.FlatRadioButton24y.Checked());
    EXPECT_FALSE(Form.FlatRadioButton24n.Checked());
    // Unlike the hot key slot this one is already normalised by loading: 7 selects the 24-hour
    // button and leaves 1 in the slot.
    EXPECT_EQ(Form.FOptions[osTimeFormat24], 1);
    EXPECT_TRUE(Form.FlatCheckBoxAlarm.Checked());
    EXPECT_TRUE(Form.VrAnalogClock1.EnableAlarm());
    EXPECT_EQ(Form.VrAnalogClock1.AlarmDateTime(), 0.0) << "only exactly 1 arms the stored moment";
    // No button belongs to type 9, so the first one stays selected, but the number itself is kept
    // and is written back as 9.
    EXPECT_EQ(Form.FAlarmType, 9);
    EXPECT_TRUE(Form.FlatRadioButton1.Checked());
    // The hexadecimal form is understood: 0x10 is read as 16, and a value other than 0 ticks this
    // box.
    EXPECT_EQ(Form.FOptions[osHourReport], 16);
    EXPECT_TRUE(Form.FlatCheckBoxBao.Checked());
    EXPECT_TRUE(Platform.Errors.empty());

    Form.SaveSettings();
    // Check boxes are saved as 0 or 1 from their ticks: the unticked hotkey5 turns from 2 into 0,
    // the ticked AlarmEnable from 2 into 1 and HourReportEnable from 0x10 into 1.
    EXPECT_EQ(SavedValue("hotkey5"), "0");
    EXPECT_EQ(SavedValue("TimeFormat24"), "1");
    EXPECT_EQ(SavedValue("AlarmEnable"), "1");
    EXPECT_EQ(SavedValue("AlarmType"), "9");
    EXPECT_EQ(SavedValue("HourReportEnable"), "1");
    EXPECT_EQ(SavedValue("AlarmTime"), "07:30:00");
}

TEST_F(SettingsTest, StoredAlarmIsArmedOnlyWhenEnabled) {
    // The time lacks both the leading zero and the seconds, and is still accepted as 07:05:00.
    Store("[Config]\r\nAlarmEnable=1\r\nAlarmTime=7:05\r\n");
    Form.LoadSettings();
    EXPECT_TRUE(Form.VrAnalogClock1.EnableAlarm());
    EXPECT_EQ(Form.VrAnalogClock1.AlarmDateTime(), Today() + EncodeTime(7, 5, 0, 0));

    Store("[Config]\r\nAlarmEnable=0\r\nAlarmTime=23:59:58\r\n");
    TForm1 Off(Platform);
    Off.LoadSettings();
    EXPECT_FALSE(Off.VrAnalogClock1.EnableAlarm());
    EXPECT_EQ(Off.VrAnalogClock1.AlarmDateTime(), 0.0);
    // The time of a switched-off alarm still reaches the picker and is saved again, so the user
    // finds it when turning the alarm on later. The clock's own alarm moment stays at 0.
    EXPECT_EQ(Off.DateTimePicker1.DateTime(), Today() + EncodeTime(23, 59, 58, 0));
    Off.SaveSettings();
    EXPECT_EQ(SavedValue("AlarmTime"), "23:59:58");
}

TEST_F(SettingsTest, MalformedTimeOrColourIsShownDefaultedAndLoadingGoesOn) {
    const struct {
        const char* Key;
        const char* Value;
        const char* Error;
    } Cases[] = {
        {"AlarmTime", "25:00", "'25:00' is not a valid time"},
        {"AlarmTime", "", "'' is not a valid time"},
        {"MsgColor", "limegreen", "'limegreen' is not a valid integer value"},
        {"MsgBoxColor", "", "'' is not a valid integer value"},
    };
    // Each round spoils one of the three values and leaves the other two good, so the checks can
    // tell the default taken for the bad value from the stored values kept for the rest.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Key) + "=" + Case.Value);
        // A platform of its own for each case, so that the error count of exactly one is not
        // raised by the cases before.
        TFakePlatform Local;
        std::string Content = "[Config]\r\nAlarmEnable=1\r\nMsgFile=C:\\run.exe\r\nAlarmStr=早上好\r\n";
        // The first element spells out std::pair because a braced list alone gives the loop no
        // element type; the other two convert to it. The value for the key under test is swapped
        // for the bad one.
        for (const auto& [Key, Good] :
             {std::pair{"AlarmTime", "08:00:00"}, {"MsgColor", "clRed"}, {"MsgBoxColor", "clBlue"}})
            Content += std::string(Key) + "=" + (Key == std::string(Case.Key) ? Case.Value : Good) + "\r\n";
        Local.Files[SettingsFile] = Content;

        TForm1 Form(Local);
        // A bad value is reported through the platform's error list, not thrown, so one broken
        // line does not keep the program from starting.
        ASSERT_NO_THROW(Form.LoadSettings());
        ASSERT_EQ(Local.Errors.size(), 1u);
        EXPECT_EQ(Local.Errors[0], Case.Error);

        const std::string Key = Case.Key;
        EXPECT_EQ(Form.FAlarmTime, Key == "AlarmTime" ? "00:00:00" : "08:00:00");
        EXPECT_EQ(Form.FMsgColor, Key == "MsgColor" ? "clLime" : "clRed");
        EXPECT_EQ(Form.FMsgBoxColor, Key == "MsgBoxColor" ? "clLime" : "clBlue");
        EXPECT_EQ(Form.RxLabelInfo.Font.Color, Key == "MsgColor" ? clLime : clRed);
        EXPECT_EQ(Form.Shape1.Pen.Color, Key == "MsgBoxColor" ? clLime : clBlue);
        // Today() reads the fixture's platform, not Local, so this relies on both fakes starting
        // with the same date. A bad time counts as 0.0, midnight.
        const TDateTime Alarm = Today() + (Key == "AlarmTime" ? 0.0 : EncodeTime(8, 0, 0, 0));
        EXPECT_EQ(Form.DateTimePicker1.DateTime(), Alarm);
        // The steps after the failing conversion still ran; an alarm whose
        // time is unknown starts switched off instead of firing at midnight.
        const bool AlarmOn = Key != "AlarmTime";
        EXPECT_EQ(Form.FlatCheckBoxAlarm.Checked(), AlarmOn);
        EXPECT_EQ(Form.VrAnalogClock1.EnableAlarm(), AlarmOn);
        EXPECT_EQ(Form.VrAnalogClock1.AlarmDateTime(), AlarmOn ? Alarm : 0.0);
        EXPECT_EQ(Form.FlatEdit1.Text(), "C:\\run.exe");
        EXPECT_EQ(Form.FlatComboBoxHint.Text(), "早上好");

        Form.SaveSettings();
        const std::string& Saved = Local.Files[SettingsFile];
        // The default that replaced the bad text is what gets saved, so the same error does not
        // come back at the next start.
        EXPECT_NE(Saved.find(Key == "AlarmTime" ? "AlarmTime=00:00:00\r\n" : "AlarmTime=08:00:00\r\n"),
                  std::string::npos);
        EXPECT_NE(Saved.find(AlarmOn ? "AlarmEnable=1\r\n" : "AlarmEnable=0\r\n"), std::string::npos);
        if (Key != "AlarmTime") {
            EXPECT_NE(Saved.find(Key + "=clLime\r\n"), std::string::npos);
        }
    }
}

TEST_F(SettingsTest, BoundsComeFromTheFileAndTheLastNormalOnesAreSaved) {
    // Section and key names are in mixed case on purpose: they must be matched regardless of case,
    // and the save below has to keep their spelling.
    Store("[window]\r\nWIDTH=500\r\nHeight=300\r\nleft=-20\r\nTOP=15\r\nState=2\r\n");
    Form.LoadSettings();
    EXPECT_EQ(Form.BoundsRect(), Bounds(-20, 15, 500, 300));
    EXPECT_EQ(Form.WindowState, TWindowState::wsNormal) << "the stored state is not restored";
    EXPECT_EQ(Form.FNormalWidth, 500);
    EXPECT_EQ(Form.FNormalHeight, 300);
    EXPECT_EQ(Form.FNormalLeft, -20);
    EXPECT_EQ(Form.FNormalTop, 15);

    Form.SetBoundsRect(Bounds(40, 50, 460, 280));
    // These are the last bounds taken in the normal state. The full-screen ones set after
    // maximizing go through the same handler but must not replace them.
    Form.FormResize();
    Form.WindowState = TWindowState::wsMaximized;
    Form.SetBoundsRect(Bounds(0, 0, 1024, 768));
    Form.FormResize();
    Form.SaveSettings();
    // Lines already in the file keep their place and spelling and get new values; the missing
    // position is added at the end of its section and the whole [Config] section follows. State=2
    // now stands for the maximized window. The 10 skips "[Config]" and its line break, 8 + 2
    // characters.
    EXPECT_EQ(Saved(),
              "[window]\r\nWIDTH=460\r\nHeight=280\r\nleft=40\r\nTOP=50\r\nState=2\r\nposition=30\r\n\r\n"
              "[Config]\r\n" +
                  DefaultFile.substr(DefaultFile.find("[Config]\r\n") + 10));

    // Minimized is stored as 1, and the width remains the normal 460.
    Form.WindowState = TWindowState::wsMinimized;
    Form.SaveSettings();
    EXPECT_EQ(SavedValue("State"), "1");
    EXPECT_EQ(SavedValue("WIDTH"), "460");
}

TEST_F(SettingsTest, AbsurdBoundsArePulledIntoRange) {
    Store("[Window]\r\nwidth=2147483647\r\nleft=2147483647\r\nheight=-2147483648\r\ntop=-2147483648\r\n");
    Form.LoadSettings();
    // Each number is held within plus or minus 1000000000. Left plus width then comes to at most
    // 2000000000, which fits a 32-bit int, while the stored 2147483647 twice over would overflow.
    EXPECT_EQ(Form.BoundsRect(), Bounds(1000000000, -1000000000, 1000000000, -1000000000));
}

TEST_F(SettingsTest, MsgFileIsSavedFromTheProgramField) {
    Store("[Config]\r\nMsgFile=C:\\old.exe\r\n");
    Form.LoadSettings();
    // Loading fills both the field and the edit box. After the text is edited the two differ, and
    // the save has to take the edit box.
    EXPECT_EQ(Form.FMsgFile, "C:\\old.exe");
    EXPECT_EQ(Form.FlatEdit1.Text(), "C:\\old.exe");
    EXPECT_TRUE(Form.FlatRadioButton1.Checked()) << "the run action is not selected";
    Form.FlatEdit1.SetText("D:\\新\\new.exe");
    Form.SaveSettings();
    EXPECT_EQ(SavedValue("MsgFile"), "D:\\新\\new.exe");
}

TEST_F(SettingsTest, SaveIntoAReadOnlyFolderThrowsAndLeavesTheOldFile) {
    Store("[Config]\r\nAlarmType=2\r\n");
    Form.LoadSettings();
    Platform.ReadOnlyFolders.insert("C:\\Program Files\\Tembrel\\");
    Form.FlatCheckBoxPop.SetChecked(false);
    // Caught by hand so that the message can be checked as well as the type; FAIL covers the case
    // where nothing is thrown.
    try {
        Form.SaveSettings();
        FAIL() << "no error";
    } catch (const EIniFileError& Error) {
        EXPECT_EQ(Error.what(), "Unable to write to " + SettingsFile);
    }
    // The two-line file is untouched: neither the changed check box nor the defaults of the other
    // keys have reached it.
    EXPECT_EQ(Saved(), "[Config]\r\nAlarmType=2\r\n");
}

// A planted file could arm the alarm to run a program of someone else's.
TEST_F(SettingsTest, AFileNotTheUsersOwnOrTooLargeIsNeitherAppliedNorOverwritten) {
    // All three values differ from the defaults, so applying the file would show in the alarm box,
    // the action buttons or the program field.
    const std::string Planted = "[Config]\r\nAlarmEnable=1\r\nAlarmType=4\r\nMsgFile=/tmp/theirs\r\n";
    const struct {
        const char* Name;
        bool Refused;
        std::string Content;
        const char* Notice;
    } Cases[] = {
        {"someone else's", true, Planted, "不属于本用户"},
        {"too large", false, Planted + std::string(SettingsFileMaxBytes, ';'), "超过1MB"},
    };
    for (const auto& Case : Cases) {
        TFakePlatform P;
        TForm1 F{P};
        P.Files[SettingsFile] = Case.Content;
        if (Case.Refused) P.RefusedFiles.insert(SettingsFile);
        F.LoadSettings();
        EXPECT_FALSE(F.FlatCheckBoxAlarm.Checked()) << Case.Name;
        EXPECT_TRUE(F.FlatRadioButton1.Checked()) << Case.Name;
        EXPECT_EQ(F.FlatEdit1.Text(), "") << Case.Name;

        // The bar is attached after loading, so the notice has to be kept by the form until there
        // is a bar to show it. It must name both the reason and the path.
        TFormMes Bar(P, F);
        F.AttachNoticeBar(&Bar);
        const std::string Notice = Bar.RxLabelInfo.Caption();
        EXPECT_NE(Notice.find(Case.Notice), std::string::npos) << Case.Name << ": " << Notice;
        EXPECT_NE(Notice.find(SettingsFile), std::string::npos) << Case.Name << ": " << Notice;

        // The changed box gives the save something new to write; even so it must leave the file
        // alone, and without throwing.
        F.FlatCheckBoxPop.SetChecked(false);
        F.SaveSettings();
        EXPECT_TRUE(P.Calls("ReplaceWholeFile").empty()) << Case.Name;
        EXPECT_EQ(P.Files.at(SettingsFile), Case.Content) << Case.Name;
    }
}

TEST_F(SettingsTest, AFilePassedOverBesideTheProgramIsToldAndTheUsersOwnIsUsed) {
    // The refused path is a different file from the one the form reads, so in contrast to the
    // previous test the settings are applied and saving stays possible.
    Platform.RefusedSettings = "/opt/tembrel/tembrel.ini";
    Store("[Config]\r\nAlarmStr=mine\r\n");
    Form.LoadSettings();
    EXPECT_EQ(Form.FlatComboBoxHint.Text(), "mine");
    TFormMes Bar(Platform, Form);
    Form.AttachNoticeBar(&Bar);
    EXPECT_EQ(Bar.RxLabelInfo.Caption(), "程序目录中的设置文件/opt/tembrel/tembrel.ini不属于本用户或他人可改写，已忽略。");
    Form.SaveSettings();
    EXPECT_EQ(SavedValue("AlarmStr"), "mine");
}

TEST_F(SettingsTest, TwentyFourHourButtonsKeepTheirSlot) {
    Form.LoadSettings();
    // Each click must reach the option slot at once, without a save or a reload: 1 for the 24-hour
    // button, 0 for the other.
    Form.FlatRadioButton24y.Click();
    EXPECT_EQ(Form.FOptions[osTimeFormat24], 1);
    Form.FlatRadioButton24n.Click();
    EXPECT_EQ(Form.FOptions[osTimeFormat24], 0);
}
