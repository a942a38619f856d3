#pragma once
// TX11Input: synthetic keyboard and mouse-button events through the XTEST
// extension, delivered to whatever has the focus.
#include "platform/linux/x11_keys.h"

#include <xcb/xcb.h>

#include <cstdint>

class TX11Input {
public:
    // Also stops XKB from reporting the pointer buttons' state to the
    // connection: a button it fakes (the keep-awake event) then does not wake
    // the program. The keyboard's own state is still reported.
    TX11Input(xcb_connection_t* Connection, xcb_window_t Root);
    // False when the server has no XTEST extension.
    bool Available() const { return FAvailable; }
    // A press of the key. X keeps a key held down until it is let go, so
    // the press is followed by its release.
    void Key(TKey Key);
    // A press (Down) or a release of a pointer button (1 left, 2 middle, 3
    // right).
    void Button(uint8_t Number, bool Down);

private:
    void Fake(uint8_t Type, uint8_t Detail, int16_t X = 0, int16_t Y = 0);

    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    TX11Keymap FKeymap;
    bool FAvailable = false;
};
