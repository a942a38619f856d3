#pragma once
// TX11Focus: the process whose window has the keyboard focus on the X
// display. The window manager names the active window on the root
// (_NET_ACTIVE_WINDOW); without one, the X input focus is taken, climbing to
// the window that names its process (_NET_WM_PID). Under XWayland only X11
// windows are known: a native Wayland window in front gives 0.
//
// While a window of this program has the focus (its main window, a box, its
// tray menu), the answer is the last other one. That one is noted when one
// of the program's windows is about to show (Note), and while Following
// says so (a window of the program is shown, so the focus may move to it and
// back) each change of the active window is noted as it comes. Otherwise
// nothing is done on a change: a hidden program reads the focus only when it
// is asked.
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

class TX11Focus {
public:
    // OwnProcess: this program's process, whose windows are passed over.
    TX11Focus(xcb_connection_t* Connection, xcb_window_t Root, uint32_t OwnProcess,
              std::function<bool()> Following);

    // The process of the focused window; while one of this program's has
    // the focus, the last other one's. 0 when it cannot be known (no window
    // has the focus, one that names no process, a Wayland window).
    uint32_t FocusedProcess();
    // One of the program's windows is about to show and may take the focus:
    // what has it now is noted as the last other one.
    void Note();
    // An event of the connection; a change of the active window is noted
    // while Following answers true. The event is never taken.
    void HandleEvent(const xcb_generic_event_t* Event);

private:
    // The focused window's process (0: not known), noted as the last other
    // one unless it is this program's or no window has the focus (Other
    // tells which).
    uint32_t ReadFocused(bool& Other);
    xcb_window_t FocusedWindow();
    uint32_t ProcessOf(xcb_window_t Window);

    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    uint32_t FOwn;
    std::function<bool()> FFollowing;
    xcb_atom_t FActiveAtom = XCB_ATOM_NONE;
    xcb_atom_t FPidAtom = XCB_ATOM_NONE;
    uint32_t FLastOther = 0;
};
