/*
 * Translates the program's keys and modifiers into X keysyms, names and masks, and keeps a local
 * copy of the server's keyboard mapping to search. The free functions read one constant table and
 * need no connection. The keymap class fills its copy in Refresh, and its lookups then read that
 * copy without asking the server. KeycodeForInjection alone changes the mapping, on the server and
 * in the copy together. Without a mapping, lookups yield no keycodes and the Num Lock and Scroll
 * Lock masks are 0.
 */
#include "platform/linux/x11_keys.h"

#include <cstdlib>

namespace {

// Keysym values from the X protocol's keysym list.
constexpr uint32_t XkKpEnter = 0xff8d, XkNumLock = 0xff7f, XkScrollLock = 0xff14;

// Each key the program names: its main keysym and that keysym's name.
struct TKeysymOfKey {
    TKey Key;
    uint32_t Keysym;
    const char* Name;
};
// A key without a row here has no keysyms and an empty name, so a new TKey value needs its own
// row.
constexpr TKeysymOfKey KeysymTable[] = {
    {TKey::Backspace, 0xff08, "BackSpace"}, {TKey::Enter, 0xff0d, "Return"},
    {TKey::Escape, 0xff1b, "Escape"},       {TKey::PageUp, 0xff55, "Page_Up"},
    {TKey::PageDown, 0xff56, "Page_Down"},  {TKey::Left, 0xff51, "Left"},
    {TKey::Up, 0xff52, "Up"},               {TKey::Right, 0xff53, "Right"},
    {TKey::Down, 0xff54, "Down"},           {TKey::NumpadDivide, 0xffaf, "KP_Divide"},
    {TKey::F1, 0xffbe, "F1"},               {TKey::F2, 0xffbf, "F2"},
    {TKey::F3, 0xffc0, "F3"},               {TKey::F4, 0xffc1, "F4"},
    {TKey::F5, 0xffc2, "F5"},               {TKey::F10, 0xffc7, "F10"},
    {TKey::F13, 0xffca, "F13"},             {TKey::F14, 0xffcb, "F14"},
    {TKey::F15, 0xffcc, "F15"},             {TKey::F16, 0xffcd, "F16"},
    {TKey::F17, 0xffce, "F17"},
};

const TKeysymOfKey* FindKey(TKey Key) {
    for (const TKeysymOfKey& Entry : KeysymTable)
        if (Entry.Key == Key) return &Entry;
    return nullptr;
}

} // namespace

std::vector<uint32_t> KeysymsOfKey(TKey Key) {
    const TKeysymOfKey* Entry = FindKey(Key);
    if (!Entry) return {};
    // Enter gives {0xff0d, 0xff8d}; the other keys of the table give one keysym.
    if (Key == TKey::Enter) return {Entry->Keysym, XkKpEnter};
    return {Entry->Keysym};
}

const char* KeysymNameOfKey(TKey Key) {
    const TKeysymOfKey* Entry = FindKey(Key);
    return Entry ? Entry->Name : "";
}

// Alt and Meta are taken as Mod1 and Mod4 without asking the server's modifier mapping. Control
// with Alt gives 4 | 8 = 12.
uint16_t ModifierMaskOf(TModifiers Modifiers) {
    uint16_t Mask = 0;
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
    // Emptied first, so that a failed request leaves no keysyms of the former mapping behind.
    FKeysyms.clear();
    FPerKeycode = 0;
    xcb_get_keyboard_mapping_reply_t* Map = xcb_get_keyboard_mapping_reply(
        FConnection, xcb_get_keyboard_mapping(FConnection, FMin, uint8_t(FMax - FMin + 1)), nullptr);
    if (Map) {
        FPerKeycode = Map->keysyms_per_keycode;
        const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(Map);
        // Copied, because Syms points into the reply that is freed next.
        FKeysyms.assign(Syms, Syms + xcb_get_keyboard_mapping_keysyms_length(Map));
        std::free(Map);
    }
    // Must follow the keysyms: MaskOfKeysym finds the lock keys' keycodes through them.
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

// The server lists PerModifier keycodes for each of the eight modifiers in turn, 0 marking an
// unused place. With 4 per modifier, a match at index 17 belongs to modifier 4, so the mask is 1
// << 4 = 16 (Mod2). The first match wins.
uint16_t TX11Keymap::MaskOfKeysym(const std::vector<xcb_keycode_t>& ModifierKeycodes, int PerModifier,
                                  uint32_t Keysym) const {
    const std::vector<xcb_keycode_t> Codes = KeycodesOf(Keysym);
    for (int Modifier = 0; Modifier < 8; ++Modifier)
        for (int I = 0; I < PerModifier; ++I) {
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
            // Each keycode owns FPerKeycode neighbouring entries: with FMin 8 and 7 per keycode,
            // entry 15 belongs to keycode 10. A keysym repeated within one keycode therefore comes
            // up in succession, and comparing with the last code found is enough.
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
        // The keysym fills every place of the keycode, so held modifiers don't select another one.
        std::vector<xcb_keysym_t> Syms(size_t(FPerKeycode), Keysym);
        xcb_void_cookie_t Cookie = xcb_change_keyboard_mapping_checked(
            FConnection, 1, xcb_keycode_t(Code), uint8_t(FPerKeycode), Syms.data());
        // Waits for the server's verdict; a refusal ends the search with 0, and the copy stays as
        // it was.
        if (xcb_generic_error_t* Error = xcb_request_check(FConnection, Cookie)) {
            std::free(Error);
            return 0;
        }
        // Keeps the copy in step: the next call for this keysym finds the keycode at once, and
        // another keysym doesn't take it.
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
        // Fixed before the loop, which appends to the list it reads. With Caps Lock 2, Num Lock 16
        // and no Scroll Lock, {0} grows to {0, 2}, then to {0, 2, 16, 18}.
        const size_t Count = Variants.size();
        for (size_t I = 0; I < Count; ++I)
            if (!(Variants[I] & Lock)) Variants.push_back(uint16_t(Variants[I] | Lock));
    }
    return Variants;
}
