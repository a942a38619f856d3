#pragma once
// The X keyboard as the program needs it: the keysyms of the keys the
// program names, the keycodes that carry a keysym, and the modifier bits of
// Num Lock and Scroll Lock.
#include "ports/key_names.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// The keysyms of a key (the main one first; Enter is also the keypad's
// Enter). Empty for a value that names no key.
std::vector<uint32_t> KeysymsOfKey(TKey Key);

// The name of a key's main keysym ("Left", "Return", "KP_Divide"), as key
// names are written in desktop shortcuts. Empty for a value that names no key.
const char* KeysymNameOfKey(TKey Key);

// The X modifier mask of the modifier keys.
uint16_t ModifierMaskOf(TModifiers Modifiers);

class TX11Keymap {
public:
    explicit TX11Keymap(xcb_connection_t* Connection);
    // Reads the server's keyboard and modifier mappings again (after a
    // MappingNotify).
    void Refresh();
    // The keycodes whose keysyms include Keysym.
    std::vector<xcb_keycode_t> KeycodesOf(uint32_t Keysym) const;
    // A keycode for Keysym: one that carries it, or else a keycode that
    // carries nothing, which is given Keysym on the server. 0 when neither.
    xcb_keycode_t KeycodeForInjection(uint32_t Keysym);
    // The modifier bits of Num Lock and Scroll Lock (0 when no modifier holds
    // them); Caps Lock is always the Lock bit.
    uint16_t NumLockMask() const { return FNumLock; }
    uint16_t ScrollLockMask() const { return FScrollLock; }
    // Every combination of the lock bits, 0 included.
    std::vector<uint16_t> LockVariants() const;

private:
    uint16_t MaskOfKeysym(const std::vector<xcb_keycode_t>& ModifierKeycodes, int PerModifier,
                          uint32_t Keysym) const;

    xcb_connection_t* FConnection;
    xcb_keycode_t FMin = 0, FMax = 0;
    int FPerKeycode = 0;
    std::vector<uint32_t> FKeysyms; // (FMax - FMin + 1) x FPerKeycode
    uint16_t FNumLock = 0, FScrollLock = 0;
};
