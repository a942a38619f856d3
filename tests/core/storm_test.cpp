// Storms of hotkeys, as when someone holds a key down.
#include "support/form_fixture.h"
#include "time_form_fixture.h"

#include "sound/volume_word.h"

namespace {

TKeyCombination ShiftKey(TKey Key) {
    return {mkShift, Key};
}

} // namespace

using TKeyStorm = TFormFixture;

TEST_F(TKeyStorm, AThousandVolumeAndChannelKeysEndAtTheLevelTheyImply) {
    // The rules, stated apart from the program: a step moves the percentage
    // (within 0 to 100) and writes it routed as the switch stands, and with
    // both channels the slider follows; a channel key writes the slider's
    // level routed the new way, only when the position changes.
    const TKey Left = TKey::Left, Right = TKey::Right, Up = TKey::Up, Down = TKey::Down, Enter = TKey::Enter;
    const TKey Keys[] = {Left, Right, Up, Down, Enter, Up, Down};
    int Percent = 50, Slider = 50, Offset = 1;
    uint32_t Word = 0;
    Form->VrTrackBar1.SetPosition(50);
    Form->FVolPercent = 50;
    uint32_t Seed = 12345;
    for (int Press = 0; Press < 1000; ++Press) {
        Seed = Seed * 1103515245u + 12345u;
        TKey Key = Keys[(Seed >> 16) % std::size(Keys)];
        // A slider at 0 would read the device again; keep clear of it.
        if (Key == Down && Offset == 1 && Percent == 1) Key = Up;
        if (Key == Up || Key == Down) {
            Percent = std::clamp(Percent + (Key == Up ? 1 : -1), 0, 100);
            if (Offset == 1) Slider = Percent;
            Word = RoutedVolume(Offset, static_cast<uint32_t>(655 * Percent));
        } else {
            const int Wanted = Key == Left ? 0 : Key == Right ? 2 : 1;
            if (Wanted != Offset) Word = RoutedVolume(Wanted, static_cast<uint32_t>(655 * Slider));
            Offset = Wanted;
        }
        Form->WMHotKey(ShiftKey(Key));
        ASSERT_EQ(P.WaveVolume, Word) << "press " << Press;
    }
    EXPECT_EQ(Form->VrSwitch1.Offset(), Offset);
    EXPECT_EQ(Form->FVolPercent, Percent);
    EXPECT_EQ(Form->VrTrackBar1.Position(), Slider);
}

TEST(TalkingClockStorm, PressesWhileTheClockSpeaksLeaveOneVoice) {
    TTimeForm T;
    T.F.FlatSpeedButton1Click(nullptr); // every hotkey enabled
    T.P.SetTime("2026-12-15 09:00:00");
    int Presses = 0;
    T.P.OnProcessMessages = [&] {
        // Ten presses of Shift+/ arrive between each two clips.
        for (int I = 0; I < 10; ++I, ++Presses) {
            T.F.WMHotKey(ShiftKey(TKey::NumpadDivide));
        }
    };
    const TKeyCombination First = ShiftKey(TKey::NumpadDivide);
    T.F.WMHotKey(First);
    EXPECT_GE(Presses, 40);
    EXPECT_EQ(T.P.Sounds, (std::vector<std::string>{"timenow", "am1", "t09", "point"}));

    // Nothing was queued: the clock is idle and speaks again on request.
    T.P.OnProcessMessages = nullptr;
    T.P.Sounds.clear();
    T.F.WMHotKey(First);
    EXPECT_EQ(T.P.Sounds, (std::vector<std::string>{"timenow", "am1", "t09", "point"}));
}
