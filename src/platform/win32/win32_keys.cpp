// The keys port of the Windows program: the sixteen combinations registered
// as system hotkeys under the global atoms "hotkey0" to "hotkey15"; and the
// translations of the system's key and device messages.
#include "platform/win32/win32_keys.h"

#include "platform/win32/win32_platform.h"

#include <dbt.h>

#include <string>

namespace {

// Two tables carry the translation in both directions: from the program's keys and modifiers to
// the system's codes when a hotkey is registered, and back when one is reported. A key missing
// from the table can therefore be neither held nor recognised. Holding and freeing share a map
// from the combination's number to its atom, which serves as the hotkey's id.
struct TKeyCode {
    TKey Key;
    UINT VirtualKey;
};

const TKeyCode KeyCodes[] = {
    {TKey::Backspace, VK_BACK}, {TKey::Enter, VK_RETURN},   {TKey::Escape, VK_ESCAPE},
    {TKey::PageUp, VK_PRIOR},   {TKey::PageDown, VK_NEXT},  {TKey::Left, VK_LEFT},
    {TKey::Up, VK_UP},          {TKey::Right, VK_RIGHT},    {TKey::Down, VK_DOWN},
    {TKey::NumpadDivide, VK_DIVIDE}, {TKey::F1, VK_F1},     {TKey::F2, VK_F2},
    {TKey::F3, VK_F3},          {TKey::F4, VK_F4},          {TKey::F5, VK_F5},
    {TKey::F10, VK_F10},        {TKey::F13, VK_F13},        {TKey::F14, VK_F14},
    {TKey::F15, VK_F15},        {TKey::F16, VK_F16},        {TKey::F17, VK_F17},
};

struct TModifierFlag {
    TModifiers Modifier;
    UINT Flag;
};

// Both sides are bit flags, so several can be set at once: Shift with Control becomes 4 | 2 = 6.
const TModifierFlag ModifierFlags[] = {
    {mkShift, MOD_SHIFT}, {mkControl, MOD_CONTROL}, {mkAlt, MOD_ALT}, {mkMeta, MOD_WIN}};

} // namespace

UINT VirtualKeyOf(TKey Key) {
    for (const TKeyCode& Code : KeyCodes)
        if (Code.Key == Key) return Code.VirtualKey;
    // Zero is no virtual-key code, so HoldKeyCombination can take it as a refusal.
    return 0;
}

UINT HotKeyModifiersOf(TModifiers Modifiers) {
    UINT Flags = 0;
    for (const TModifierFlag& Each : ModifierFlags)
        if (Modifiers & Each.Modifier) Flags |= Each.Flag;
    return Flags;
}

// For example, 0x00740002 has MOD_CONTROL in the low word and VK_F5 in the high word, giving
// Control with F5.
std::optional<TKeyCombination> CombinationOfHotKey(LPARAM Bits) {
    const UINT Flags = LOWORD(Bits);
    const UINT VirtualKey = HIWORD(Bits);
    TKeyCombination Combination;
    UINT Known = 0;
    for (const TModifierFlag& Each : ModifierFlags)
        if (Flags & Each.Flag) {
            Combination.Modifiers |= Each.Modifier;
            Known |= Each.Flag;
        }
    // A flag left over means an unnamed modifier; dropping it silently would report a different
    // combination.
    if (Known != Flags) return std::nullopt;
    for (const TKeyCode& Code : KeyCodes)
        if (Code.VirtualKey == VirtualKey) {
            Combination.Key = Code.Key;
            return Combination;
        }
    return std::nullopt;
}

std::optional<TDeviceChange> DeviceChangeOf(WPARAM Event) {
    if (Event == DBT_DEVICEARRIVAL) return TDeviceChange::Arrived;
    if (Event == DBT_DEVICEREMOVECOMPLETE) return TDeviceChange::Removed;
    return std::nullopt;
}

bool IsScreenSaverRequest(UINT Message, WPARAM W) {
    return Message == WM_SYSCOMMAND && W == SC_SCREENSAVE;
}

bool TWin32Platform::HoldKeyCombination(int Number, const TKeyCombination& Combination) {
    const UINT VirtualKey = VirtualKeyOf(Combination.Key);
    // This return comes before any change, so an earlier registration under the number stays held.
    if (VirtualKey == 0) return false;
    // The atom names the registration; it is kept for the program's life.
    ATOM& Atom = FHotKeyAtoms[Number];
    // A new number starts with atom 0 in the map; if adding the atom fails it stays 0, and the
    // next call tries again.
    if (Atom == 0) Atom = GlobalAddAtomW((L"hotkey" + std::to_wstring(Number)).c_str());
    // The number's previous combination is released first, so one id never holds two. On the first
    // call there is nothing to release, and the result is ignored.
    UnregisterHotKey(FMainWnd, Atom);
    return RegisterHotKey(FMainWnd, Atom, HotKeyModifiersOf(Combination.Modifiers), VirtualKey) != FALSE;
}

void TWin32Platform::FreeKeyCombination(int Number) {
    const auto Found = FHotKeyAtoms.find(Number);
    // The atom stays in the map, so holding the number again reuses the same id.
    if (Found != FHotKeyAtoms.end()) UnregisterHotKey(FMainWnd, Found->second);
}
