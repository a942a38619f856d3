// The sixteen global Shift+key hotkeys: registration, dispatch, and the
// hotkey list's buttons.
#include "base/text.h"
#include "ui/main_window/uwavvolume.h"

namespace {

// Virtual-key codes.
const uint32_t vkBack = 0x08, vkReturn = 0x0D, vkEscape = 0x1B, vkPrior = 0x21, vkNext = 0x22, vkLeft = 0x25,
               vkUp = 0x26, vkRight = 0x27, vkDown = 0x28, vkDivide = 0x6F, vkF1 = 0x70, vkF2 = 0x71,
               vkF3 = 0x72, vkF4 = 0x73, vkF5 = 0x74, vkF10 = 0x79;
const uint8_t vkF13 = 0x7C, vkF14 = 0x7D, vkF15 = 0x7E, vkF16 = 0x7F, vkF17 = 0x80;

} // namespace

const std::array<THotKeyRow, HotKeyCount> HotKeyRows = {{
    {vkLeft, 0, [](TForm1& F) { F.SelectLeftChannel(); }, [](TForm1& F) { F.SelectLeftChannel(); }},
    {vkRight, 2, [](TForm1& F) { F.SelectRightChannel(); }, [](TForm1& F) { F.SelectRightChannel(); }},
    {vkUp, 3, [](TForm1& F) { F.Menu_AddVolClick(&F); }, [](TForm1& F) { F.Menu_AddVolClick(&F); }},
    {vkDown, 4, [](TForm1& F) { F.Menu_DecVolClick(&F); }, [](TForm1& F) { F.Menu_DecVolClick(&F); }},
    {vkReturn, 1, [](TForm1& F) { F.SelectStereo(); }, [](TForm1& F) { F.SelectStereo(); }},
    {vkBack, 5, [](TForm1& F) { F.ShowTimeNow(); }, [](TForm1& F) { F.ShowTimeNow(); }},
    {vkDivide, 8, [](TForm1& F) { F.SpeakTime(); }, [](TForm1& F) { F.SpeakTime(); }},
    {vkF10, 6, [](TForm1& F) { F.QuitWithNotice(); }, [](TForm1& F) { F.QuitWithNotice(); }},
    {vkEscape, 7, [](TForm1& F) { F.ShutdownWithNotice(); }, [](TForm1& F) { F.ShutdownWithNotice(); }},
    {vkPrior, 9, [](TForm1& F) { F.OpenCdDoor(); }, [](TForm1& F) { F.OpenCdDoor(); }},
    {vkNext, 10, [](TForm1& F) { F.CloseCdDoor(); }, [](TForm1& F) { F.CloseCdDoor(); }},
    // The run button sends the subtitle filter's keys alone, without a notice.
    {vkF1, 11, [](TForm1& F) { F.SwitchSubtitles(); }, [](TForm1& F) { SendKey(F.Platform(), vkF13); }},
    {vkF2, 12, [](TForm1& F) { F.NextSubtitleLanguage(); }, [](TForm1& F) { SendKey(F.Platform(), vkF14); }},
    {vkF3, 13, [](TForm1& F) { F.PreviousSubtitleLanguage(); },
     [](TForm1& F) { SendKey(F.Platform(), vkF15); }},
    {vkF4, 14, [](TForm1& F) { F.ShowSubtitles(); }, [](TForm1& F) { SendKey(F.Platform(), vkF16); }},
    {vkF5, 15, [](TForm1& F) { F.HideSubtitles(); }, [](TForm1& F) { SendKey(F.Platform(), vkF17); }},
}};

const std::array<int, HotKeyCount> HotKeyDispatchOrder = {0, 4, 1,  2,  3,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15};

// "Shift+F1" ... : the combination part of a row's text.
static std::string CombinationName(int Row) {
    const std::string Text = HotKeyRowTexts[static_cast<std::size_t>(Row)];
    return Text.substr(0, Text.find('.'));
}

// The rows in the order of their registration indices.
static std::array<int, HotKeyCount> RowsInRegistrationOrder() {
    std::array<int, HotKeyCount> Rows{};
    for (int Row = 0; Row < HotKeyCount; ++Row)
        Rows[static_cast<std::size_t>(HotKeyRows[static_cast<std::size_t>(Row)].RegistrationIndex)] = Row;
    return Rows;
}

void TForm1::RegisterHotKeys() {
    for (int I = 0; I < HotKeyCount; ++I)
        FHotKeyIds[static_cast<std::size_t>(I)] = FPlatform.AddGlobalAtom("hotkey" + IntToStr(I));
    UpdateHotKeyRegistrations();
}

void TForm1::UpdateHotKeyRegistrations() {
    std::string Taken;
    for (const int Row : RowsInRegistrationOrder()) {
        const auto R = static_cast<std::size_t>(Row);
        const uint32_t Id = FHotKeyIds[static_cast<std::size_t>(HotKeyRows[R].RegistrationIndex)];
        // Only a row in use holds its key: an unticked Shift+arrow or
        // Shift+F10 must reach the program that has the focus.
        const bool Wanted = FOptions[R + 1] == 1;
        if (!Wanted) {
            if (FHotKeyRegistered[R]) FPlatform.UnregisterGlobalHotKey(Id);
            FHotKeyRegistered[R] = false;
            FlatCheckListBox1.SetUnavailable(Row, false);
            continue;
        }
        if (FHotKeyRegistered[R]) continue;
        FHotKeyRegistered[R] = FPlatform.RegisterGlobalHotKey(Id, modShift, HotKeyRows[R].VirtualKey);
        // Another program holds the combination: the row stays ticked, but
        // the user must be able to see why it never fires.
        FlatCheckListBox1.SetUnavailable(Row, !FHotKeyRegistered[R]);
        if (!FHotKeyRegistered[R]) Taken += (Taken.empty() ? "" : " ") + CombinationName(Row);
    }
    if (!Taken.empty()) ShowInfo("以下快捷键已被其他程序占用：" + Taken);
}

void TForm1::UnregisterHotKeys() {
    for (const int Row : RowsInRegistrationOrder()) {
        const auto R = static_cast<std::size_t>(Row);
        if (!FHotKeyRegistered[R]) continue;
        FPlatform.UnregisterGlobalHotKey(FHotKeyIds[static_cast<std::size_t>(HotKeyRows[R].RegistrationIndex)]);
        FHotKeyRegistered[R] = false;
    }
}

void TForm1::WMHotKey(TMessage& Message) {
    const auto Bits = static_cast<uint32_t>(Message.LParam);
    const uint32_t Modifiers = Bits & 0xFFFF;
    const uint32_t Key = (Bits >> 16) & 0xFFFF;
    for (const int Row : HotKeyDispatchOrder) {
        const THotKeyRow& Entry = HotKeyRows[static_cast<std::size_t>(Row)];
        if (Modifiers == modShift && Key == Entry.VirtualKey &&
            FOptions[static_cast<std::size_t>(Row + 1)] == 1)
            Entry.HotKeyAction(*this);
    }
}

void TForm1::FlatSpeedButtonRunClick(TObject* Sender) {
    const int Row = FlatCheckListBox1.ItemIndex();
    if (Row >= 0 && Row < HotKeyCount)
        HotKeyRows[static_cast<std::size_t>(Row)].RunAction(*this);
    else
        FPlatform.ShowPlainMessage("您没有选择任何一个快捷键！");
}

void TForm1::FlatSpeedButton1Click(TObject* Sender) {
    for (int Row = 0; Row < FlatCheckListBox1.Count(); ++Row) {
        FlatCheckListBox1.SetChecked(Row, true);
        FOptions[static_cast<std::size_t>(Row + 1)] = 1;
    }
    UpdateHotKeyRegistrations();
}

void TForm1::FlatSpeedButton2Click(TObject* Sender) {
    for (int Row = 0; Row < FlatCheckListBox1.Count(); ++Row) {
        FlatCheckListBox1.SetChecked(Row, false);
        FOptions[static_cast<std::size_t>(Row + 1)] = 0;
    }
    UpdateHotKeyRegistrations();
}

void TForm1::FlatCheckListBox1ClickCheck(TObject* Sender) {
    for (int Row = 0; Row < FlatCheckListBox1.Count(); ++Row)
        FOptions[static_cast<std::size_t>(Row + 1)] = FlatCheckListBox1.Checked(Row) ? 1 : 0;
    UpdateHotKeyRegistrations();
}
