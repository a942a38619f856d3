#pragma once
// The screen of an X connection that xcb_connect named (DISPLAY's ":0.1" is
// screen 1), or the last one should the number lie beyond them.
#include <xcb/xcb.h>

inline xcb_screen_t* NumberedScreen(xcb_connection_t* Connection, int Number) {
    xcb_screen_iterator_t Screens = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    for (int I = 0; I < Number && Screens.rem > 1; ++I)
        xcb_screen_next(&Screens);
    return Screens.data;
}
