// The Windows shell's side of the keys and session ports: what the system's
// messages say in the program's words, the hotkeys under their atoms, and the
// flags of an end of the session.
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const TKey AllKeys[] = {TKey::Backspace, TKey::Enter, TKey::Escape, TKey::PageUp, TKey::PageDown, TKey::Left,
                        TKey::Up,        TKey::Right, TKey::Down,   TKey::NumpadDivide, TKey::F1, TKey::F2,
                        TKey::F3,        TKey::F4,    TKey::F5,     TKey::F10,    TKey::F13,  TKey::F14,
                        TKey::F15,       TKey::F16,   TKey::F17};

bool Same(const std::optional<TKeyCombination>& Found, TModifiers Modifiers, TKey Key) {
    return Found && *Found == TKeyCombination{Modifiers, Key};
}

} // namespace

TEST(Win32Keys, VirtualKeysOfTheProgramsKeys) {
    const struct {
        TKey Key;
        UINT VirtualKey;
    } Cases[] = {{TKey::Left, 0x25},  {TKey::Enter, 0x0D},  {TKey::Right, 0x27},        {TKey::Up, 0x26},
                 {TKey::Down, 0x28},  {TKey::Backspace, 0x08}, {TKey::F10, 0x79},     {TKey::Escape, 0x1B},
                 {TKey::NumpadDivide, 0x6F}, {TKey::PageUp, 0x21}, {TKey::PageDown, 0x22}, {TKey::F1, 0x70},
                 {TKey::F5, 0x74},    {TKey::F13, 0x7C},    {TKey::F14, 0x7D},          {TKey::F17, 0x80}};
    for (const auto& Case : Cases)
        EXPECT_EQ(VirtualKeyOf(Case.Key), Case.VirtualKey) << int(Case.Key);
    EXPECT_EQ(VirtualKeyOf(static_cast<TKey>(200)), 0u);
    EXPECT_EQ(HotKeyModifiersOf(mkShift), UINT(MOD_SHIFT));
    EXPECT_EQ(HotKeyModifiersOf(mkShift | mkControl | mkAlt | mkMeta),
              UINT(MOD_SHIFT | MOD_CONTROL | MOD_ALT | MOD_WIN));
    // Every key comes back from the message that carries it.
    for (TKey Key : AllKeys)
        EXPECT_TRUE(Same(CombinationOfHotKey(MAKELPARAM(MOD_SHIFT, VirtualKeyOf(Key))), mkShift, Key)) << int(Key);
}

TEST(Win32Keys, HotKeyMessagesInTheProgramsWords) {
    EXPECT_TRUE(Same(CombinationOfHotKey(0x00250004), mkShift, TKey::Left));
    EXPECT_TRUE(Same(CombinationOfHotKey(0x00250006), mkShift | mkControl, TKey::Left));
    EXPECT_TRUE(Same(CombinationOfHotKey(0x00250000), 0, TKey::Left));
    EXPECT_TRUE(Same(CombinationOfHotKey(0x006F0004), mkShift, TKey::NumpadDivide));
    EXPECT_TRUE(Same(CombinationOfHotKey(0x0070000C), mkShift | mkMeta, TKey::F1));
    // A modifier flag or a key the program does not name gives nothing.
    EXPECT_FALSE(CombinationOfHotKey(0x00250014));
    EXPECT_FALSE(CombinationOfHotKey(0x00410004)); // Shift+A
    EXPECT_FALSE(CombinationOfHotKey(0));
}

TEST(Win32Keys, DeviceBroadcastsAndTheScreenSaverRequest) {
    EXPECT_EQ(DeviceChangeOf(0x8000), TDeviceChange::Arrived);
    EXPECT_EQ(DeviceChangeOf(0x8004), TDeviceChange::Removed);
    EXPECT_FALSE(DeviceChangeOf(0x0007));
    const struct {
        UINT Message;
        WPARAM W;
        bool Dropped;
    } Cases[] = {{WM_SYSCOMMAND, SC_SCREENSAVE, true},
                 {WM_SYSCOMMAND, SC_SCREENSAVE | 2, false},
                 {WM_SYSCOMMAND, SC_MINIMIZE, false},
                 {WM_HOTKEY, SC_SCREENSAVE, false}};
    for (const auto& Case : Cases)
        EXPECT_EQ(IsScreenSaverRequest(Case.Message, Case.W), Case.Dropped) << Case.Message << " " << Case.W;
}

TEST(Win32Session, EndsAskProgramsToCloseAndOldSystemsShutDown) {
    EXPECT_EQ(ExitFlagsOf(TSessionEnd::Restart), 0x12u);
    EXPECT_EQ(ExitFlagsOf(TSessionEnd::PowerOff), 0x18u);
    EXPECT_EQ(ExitFlagsOf(TSessionEnd::ShutDown), 0x11u);
    EXPECT_TRUE(CanPowerOffOf(0x23F00206));
    EXPECT_FALSE(CanPowerOffOf(0xC0000A04));
}

TEST(Win32Keys, CombinationsAreHeldUnderTheirAtoms) {
    TWin32Platform Platform(GetModuleHandleW(nullptr));
    const TKeyCombination ShiftDivide{mkShift, TKey::NumpadDivide};
    ASSERT_TRUE(Platform.HoldKeyCombination(8, ShiftDivide));
    const ATOM Atom = GlobalFindAtomW(L"hotkey8");
    EXPECT_NE(Atom, 0);
    // Held: nobody else gets the combination until it is let go.
    EXPECT_FALSE(RegisterHotKey(nullptr, 0x0100, MOD_SHIFT, VK_DIVIDE));
    Platform.FreeKeyCombination(8);
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x0100, MOD_SHIFT, VK_DIVIDE));
    // Taken by another: not held, and held again once it is free.
    EXPECT_FALSE(Platform.HoldKeyCombination(8, ShiftDivide));
    UnregisterHotKey(nullptr, 0x0100);
    EXPECT_TRUE(Platform.HoldKeyCombination(8, ShiftDivide));
    EXPECT_EQ(GlobalFindAtomW(L"hotkey8"), Atom);
    Platform.FreeKeyCombination(8);
    Platform.FreeKeyCombination(9); // never held: harmless
}
