/*
 * Checks that the form's sixteen Shift combinations are held, announced, dispatched and freed as
 * its list of rows says. The fixture supplies a form, a notice bar and a platform object P, whose
 * log of calls is the main evidence beside the notice text. Three numberings meet here: list rows
 * count from 0, the enable slots in FOptions from 1 (row 0 has slot 1), and the platform knows a
 * combination by a number that may differ from its row. Tests that look at start-up destroy the
 * fixture's form, prepare P and build a new one, since the keys are taken while FormCreate runs.
 */
#include "support/form_fixture.h"

#include <algorithm>

using THotKeys = TFormFixture;

// Delivers the combination straight to the form's handler, so a test can also send one that the
// platform never held, such as Shift+F13.
static void Press(TForm1& Form, TModifiers Modifiers, TKey Key) {
    Form.WMHotKey({Modifiers, Key});
}

// The fixture's form is destroyed before the log is cleared, so neither its own registrations nor
// their release count among the sixteen expected here.
TEST_F(THotKeys, HeldInRegistrationOrderUnderTheirNumbers) {
    Destroy();
    P.ClearLog();
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    // Each number's row text is told before any key is held: a desktop that
    // grants global keys shows it to the user.
    const auto Told = P.Calls("DescribeKeyCombination");
    // Ends the test on a wrong count, because the lines below index the vector and would read past
    // the end of a shorter one.
    ASSERT_EQ(Told.size(), 16u);
    // The position in Told is the list row and the first argument is the combination's number: row
    // 6 has number 8, row 4 has number 1.
    EXPECT_EQ(Told[6], "DescribeKeyCombination(8,Shift+/(小键盘).....语音报时)");
    EXPECT_EQ(Told[4], "DescribeKeyCombination(1,Shift+Enter.........立体声)");
    // A start position of 0 lets rfind match at the beginning of the line and nowhere else, which
    // makes it a starts-with test. Were no key held at all, FirstHold would be the log's end and
    // the count below trivially 0; the size check on Held catches that.
    const auto FirstHold = std::find_if(P.Log.begin(), P.Log.end(), [](const std::string& Line) {
        return Line.rfind("HoldKeyCombination", 0) == 0;
    });
    EXPECT_EQ(std::count_if(FirstHold, P.Log.end(),
                            [](const std::string& Line) { return Line.rfind("Describe", 0) == 0; }),
              0);
    const auto Held = P.Calls("HoldKeyCombination");
    // Indexed by the combination's number, not by row: Keys[7] is Escape, so Held[7] must read
    // HoldKeyCombination(7,Shift+Escape). One comparison thus checks number, key and order.
    const char* Keys[] = {"Left", "Enter", "Right", "Up",           "Down",   "Backspace", "F10", "Escape",
                          "NumpadDivide", "PageUp", "PageDown", "F1", "F2", "F3",        "F4",  "F5"};
    ASSERT_EQ(Held.size(), 16u);
    for (int I = 0; I < 16; ++I)
        EXPECT_EQ(Held[I], Format("HoldKeyCombination(%d,Shift+", I) + Keys[I] + ")");
    Destroy();
    const auto Freed = P.Calls("FreeKeyCombination");
    ASSERT_EQ(Freed.size(), 16u);
    EXPECT_EQ(Freed[1], "FreeKeyCombination(1)");
}

// Row 0 (Shift+Left) runs when Shift is the sole modifier, the key matches and its slot is exactly
// 1; the cases break one of these conditions at a time. The last case goes from volume 10 to 11
// through another row while row 0 is off.
TEST_F(THotKeys, DispatchNeedsShiftAloneTheKeyAndAnEnabledRow) {
    Form->VrTrackBar1.SetPosition(10);
    const struct {
        TModifiers Modifiers;
        TKey Key;
        int32_t Slot; // value of row 0's enable slot
        const char* Notice;
    } Cases[] = {
        {mkShift, TKey::Left, 1, "左声道"},
        {mkShift, TKey::Left, 0, ""},
        {mkShift, TKey::Left, 2, ""},
        {mkShift | mkControl, TKey::Left, 1, ""},
        {0, TKey::Left, 1, ""},
        {mkShift, TKey::F13, 1, ""},      // a key of no row
        {mkShift, TKey::Up, 0, "音量11"}, // another row, unaffected by row 0's slot
    };
    for (const auto& Case : Cases) {
        // Cases share one form, so the state is put back first. The caption is emptied after the
        // switch is centred, so a notice left from an earlier step cannot pass for this case's
        // result.
        Form->VrSwitch1.SetOffset(1);
        Form->FVolPercent = 10;
        Bar->RxLabelInfo.SetCaption("");
        Form->FOptions[1] = Case.Slot;
        Press(*Form, Case.Modifiers, Case.Key);
        EXPECT_EQ(Notice(), Case.Notice) << KeyCombinationName({Case.Modifiers, Case.Key}) << " " << Case.Slot;
    }
}

// Left and Up are covered by the dispatch test above. Down expects volume 0 because a new form
// starts at 0 and the value does not go below it.
TEST_F(THotKeys, EveryRowRunsItsCommand) {
    const struct {
        TKey Key;
        const char* Expected; // the notice, or the first platform call of the action
    } Cases[] = {
        {TKey::Right, "右声道"},
        {TKey::Enter, "左右声道均衡"},
        {TKey::Down, "音量0"},
        {TKey::Escape, "Tembrel正准备关机..."},
        {TKey::F10, "Tembrel正准备关闭..."},
        {TKey::PageUp, "MoveCdDoor(Open)"},
        {TKey::PageDown, "MoveCdDoor(Close)"},
        {TKey::F1, "切换VobSub字幕..."},
        {TKey::F2, "切换VobSub字幕的下一语言..."},
        {TKey::F3, "切换VobSub字幕的上一语言..."},
        {TKey::F4, "显示VobSub字幕"},
        {TKey::F5, "关闭VobSub字幕"},
    };
    for (const auto& Case : Cases) {
        // A new form for each case keeps a shutdown or close announced by one row from reaching
        // into the next.
        Create();
        Press(*Form, mkShift, Case.Key);
        const std::string Expected = Case.Expected;
        if (Expected.rfind("MoveCdDoor", 0) == 0)
            EXPECT_EQ(P.Calls("MoveCdDoor"), std::vector<std::string>{Expected});
        else
            EXPECT_EQ(Notice(), Expected) << KeyName(Case.Key);
    }
}

// Comparing the whole log fixes the order as well: the notice comes up before the first key goes
// out. By hot key, Shift+F2 sends F14 and then F16; the Run button below sends F14 alone.
TEST_F(THotKeys, SubtitleHotKeyShowsItsNoticeThenSendsKeyDowns) {
    Press(*Form, mkShift, TKey::F2);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"NoticeBarSetTopmost(1)", "NoticeBarShow", "PressKey(F14)",
                                               "PressKey(F16)"}));
}

TEST_F(THotKeys, RunButtonRunsTheHighlightedRowWithoutItsSlot) {
    // Nothing is highlighted on a new form, so the click ends in a message instead of an action.
    Form->FlatSpeedButtonRun.Click();
    EXPECT_EQ(P.PlainMessages, std::vector<std::string>{"您没有选择任何一个快捷键！"});

    // The subtitle rows send their first key alone, without a notice.
    Form->FlatCheckListBox1.SetItemIndex(12);
    P.ClearLog();
    Form->FlatSpeedButtonRun.Click();
    EXPECT_EQ(P.Log, std::vector<std::string>{"PressKey(F14)"});
    EXPECT_FALSE(Bar->Showing());

    Form->FlatCheckListBox1.UserToggleCheck(4); // untick Enter
    EXPECT_EQ(Form->FOptions[5], 0);
    // Moves the switch off its centre, so that finding it at 1 afterwards proves the Enter row ran
    // although its slot is 0.
    Form->SelectLeftChannel();
    Form->FlatCheckListBox1.SetItemIndex(4);
    Form->FlatSpeedButtonRun.Click();
    EXPECT_EQ(Form->VrSwitch1.Offset(), 1);
    EXPECT_EQ(Notice(), "左右声道均衡");
}

TEST_F(THotKeys, ListButtonsAndTogglesKeepTheSlots) {
    Form->FlatSpeedButton2Click(nullptr);
    for (int Row = 0; Row < 16; ++Row) {
        EXPECT_FALSE(Form->FlatCheckListBox1.Checked(Row));
        EXPECT_EQ(Form->FOptions[Row + 1], 0);
    }
    // Row 7 belongs to slot 8; looking at slot 7 too catches an index that is off by one.
    Form->FlatCheckListBox1.UserToggleCheck(7);
    EXPECT_EQ(Form->FOptions[8], 1);
    EXPECT_EQ(Form->FOptions[7], 0);
    Form->FlatSpeedButton1.Click();
    for (int Row = 0; Row < 16; ++Row)
        EXPECT_EQ(Form->FOptions[Row + 1], 1);
    // A slot that holds something else than 1 disables its row.
    Form->FOptions[3] = 7;
    // Slot 3 is that of row 2, the Up row. Had the key been obeyed, the volume would have become
    // 6.
    Form->FVolPercent = 5;
    Press(*Form, mkShift, TKey::Up);
    EXPECT_EQ(Form->FVolPercent, 5);
}

TEST_F(THotKeys, CombinationsHeldElsewhereAreMarkedAndToldOnce) {
    Destroy();
    // Has to be set before FormCreate, which is where the form tries to hold the keys. F1 and F3
    // are rows 11 and 13; row 12, between them, must stay unmarked.
    P.TakenKeys = {TKey::F1, TKey::F3};
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    EXPECT_TRUE(Form->FlatCheckListBox1.Unavailable(11));
    EXPECT_TRUE(Form->FlatCheckListBox1.Unavailable(13));
    EXPECT_FALSE(Form->FlatCheckListBox1.Unavailable(12));
    Bar = std::make_unique<TFormMes>(P, *Form);
    Form->FMsgColor = Form->FMsgBoxColor = "clLime";
    // FormCreate met the taken keys while no bar was attached, so the notice waits and attaching
    // the bar shows it.
    Form->AttachNoticeBar(Bar.get());
    EXPECT_EQ(Notice(), "以下快捷键已被其他程序占用：Shift+F1 Shift+F3");
    EXPECT_TRUE(Bar->Showing());
}

TEST_F(THotKeys, OnlyTickedRowsHoldTheirKeys) {
    Destroy();
    // The file's numbers are slot numbers: hotkey1 is row 0 and hotkey8 is row 7. The value 2
    // counts as off just like 0, which leaves 16 - 2 = 14 keys to hold.
    P.Files["C:\\Program Files\\Tembrel\\tembrel.ini"] = "[Config]\r\nhotkey1=0\r\nhotkey8=2\r\n";
    P.ClearLog();
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    Bar = std::make_unique<TFormMes>(P, *Form);
    Form->AttachNoticeBar(Bar.get());
    // Shift+Left (row 0) and Shift+F10 (row 7) stay with the focused program.
    const auto Registered = P.Calls("HoldKeyCombination");
    EXPECT_EQ(Registered.size(), 14u);
    for (const std::string& Call : Registered) {
        // The plus sign and the closing parenthesis bound the key's name, so a longer or shorter
        // name cannot match by accident.
        EXPECT_EQ(Call.find("+Left)"), std::string::npos);
        EXPECT_EQ(Call.find("+F10)"), std::string::npos);
    }
    EXPECT_EQ(P.Held.size(), 14u);

    // Ticking holds the row under its own number; unticking lets it go.
    P.ClearLog();
    Form->FlatCheckListBox1.SetChecked(0, true);
    Form->FlatCheckListBox1ClickCheck(nullptr);
    // The exact list also shows that the fourteen rows already held are not held a second time.
    EXPECT_EQ(P.Calls("HoldKeyCombination"), std::vector<std::string>{"HoldKeyCombination(0,Shift+Left)"});
    P.ClearLog();
    Form->FlatCheckListBox1.SetChecked(0, false);
    Form->FlatCheckListBox1ClickCheck(nullptr);
    EXPECT_EQ(P.Calls("FreeKeyCombination"), std::vector<std::string>{"FreeKeyCombination(0)"});
    EXPECT_TRUE(P.Calls("HoldKeyCombination").empty());

    // A key another program holds greys its row when ticked, as at start.
    P.TakenKeys = {TKey::Left};
    Form->FlatCheckListBox1.SetChecked(0, true);
    Form->FlatCheckListBox1ClickCheck(nullptr);
    EXPECT_TRUE(Form->FlatCheckListBox1.Unavailable(0));
    EXPECT_EQ(Notice(), "以下快捷键已被其他程序占用：Shift+←");

    // The buttons that tick or untick every row do the same.
    P.ClearLog();
    Form->FlatSpeedButton2Click(nullptr);
    EXPECT_EQ(P.Calls("FreeKeyCombination").size(), 14u); // all but the two not held
    EXPECT_TRUE(P.Held.empty());
    // Unticking also removes the mark that the failed attempt to hold Shift+Left put on row 0.
    EXPECT_FALSE(Form->FlatCheckListBox1.Unavailable(0));
    P.TakenKeys.clear();
    P.ClearLog();
    Form->FlatSpeedButton1Click(nullptr);
    EXPECT_EQ(P.Calls("HoldKeyCombination").size(), 16u);
    // The log still runs from before the button was pressed, so a count of 16 also shows that
    // ticking all rows freed nothing on the way.
    Destroy();
    EXPECT_EQ(P.Calls("FreeKeyCombination").size(), 16u);
}

TEST_F(THotKeys, RunButtonRunsEachRowsOwnAction) {
    const struct {
        int Row;
        const char* Notice; // the notice's start; "" when the bar must stay hidden
        const char* Call;   // a platform call the action must make, or nullptr
    } Cases[] = {
        {0, "左声道", nullptr},
        {1, "右声道", nullptr},
        {2, "音量1", nullptr},
        {3, "音量0", nullptr},
        {4, "左右声道均衡", nullptr},
        {5, "现在时刻:", nullptr},
        {6, "", "PlayClip("},
        {7, "Tembrel正准备关闭...", nullptr},
        {8, "Tembrel正准备关机...", nullptr},
        {9, "", "MoveCdDoor(Open)"},
        {10, "", "MoveCdDoor(Close)"},
        {11, "", "PressKey(F13)"},
        {12, "", "PressKey(F14)"},
        {13, "", "PressKey(F15)"},
        {14, "", "PressKey(F16)"},
        {15, "", "PressKey(F17)"},
    };
    for (const auto& Case : Cases) {
        Create();
        Form->FlatCheckListBox1.SetItemIndex(Case.Row);
        Form->FlatSpeedButtonRun.Click();
        const std::string Expected = Case.Notice;
        if (Expected.empty()) {
            EXPECT_FALSE(Bar->Showing()) << "row " << Case.Row << ": " << Notice();
        } else {
            // Compares the beginning alone, because a notice such as that of row 5 goes on with
            // the current time.
            EXPECT_EQ(Notice().substr(0, Expected.size()), Expected) << "row " << Case.Row;
        }
        if (Case.Call) {
            const std::string Call = Case.Call;
            const bool Made = std::any_of(P.Log.begin(), P.Log.end(),
                                          [&](const std::string& Entry) { return Entry.rfind(Call, 0) == 0; });
            EXPECT_TRUE(Made) << "row " << Case.Row << " did not call " << Call;
        }
        // A subtitle row sends its one key and nothing else.
        if (Case.Row >= 11) {
            // Equality with the whole log works because Create() and highlighting a row leave
            // nothing in it.
            EXPECT_EQ(P.Log, std::vector<std::string>{Case.Call}) << "row " << Case.Row;
        }
    }
}
