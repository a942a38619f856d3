// keyboard_taken: exits 0 when another client holds the keyboard grab (an open
// popup menu takes it once its window is mapped), 1 when nobody does. A key
// sent before the grab goes to whoever had the focus, so tests wait for this.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "keyboard_taken: no display\n");
        return 2;
    }
    const int Answer = XGrabKeyboard(Dpy, DefaultRootWindow(Dpy), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (Answer == GrabSuccess)
        XUngrabKeyboard(Dpy, CurrentTime);
    XCloseDisplay(Dpy);
    return Answer == AlreadyGrabbed ? 0 : 1;
}
