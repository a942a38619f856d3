#pragma once
// TX11Hotkeys: system-wide hotkeys as key grabs on the root window. Each
// combination is grabbed with every variant of Caps Lock, Num Lock and
// Scroll Lock, so that a lock key never disables it. A combination that
// another client holds is not taken at all.
//
// The grabs belong to the connection given; its events are passed to
// HandleEvent (TX11KeyReader does that, on a connection of its own). A
// hotkey's press lets the keyboard go at once: keys the action sends go to
// the focused program, and the hotkey's own release does too.
#include "platform/linux/x11_keys.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <vector>

class TX11Hotkeys {
public:
    // Called for a pressed hotkey with the number it was grabbed under and its
    // combination.
    using THandler = std::function<void(int Number, const TKeyCombination& Combination)>;

    TX11Hotkeys(xcb_connection_t* Connection, xcb_window_t Root, THandler OnHotKey);
    ~TX11Hotkeys();
    TX11Hotkeys(const TX11Hotkeys&) = delete;
    TX11Hotkeys& operator=(const TX11Hotkeys&) = delete;

    // Grabs the combination under Number (replacing one grabbed under Number
    // before). False when another client holds it or the key is not on the
    // keyboard; nothing stays grabbed then.
    bool Register(int Number, const TKeyCombination& Combination);
    // Releases it; harmless for an unknown Number.
    void Unregister(int Number);
    // Takes an event of the connection. True when it belonged to a hotkey
    // (the press, which calls the handler, or its release): the caller then
    // drops it.
    bool HandleEvent(const xcb_generic_event_t* Event);

private:
    struct TGrab {
        int Number;
        TKeyCombination Combination;
        uint16_t Mask; // X modifiers without the locks
        std::vector<xcb_keycode_t> Keycodes;
    };

    void Ungrab(const TGrab& Grab);

    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    THandler FOnHotKey;
    TX11Keymap FKeymap;
    std::vector<TGrab> FGrabs;
};
