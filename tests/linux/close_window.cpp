// close_window WINDOW_ID: asks a window to close as a window manager's close
// button does (WM_DELETE_WINDOW), on a display that has no window manager.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window WINDOW_ID\n");
        return 2;
    }
    Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "close_window: no display\n");
        return 1;
    }
    const Window Target = std::strtoul(argv[1], nullptr, 0);
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Target;
    Event.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    XSendEvent(Dpy, Target, False, NoEventMask, &Event);
    XSync(Dpy, False);
    XCloseDisplay(Dpy);
    return 0;
}
