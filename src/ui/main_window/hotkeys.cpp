// The sixteen global Shift+key hotkeys: registration, dispatch, and the
// hotkey list's buttons.
#include "base/text.h"
#include "ui/main_window/uwavvolume.h"

// Each row gives the key, the registration index, the action of the hotkey and that of the run
// button. A row's position ties it to the same row of HotKeyRowTexts and of the check list, and to
// FOptions[row + 1], so rows cannot be moved here alone. The registration indices must be 0 to 15
// without repeats.
const std::array<THotKeyRow, HotKeyCount> HotKeyRows = {{
    {TKey::Left, 0, [](TForm1& F) { F.SelectLeftChannel(); }, [](TForm1& F) { F.SelectLeftChannel(); }},
    {TKey::Right, 2, [](TForm1& F) { F.SelectRightChannel(); }, [](TForm1& F) { F.SelectRightChannel(); }},
    {TKey::Up, 3, [](TForm1& F) { F.Menu_AddVolClick(&F); }, [](TForm1& F) { F.Menu_AddVolClick(&F); }},
    {TKey::Down, 4, [](TForm1& F) { F.Menu_DecVolClick(&F); }, [](TForm1& F) { F.Menu_DecVolClick(&F); }},
    {TKey::Enter, 1, [](TForm1& F) { F.SelectStereo(); }, [](TForm1& F) { F.SelectStereo(); }},
    {TKey::Backspace, 5, [](TForm1& F) { F.ShowTimeNow(); }, [](TForm1& F) { F.ShowTimeNow(); }},
    {TKey::NumpadDivide, 8, [](TForm1& F) { F.SpeakTime(); }, [](TForm1& F) { F.SpeakTime(); }},
    {TKey::F10, 6, [](TForm1& F) { F.QuitWithNotice(); }, [](TForm1& F) { F.QuitWithNotice(); }},
    {TKey::Escape, 7, [](TForm1& F) { F.ShutdownWithNotice(); }, [](TForm1& F) { F.ShutdownWithNotice(); }},
    {TKey::PageUp, 9, [](TForm1& F) { F.OpenCdDoor(); }, [](TForm1& F) { F.OpenCdDoor(); }},
    {TKey::PageDown, 10, [](TForm1& F) { F.CloseCdDoor(); }, [](TForm1& F) { F.CloseCdDoor(); }},
    // The run button sends the subtitle filter's keys alone, without a notice.
    {TKey::F1, 11, [](TForm1& F) { F.SwitchSubtitles(); }, [](TForm1& F) { SendKey(F.Session(), TKey::F13); }},
    {TKey::F2, 12, [](TForm1& F) { F.NextSubtitleLanguage(); }, [](TForm1& F) { SendKey(F.Session(), TKey::F14); }},
    {TKey::F3, 13, [](TForm1& F) { F.PreviousSubtitleLanguage(); },
     [](TForm1& F) { SendKey(F.Session(), TKey::F15); }},
    {TKey::F4, 14, [](TForm1& F) { F.ShowSubtitles(); }, [](TForm1& F) { SendKey(F.Session(), TKey::F16); }},
    {TKey::F5, 15, [](TForm1& F) { F.HideSubtitles(); }, [](TForm1& F) { SendKey(F.Session(), TKey::F17); }},
}};

// Rows in the order WMHotKey tries them. A row missing here would be registered but never fire.
const std::array<int, HotKeyCount> HotKeyDispatchOrder = {0, 4, 1,  2,  3,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15};

// "Shift+F1" ... : the combination part of a row's text.
static std::string CombinationName(int Row) {
    const std::string Text = HotKeyRowTexts[static_cast<std::size_t>(Row)];
    // Without a '.' in the text, find returns npos and the whole text is used.
    return Text.substr(0, Text.find('.'));
}

// The rows in the order of their registration indices.
static std::array<int, HotKeyCount> RowsInRegistrationOrder() {
    // Inverts the table: Enter is row 4 with index 1, so Rows[1] becomes 4. A repeated index would
    // overwrite one row and leave another slot at 0.
    std::array<int, HotKeyCount> Rows{};
    for (int Row = 0; Row < HotKeyCount; ++Row)
        Rows[static_cast<std::size_t>(HotKeyRows[static_cast<std::size_t>(Row)].RegistrationIndex)] = Row;
    return Rows;
}

void TForm1::RegisterHotKeys() {
    for (int Row = 0; Row < HotKeyCount; ++Row) {
        const auto R = static_cast<std::size_t>(Row);
        FKeys.DescribeKeyCombination(HotKeyRows[R].RegistrationIndex, HotKeyRowTexts[R]);
    }
    UpdateHotKeyRegistrations();
}

std::string TForm1::HoldEnabledHotKeys() {
    std::string Taken;
    for (const int Row : RowsInRegistrationOrder()) {
        const auto R = static_cast<std::size_t>(Row);
        const int Number = HotKeyRows[R].RegistrationIndex;
        // Only a row in use holds its key: an unticked Shift+arrow or
        // Shift+F10 must reach the program that has the focus.
        const bool Wanted = FOptions[R + 1] == 1;
        if (!Wanted) {
            if (FHotKeyRegistered[R]) FKeys.FreeKeyCombination(Number);
            FHotKeyRegistered[R] = false;
            FlatCheckListBox1.SetUnavailable(Row, false);
            continue;
        }
        if (FHotKeyRegistered[R]) continue;
        FHotKeyRegistered[R] = FKeys.HoldKeyCombination(Number, {mkShift, HotKeyRows[R].Key});
        // Another program holds the combination: the row stays ticked, but
        // the user must be able to see why it never fires.
        FlatCheckListBox1.SetUnavailable(Row, !FHotKeyRegistered[R]);
        if (!FHotKeyRegistered[R]) Taken += (Taken.empty() ? "" : " ") + CombinationName(Row);
    }
    return Taken;
}

static const char* const TakenPrefix = "以下快捷键已被其他程序占用：";

void TForm1::UpdateHotKeyRegistrations() {
    const std::string Taken = HoldEnabledHotKeys();
    if (!Taken.empty()) ShowInfo(TakenPrefix + Taken);
}

void TForm1::HoldHotKeysAgain() {
    // The port has already let go of everything; nothing is freed here.
    FHotKeyRegistered.fill(false);
    const std::string Taken = HoldEnabledHotKeys();
    std::string Notice;
    if (!FKeysFallbackTold)
        Notice = "本桌面不提供全局快捷键服务，热键只在X11程序获得焦点时有效；托盘菜单随时可用。";
    FKeysFallbackTold = true;
    if (!Taken.empty()) Notice += (Notice.empty() ? "" : " ") + (TakenPrefix + Taken);
    if (!Notice.empty()) ShowInfo(Notice);
}

// Clears each flag as it frees the key, so a second call finds nothing to do.
void TForm1::UnregisterHotKeys() {
    for (const int Row : RowsInRegistrationOrder()) {
        const auto R = static_cast<std::size_t>(Row);
        if (!FHotKeyRegistered[R]) continue;
        FKeys.FreeKeyCombination(HotKeyRows[R].RegistrationIndex);
        FHotKeyRegistered[R] = false;
    }
}

// The modifiers must be Shift exactly; with Ctrl added nothing matches. The option is checked
// again, so a press that arrives after its row was unticked does nothing. The loop does not stop
// at a match, but the keys in the table are all different, so one press runs at most one action.
void TForm1::WMHotKey(const TKeyCombination& Pressed) {
    for (const int Row : HotKeyDispatchOrder) {
        const THotKeyRow& Entry = HotKeyRows[static_cast<std::size_t>(Row)];
        if (Pressed.Modifiers == mkShift && Pressed.Key == Entry.Key &&
            FOptions[static_cast<std::size_t>(Row + 1)] == 1)
            Entry.HotKeyAction(*this);
    }
}

// Runs the selected row whether or not it is ticked or its combination is held, which also makes
// it usable when another program has the key.
void TForm1::FlatSpeedButtonRunClick(TObject* Sender) {
    const int Row = FlatCheckListBox1.ItemIndex();
    if (Row >= 0 && Row < HotKeyCount)
        HotKeyRows[static_cast<std::size_t>(Row)].RunAction(*this);
    else
        FWindows.ShowPlainMessage("您没有选择任何一个快捷键！");
}

// Sets tick and option together, because UpdateHotKeyRegistrations reads FOptions and not the
// ticks. It is called once after the loop, so conflicts are gathered into a single notice.
void TForm1::FlatSpeedButton1Click(TObject* Sender) {
    for (int Row = 0; Row < FlatCheckListBox1.Count(); ++Row) {
        FlatCheckListBox1.SetChecked(Row, true);
        FOptions[static_cast<std::size_t>(Row + 1)] = 1;
    }
    UpdateHotKeyRegistrations();
}

// With every option at 0 the update frees all held combinations and clears the marks for
// unavailable rows.
void TForm1::FlatSpeedButton2Click(TObject* Sender) {
    for (int Row = 0; Row < FlatCheckListBox1.Count(); ++Row) {
        FlatCheckListBox1.SetChecked(Row, false);
        FOptions[static_cast<std::size_t>(Row + 1)] = 0;
    }
    UpdateHotKeyRegistrations();
}

// Copies all the ticks rather than looking for the one that changed; the update then finds the
// difference itself.
void TForm1::FlatCheckListBox1ClickCheck(TObject* Sender) {
    for (int Row = 0; Row < FlatCheckListBox1.Count(); ++Row)
        FOptions[static_cast<std::size_t>(Row + 1)] = FlatCheckListBox1.Checked(Row) ? 1 : 0;
    UpdateHotKeyRegistrations();
}
