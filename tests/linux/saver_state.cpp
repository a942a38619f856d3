// saver_state: prints "on" while the X screen saver is active, else "off".
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>

int main() {
    Display* X = XOpenDisplay(nullptr);
    if (!X) return 2;
    XScreenSaverInfo Info{};
    if (!XScreenSaverQueryInfo(X, DefaultRootWindow(X), &Info)) return 2;
    std::printf("%s\n", Info.state == ScreenSaverOn ? "on" : "off");
    XCloseDisplay(X);
    return 0;
}
