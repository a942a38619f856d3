/*
 * Translates the program's keys and modifiers into X11 terms and keeps a copy of the server's
 * keyboard mapping. KeysymsOfKey gives the symbols of a key, and TX11Keymap finds the keycodes
 * that carry them in FKeysyms, a flat table with FPerKeycode entries for each keycode from FMin
 * on. Refresh loads this table first and then derives the Num Lock and Scroll Lock masks from it.
 * KeycodeForInjection can also change the server's mapping, and then updates the copy to match.
 */
#include "platform/linux/x11_keys.h"

#include <cstdlib>

namespace {

// Keysym values from the X protocol's keysym list.
constexpr uint32_t XkBackSpace = 0xff08, XkReturn = 0xff0d, XkEscape = 0xff1b, XkPrior = 0xff55,
                   XkNext = 0xff56, XkLeft = 0xff51, XkUp = 0xff52, XkRight = 0xff53, XkDown = 0xff54,
                   XkKpEnter = 0xff8d, XkKpDivide = 0xffaf, XkF1 = 0xffbe, XkNumLock = 0xff7f,
                   XkScrollLock = 0xff14;

} // namespace

// Order matters: a hotkey grab uses every keysym returned, while a synthetic press takes the
// first, so Enter is sent as the main Return key.
std::vector<uint32_t> KeysymsOfKey(TKey Key) {
    switch (Key) {
    case TKey::Backspace:
        return {XkBackSpace};
    case TKey::Enter:
        return {XkReturn, XkKpEnter};
    case TKey::Escape:
        return {XkEscape};
    case TKey::PageUp:
        return {XkPrior};
    case TKey::PageDown:
        return {XkNext};
    case TKey::Left:
        return {XkLeft};
    case TKey::Up:
        return {XkUp};
    case TKey::Right:
        return {XkRight};
    case TKey::Down:
        return {XkDown};
    case TKey::NumpadDivide:
        return {XkKpDivide};
    case TKey::F1:
    case TKey::F2:
    case TKey::F3:
    case TKey::F4:
    case TKey::F5:
        return {XkF1 + uint32_t(int(Key) - int(TKey::F1))};
    case TKey::F10:
        return {XkF1 + 9};
    case TKey::F13:
    case TKey::F14:
    case TKey::F15:
    case TKey::F16:
    case TKey::F17:
        return {XkF1 + 12 + uint32_t(int(Key) - int(TKey::F13))};
    }
    return {};
}

uint16_t ModifierMaskOf(TModifiers Modifiers) {
    uint16_t Mask = 0;
    // Alt and Meta are taken to be Mod1 and Mod4, the usual layout, and not looked up as Num Lock
    // and Scroll Lock are. Control with Alt gives 0x04 | 0x08 = 0x0C.
    if (Modifiers & mkAlt) Mask |= XCB_MOD_MASK_1;
    if (Modifiers & mkControl) Mask |= XCB_MOD_MASK_CONTROL;
    if (Modifiers & mkShift) Mask |= XCB_MOD_MASK_SHIFT;
    if (Modifiers & mkMeta) Mask |= XCB_MOD_MASK_4;
    return Mask;
}

TX11Keymap::TX11Keymap(xcb_connection_t* Connection) : FConnection(Connection) {
    Refresh();
}

void TX11Keymap::Refresh() {
    const xcb_setup_t* Setup = xcb_get_setup(FConnection);
    FMin = Setup->min_keycode;
    FMax = Setup->max_keycode;
    FKeysyms.clear();
    FPerKeycode = 0;
    xcb_get_keyboard_mapping_reply_t* Map = xcb_get_keyboard_mapping_reply(
        FConnection, xcb_get_keyboard_mapping(FConnection, FMin, uint8_t(FMax - FMin + 1)), nullptr);
    if (Map) {
        FPerKeycode = Map->keysyms_per_keycode;
        const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(Map);
        FKeysyms.assign(Syms, Syms + xcb_get_keyboard_mapping_keysyms_length(Map));
        std::free(Map);
    }
    FNumLock = FScrollLock = 0;
    xcb_get_modifier_mapping_reply_t* Mods =
        xcb_get_modifier_mapping_reply(FConnection, xcb_get_modifier_mapping(FConnection), nullptr);
    if (Mods) {
        const xcb_keycode_t* Codes = xcb_get_modifier_mapping_keycodes(Mods);
        const std::vector<xcb_keycode_t> ModifierKeycodes(Codes,
                                                          Codes + xcb_get_modifier_mapping_keycodes_length(Mods));
        FNumLock = MaskOfKeysym(ModifierKeycodes, Mods->keycodes_per_modifier, XkNumLock);
        FScrollLock = MaskOfKeysym(ModifierKeycodes, Mods->keycodes_per_modifier, XkScrollLock);
        std::free(Mods);
    }
}

uint16_t TX11Keymap::MaskOfKeysym(const std::vector<xcb_keycode_t>& ModifierKeycodes, int PerModifier,
                                  uint32_t Keysym) const {
    const std::vector<xcb_keycode_t> Codes = KeycodesOf(Keysym);
    for (int Modifier = 0; Modifier < 8; ++Modifier)
        for (int I = 0; I < PerModifier; ++I) {
            // The list has 8 rows, Shift, Lock, Control and Mod1 to Mod5, of PerModifier slots
            // each. With 4 slots a row, a match in slot 17 is in row 4, so the mask is 1 << 4 =
            // 0x10, Mod2. A zero marks an unused slot.
            const xcb_keycode_t Code = ModifierKeycodes[size_t(Modifier * PerModifier + I)];
            for (xcb_keycode_t Wanted : Codes)
                if (Code != 0 && Code == Wanted) return uint16_t(1u << Modifier);
        }
    return 0;
}

std::vector<xcb_keycode_t> TX11Keymap::KeycodesOf(uint32_t Keysym) const {
    std::vector<xcb_keycode_t> Codes;
    if (FPerKeycode == 0) return Codes;
    for (size_t I = 0; I < FKeysyms.size(); ++I)
        if (FKeysyms[I] == Keysym) {
            // With FMin 8 and 7 keysyms per keycode, index 200 is in row 28, keycode 36. Keysyms
            // of one keycode are adjacent, so comparing with the last code found keeps out
            // repeats.
            const xcb_keycode_t Code = xcb_keycode_t(FMin + I / size_t(FPerKeycode));
            if (Codes.empty() || Codes.back() != Code) Codes.push_back(Code);
        }
    return Codes;
}

xcb_keycode_t TX11Keymap::KeycodeForInjection(uint32_t Keysym) {
    const std::vector<xcb_keycode_t> Codes = KeycodesOf(Keysym);
    if (!Codes.empty()) return Codes.front();
    if (FPerKeycode == 0) return 0;
    // A keyboard without the key (F13 to F17 on most): borrow an empty
    // keycode, from the top, as input tools do.
    for (int Code = FMax; Code >= FMin; --Code) {
        const size_t At = size_t(Code - FMin) * size_t(FPerKeycode);
        bool Empty = true;
        for (int I = 0; I < FPerKeycode; ++I)
            Empty = Empty && FKeysyms[At + size_t(I)] == 0;
        if (!Empty) continue;
        // Every column gets the keysym, so Shift or another layout group does not change what the
        // key gives.
        std::vector<xcb_keysym_t> Syms(size_t(FPerKeycode), Keysym);
        xcb_void_cookie_t Cookie = xcb_change_keyboard_mapping_checked(
            FConnection, 1, xcb_keycode_t(Code), uint8_t(FPerKeycode), Syms.data());
        if (xcb_generic_error_t* Error = xcb_request_check(FConnection, Cookie)) {
            std::free(Error);
            return 0;
        }
        // Later calls then find the keysym in the table and reuse this keycode rather than borrow
        // another.
        for (int I = 0; I < FPerKeycode; ++I)
            FKeysyms[At + size_t(I)] = Keysym;
        return xcb_keycode_t(Code);
    }
    return 0;
}

std::vector<uint16_t> TX11Keymap::LockVariants() const {
    const uint16_t Locks[] = {uint16_t(XCB_MOD_MASK_LOCK), FNumLock, FScrollLock};
    std::vector<uint16_t> Variants{0};
    for (uint16_t Lock : Locks) {
        if (Lock == 0) continue;
        // Count is taken before the loop appends, so only earlier variants are combined with this
        // lock. Caps Lock 0x02 and Num Lock 0x10 give 0, 0x02, 0x10 and 0x12; a lock bound to no
        // modifier is skipped above.
        const size_t Count = Variants.size();
        for (size_t I = 0; I < Count; ++I)
            if (!(Variants[I] & Lock)) Variants.push_back(uint16_t(Variants[I] | Lock));
    }
    return Variants;
}
