// hold_key KEYSYM: another program holding Shift+KEYSYM on the X display, as
// a media player may. Grabs the key on the root window, prints "held" when
// the server has accepted the grab, and keeps it until it is ended.
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t Ending = 0;

void OnEnd(int) {
    Ending = 1;
}

int GrabError = 0;

int OnXError(Display*, XErrorEvent* Event) {
    GrabError = Event->error_code;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_key KEYSYM\n");
        return 2;
    }
    Display* Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "hold_key: no display\n");
        return 1;
    }
    const KeySym Sym = XStringToKeysym(argv[1]);
    const KeyCode Code = Sym == NoSymbol ? 0 : XKeysymToKeycode(Dpy, Sym);
    if (!Code) {
        std::fprintf(stderr, "hold_key: unknown key %s\n", argv[1]);
        return 1;
    }
    XSetErrorHandler(OnXError);
    XGrabKey(Dpy, Code, ShiftMask, DefaultRootWindow(Dpy), True, GrabModeAsync, GrabModeAsync);
    XSync(Dpy, False);
    if (GrabError) {
        std::fprintf(stderr, "hold_key: the key is held already\n");
        return 1;
    }
    std::signal(SIGTERM, OnEnd);
    std::signal(SIGINT, OnEnd);
    std::printf("held\n");
    std::fflush(stdout);
    while (!Ending)
        pause();
    XCloseDisplay(Dpy);
    return 0;
}
