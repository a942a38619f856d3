#pragma once
// The keys the program names: those that follow Shift in its sixteen
// combinations and those it sends to the subtitle filter, and the modifier
// keys held with them. A shell maps each onto its own key codes.
#include <cstdint>

enum class TKey : uint8_t {
    Backspace,
    Enter, // the main one or the keypad's
    Escape,
    PageUp,
    PageDown,
    Left,
    Up,
    Right,
    Down,
    NumpadDivide,
    F1,
    F2,
    F3,
    F4,
    F5,
    F10,
    F13,
    F14,
    F15,
    F16,
    F17,
};

// The modifier keys held with a key, as flags.
using TModifiers = uint8_t;
constexpr TModifiers mkShift = 0x01;
constexpr TModifiers mkControl = 0x02;
constexpr TModifiers mkAlt = 0x04;
constexpr TModifiers mkMeta = 0x08; // the Windows or Super key

struct TKeyCombination {
    TModifiers Modifiers = 0;
    TKey Key = TKey::Left;
    bool operator==(const TKeyCombination& Other) const {
        return Modifiers == Other.Modifiers && Key == Other.Key;
    }
    bool operator!=(const TKeyCombination& Other) const { return !(*this == Other); }
};
