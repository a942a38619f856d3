#pragma once
// TX11Input: synthetic keyboard and mouse events through the XTEST extension,
// delivered to whatever has the focus, from the arguments of the Windows
// keybd_event and mouse_event calls the program makes.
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
    // A key of a virtual-key code. X keeps a key held down until it is let
    // go, so a press (no KEYEVENTF_KEYUP flag) is followed by its release; a
    // release alone is sent as it is.
    void Key(uint8_t VirtualKey, uint32_t Flags);
    // Buttons (MOUSEEVENTF_LEFTDOWN ... MIDDLEUP), relative movement
    // (MOUSEEVENTF_MOVE with Dx, Dy) and the wheel (MOUSEEVENTF_WHEEL with
    // Data in multiples of 120).
    void Mouse(uint32_t Flags, int32_t Dx, int32_t Dy, uint32_t Data);

private:
    void Fake(uint8_t Type, uint8_t Detail, int16_t X = 0, int16_t Y = 0);

    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    TX11Keymap FKeymap;
    bool FAvailable = false;
};
