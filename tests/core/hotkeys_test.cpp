#include "support/form_fixture.h"

#include <algorithm>

using THotKeys = TFormFixture;

static TMessage HotKey(uint32_t Modifiers, uint32_t Key) {
    TMessage Message;
    Message.Msg = wmHotKey;
    Message.WParam = 0xC000;
    Message.LParam = static_cast<intptr_t>(Modifiers | (Key << 16));
    return Message;
}

TEST_F(THotKeys, RegisteredInRegistrationOrderUnderTheirAtoms) {
    Destroy();
    P.ClearLog();
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    const auto Atoms = P.Calls("AddGlobalAtom");
    ASSERT_EQ(Atoms.size(), 16u);
    EXPECT_EQ(Atoms.front(), "AddGlobalAtom(hotkey0)");
    EXPECT_EQ(Atoms.back(), "AddGlobalAtom(hotkey15)");
    const auto Registered = P.Calls("RegisterGlobalHotKey");
    const char* Keys[] = {"25", "0d", "27", "26", "28", "08", "79", "1b",
                          "6f", "21", "22", "70", "71", "72", "73", "74"};
    ASSERT_EQ(Registered.size(), 16u);
    for (int I = 0; I < 16; ++I)
        EXPECT_EQ(Registered[I],
                  Format("RegisterGlobalHotKey(0x%04x,4,0x%s)", P.Atoms["hotkey" + IntToStr(I)], Keys[I]));
    Destroy();
    const auto Unregistered = P.Calls("UnregisterGlobalHotKey");
    ASSERT_EQ(Unregistered.size(), 16u);
    EXPECT_EQ(Unregistered[1], Format("UnregisterGlobalHotKey(0x%04x)", P.Atoms["hotkey1"]));
}

TEST_F(THotKeys, DispatchNeedsShiftAloneTheKeyAndAnEnabledRow) {
    Form->VrTrackBar1.SetPosition(10);
    const struct {
        uint32_t Modifiers, Key;
        int32_t Slot; // value of row 0's enable slot
        const char* Notice;
    } Cases[] = {
        {4, 0x25, 1, "左声道"}, {4, 0x25, 0, ""},       {4, 0x25, 2, ""}, {6, 0x25, 1, ""},
        {0, 0x25, 1, ""},       {4, 0x26, 0, "音量11"}, // another row, unaffected by row 0's slot
    };
    for (const auto& Case : Cases) {
        Form->VrSwitch1.SetOffset(1);
        Form->FVolPercent = 10;
        Bar->RxLabelInfo.SetCaption("");
        Form->FOptions[1] = Case.Slot;
        TMessage Message = HotKey(Case.Modifiers, Case.Key);
        Form->WMHotKey(Message);
        EXPECT_EQ(Notice(), Case.Notice) << Case.Modifiers << " " << Case.Key << " " << Case.Slot;
    }
}

TEST_F(THotKeys, EveryRowRunsItsCommand) {
    const struct {
        uint32_t Key;
        const char* Expected; // the notice, or the first platform call of the action
    } Cases[] = {
        {0x27, "右声道"},
        {0x0D, "左右声道均衡"},
        {0x28, "音量0"},
        {0x1B, "Tembrel正准备关机..."},
        {0x79, "Tembrel正准备关闭..."},
        {0x21, "MciCommand(Set cdaudio door open wait)"},
        {0x22, "MciCommand(Set cdaudio door closed wait)"},
        {0x70, "切换VobSub字幕..."},
        {0x71, "切换VobSub字幕的下一语言..."},
        {0x72, "切换VobSub字幕的上一语言..."},
        {0x73, "显示VobSub字幕"},
        {0x74, "关闭VobSub字幕"},
    };
    for (const auto& Case : Cases) {
        Create();
        TMessage Message = HotKey(4, Case.Key);
        Form->WMHotKey(Message);
        const std::string Expected = Case.Expected;
        if (Expected.rfind("MciCommand", 0) == 0)
            EXPECT_EQ(P.Calls("MciCommand"), std::vector<std::string>{Expected});
        else
            EXPECT_EQ(Notice(), Expected) << Case.Key;
    }
}

TEST_F(THotKeys, SubtitleHotKeyShowsItsNoticeThenSendsKeyDowns) {
    TMessage Message = HotKey(4, 0x71);
    Form->WMHotKey(Message);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"NoticeBarSetTopmost(1)", "NoticeBarShow",
                                               "InjectKey(0x7d,0,0,0)", "InjectKey(0x7f,0,0,0)"}));
}

TEST_F(THotKeys, RunButtonRunsTheHighlightedRowWithoutItsSlot) {
    Form->FlatSpeedButtonRun.Click();
    EXPECT_EQ(P.PlainMessages, std::vector<std::string>{"您没有选择任何一个快捷键！"});

    // The subtitle rows send their first key alone, without a notice.
    Form->FlatCheckListBox1.SetItemIndex(12);
    P.ClearLog();
    Form->FlatSpeedButtonRun.Click();
    EXPECT_EQ(P.Log, std::vector<std::string>{"InjectKey(0x7d,0,0,0)"});
    EXPECT_FALSE(Bar->Showing());

    Form->FlatCheckListBox1.UserToggleCheck(4); // untick Enter
    EXPECT_EQ(Form->FOptions[5], 0);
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
    Form->FlatCheckListBox1.UserToggleCheck(7);
    EXPECT_EQ(Form->FOptions[8], 1);
    EXPECT_EQ(Form->FOptions[7], 0);
    Form->FlatSpeedButton1.Click();
    for (int Row = 0; Row < 16; ++Row)
        EXPECT_EQ(Form->FOptions[Row + 1], 1);
    // A slot that holds something else than 1 disables its row.
    Form->FOptions[3] = 7;
    Form->FVolPercent = 5;
    TMessage Message = HotKey(4, 0x26);
    Form->WMHotKey(Message);
    EXPECT_EQ(Form->FVolPercent, 5);
}

TEST_F(THotKeys, CombinationsHeldElsewhereAreMarkedAndToldOnce) {
    Destroy();
    P.TakenVirtualKeys = {0x70, 0x72};
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    EXPECT_TRUE(Form->FlatCheckListBox1.Unavailable(11));
    EXPECT_TRUE(Form->FlatCheckListBox1.Unavailable(13));
    EXPECT_FALSE(Form->FlatCheckListBox1.Unavailable(12));
    Bar = std::make_unique<TFormMes>(P, *Form);
    Form->FMsgColor = Form->FMsgBoxColor = "clLime";
    Form->AttachNoticeBar(Bar.get());
    EXPECT_EQ(Notice(), "以下快捷键已被其他程序占用：Shift+F1 Shift+F3");
    EXPECT_TRUE(Bar->Showing());
}

TEST_F(THotKeys, OnlyTickedRowsHoldTheirKeys) {
    Destroy();
    P.Files["C:\\Program Files\\Tembrel\\tembrel.ini"] = "[Config]\r\nhotkey1=0\r\nhotkey8=2\r\n";
    P.ClearLog();
    Form = std::make_unique<TForm1>(P);
    Form->FormCreate();
    Bar = std::make_unique<TFormMes>(P, *Form);
    Form->AttachNoticeBar(Bar.get());
    // Shift+Left (row 0) and Shift+F10 (row 7) stay with the focused program.
    const auto Registered = P.Calls("RegisterGlobalHotKey");
    EXPECT_EQ(Registered.size(), 14u);
    for (const std::string& Call : Registered) {
        EXPECT_EQ(Call.find(",0x25)"), std::string::npos);
        EXPECT_EQ(Call.find(",0x79)"), std::string::npos);
    }
    EXPECT_EQ(P.Calls("AddGlobalAtom").size(), 16u);

    // Ticking registers the row under its own atom; unticking releases it.
    P.ClearLog();
    Form->FlatCheckListBox1.SetChecked(0, true);
    Form->FlatCheckListBox1ClickCheck(nullptr);
    EXPECT_EQ(P.Calls("RegisterGlobalHotKey"),
              std::vector<std::string>{Format("RegisterGlobalHotKey(0x%04x,4,0x25)", P.Atoms["hotkey0"])});
    P.ClearLog();
    Form->FlatCheckListBox1.SetChecked(0, false);
    Form->FlatCheckListBox1ClickCheck(nullptr);
    EXPECT_EQ(P.Calls("UnregisterGlobalHotKey"),
              std::vector<std::string>{Format("UnregisterGlobalHotKey(0x%04x)", P.Atoms["hotkey0"])});
    EXPECT_TRUE(P.Calls("RegisterGlobalHotKey").empty());

    // A key another program holds greys its row when ticked, as at start.
    P.TakenVirtualKeys = {0x25};
    Form->FlatCheckListBox1.SetChecked(0, true);
    Form->FlatCheckListBox1ClickCheck(nullptr);
    EXPECT_TRUE(Form->FlatCheckListBox1.Unavailable(0));
    EXPECT_EQ(Notice(), "以下快捷键已被其他程序占用：Shift+←");

    // The buttons that tick or untick every row do the same.
    P.ClearLog();
    Form->FlatSpeedButton2Click(nullptr);
    EXPECT_EQ(P.Calls("UnregisterGlobalHotKey").size(), 14u); // all but the two not held
    EXPECT_FALSE(Form->FlatCheckListBox1.Unavailable(0));
    P.TakenVirtualKeys.clear();
    P.ClearLog();
    Form->FlatSpeedButton1Click(nullptr);
    EXPECT_EQ(P.Calls("RegisterGlobalHotKey").size(), 16u);
    Destroy();
    EXPECT_EQ(P.Calls("UnregisterGlobalHotKey").size(), 16u);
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
        {9, "", "MciCommand(Set cdaudio door open wait)"},
        {10, "", "MciCommand(Set cdaudio door closed wait)"},
        {11, "", "InjectKey(0x7c,0,0,0)"},
        {12, "", "InjectKey(0x7d,0,0,0)"},
        {13, "", "InjectKey(0x7e,0,0,0)"},
        {14, "", "InjectKey(0x7f,0,0,0)"},
        {15, "", "InjectKey(0x80,0,0,0)"},
    };
    for (const auto& Case : Cases) {
        Create();
        Form->FlatCheckListBox1.SetItemIndex(Case.Row);
        Form->FlatSpeedButtonRun.Click();
        const std::string Expected = Case.Notice;
        if (Expected.empty()) {
            EXPECT_FALSE(Bar->Showing()) << "row " << Case.Row << ": " << Notice();
        } else {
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
            EXPECT_EQ(P.Log, std::vector<std::string>{Case.Call}) << "row " << Case.Row;
        }
    }
}
