/* Timing probe for bench/run, on the display in $DISPLAY and the sound
 * server in the environment.
 *
 *   probe dock TIMEOUT_MS PROGRAM [ARGS...]
 *       starts PROGRAM and prints its pid, the milliseconds from the start
 *       until a window of it sits inside the system tray, and until that
 *       window shows a picture (more than one colour) ("pid docked painted");
 *       -1 on time-out. The program is left running.
 *   probe key-sink KEY RUNS
 *       RUNS times: sets the default sink to 30 %, presses KEY through XTest
 *       and prints the milliseconds until the sound server reports a change
 *       of a sink.
 *   probe tray
 *       exits with 0 when a system tray runs.
 *   probe keycode KEY
 *       prints the key code of KEY.
 *   probe key-map KEY RUNS
 *       RUNS times: presses KEY and prints the milliseconds until a window is
 *       mapped on the screen, then waits for it to go away.
 *
 * KEY is a key name with optional modifiers: "shift+Up", "XF86AudioRaiseVolume".
 */
#define _GNU_SOURCE

#include <X11/Xlib.h>
#include <X11/Xlibint.h> /* the id mask and base of our connection */
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <pulse/pulseaudio.h>

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return T.tv_sec * 1000.0 + T.tv_nsec / 1e6;
}

static void SleepMs(int Ms) {
    struct timespec T = {Ms / 1000, (Ms % 1000) * 1000000L};
    nanosleep(&T, NULL);
}

/* A window may go between listing it and asking about it (a program that
 * starts makes and drops windows): such an error is no reason to stop. */
static int IgnoreError(Display* D, XErrorEvent* E) {
    (void)D;
    (void)E;
    return 0;
}

static Display* Open(void) {
    XSetErrorHandler(IgnoreError);
    Display* D = XOpenDisplay(NULL);
    if (!D) {
        fprintf(stderr, "probe: no display\n");
        exit(2);
    }
    return D;
}

/* ---- dock ---------------------------------------------------------------- */

/* The server gives each client a block of ids: the bits outside the mask. */
static XID Owner(Display* D, Window W) {
    return W & ~D->resource_mask;
}

/* A window of another client than the tray's (and ours) below Top, or 0. */
static Window ForeignWindow(Display* D, Window Top, XID TrayClient) {
    Window Root, Parent, *Children = NULL;
    unsigned Count = 0;
    if (!XQueryTree(D, Top, &Root, &Parent, &Children, &Count)) return 0;
    Window Found = 0;
    for (unsigned I = 0; I < Count && !Found; ++I) {
        const XID Client = Owner(D, Children[I]);
        Found = Client != TrayClient && Client != D->resource_base ? Children[I]
                                                                   : ForeignWindow(D, Children[I], TrayClient);
    }
    if (Children) XFree(Children);
    return Found;
}

/* Whether the window shows more than one colour: a picture, not yet only
 * the background it was given. */
static int ShowsPicture(Display* D, Window W) {
    XWindowAttributes A;
    if (!XGetWindowAttributes(D, W, &A) || A.map_state != IsViewable || A.width < 2 || A.height < 2) return 0;
    XImage* Image = XGetImage(D, W, 0, 0, (unsigned)A.width, (unsigned)A.height, AllPlanes, ZPixmap);
    if (!Image) return 0;
    const unsigned long First = XGetPixel(Image, 0, 0);
    int Picture = 0;
    for (int Y = 0; Y < A.height && !Picture; ++Y)
        for (int X = 0; X < A.width && !Picture; ++X)
            Picture = XGetPixel(Image, X, Y) != First;
    XDestroyImage(Image);
    return Picture;
}

static int Dock(int Argc, char** Argv) {
    if (Argc < 4) return 2;
    const int Timeout = atoi(Argv[2]);
    Display* D = Open();
    char Name[64];
    snprintf(Name, sizeof Name, "_NET_SYSTEM_TRAY_S%d", DefaultScreen(D));
    Window Tray = XGetSelectionOwner(D, XInternAtom(D, Name, False));
    if (!Tray) {
        fprintf(stderr, "probe: no system tray\n");
        return 2;
    }
    /* The icons sit in some top-level window of the tray's client. */
    const XID TrayClient = Owner(D, Tray);
    const Window Root = DefaultRootWindow(D);
    const double Start = NowMs();
    const pid_t Pid = fork();
    if (Pid == 0) {
        /* Its output must not hold the probe's pipe open. */
        const int Null = open("/dev/null", O_WRONLY);
        dup2(Null, 1);
        dup2(Null, 2);
        setsid();
        execvp(Argv[3], Argv + 3);
        _exit(127);
    }
    double Docked = -1, Painted = -1;
    Window Icon = 0;
    while (NowMs() - Start < Timeout && !Icon) {
        Window R, P, *Tops = NULL;
        unsigned Count = 0;
        if (XQueryTree(D, Root, &R, &P, &Tops, &Count))
            for (unsigned I = 0; I < Count && !Icon; ++I)
                if (Owner(D, Tops[I]) == TrayClient) Icon = ForeignWindow(D, Tops[I], TrayClient);
        if (Tops) XFree(Tops);
        if (Icon)
            Docked = NowMs() - Start;
        else
            SleepMs(1);
    }
    while (Icon && NowMs() - Start < Timeout) {
        if (ShowsPicture(D, Icon)) {
            Painted = NowMs() - Start;
            break;
        }
        SleepMs(1);
    }
    printf("%d %.1f %.1f\n", (int)Pid, Docked, Painted);
    return Docked < 0;
}

/* ---- keys ---------------------------------------------------------------- */

static void Press(Display* D, const char* Keys) {
    char Copy[128];
    snprintf(Copy, sizeof Copy, "%s", Keys);
    KeyCode Codes[8];
    int N = 0;
    for (char* Part = strtok(Copy, "+"); Part && N < 8; Part = strtok(NULL, "+")) {
        const char* Name = !strcasecmp(Part, "shift")     ? "Shift_L"
                           : !strcasecmp(Part, "ctrl")    ? "Control_L"
                           : !strcasecmp(Part, "alt")     ? "Alt_L"
                           : !strcasecmp(Part, "super")   ? "Super_L"
                                                          : Part;
        const KeySym Sym = XStringToKeysym(Name);
        if (Sym == NoSymbol || !(Codes[N] = XKeysymToKeycode(D, Sym))) {
            fprintf(stderr, "probe: no key %s\n", Name);
            exit(2);
        }
        ++N;
    }
    for (int I = 0; I < N; ++I)
        XTestFakeKeyEvent(D, Codes[I], True, CurrentTime);
    for (int I = N - 1; I >= 0; --I)
        XTestFakeKeyEvent(D, Codes[I], False, CurrentTime);
    XFlush(D);
}

static pa_threaded_mainloop* Loop;
static pa_context* Context;
static volatile double ChangedAt;
static volatile int Ready;

static void OnSubscribe(pa_context* C, pa_subscription_event_type_t Type, uint32_t Index, void* User) {
    if ((Type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK &&
        (Type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE && ChangedAt == 0)
        ChangedAt = NowMs();
    pa_threaded_mainloop_signal(Loop, 0);
}

static void OnState(pa_context* C, void* User) {
    const pa_context_state_t State = pa_context_get_state(C);
    if (State == PA_CONTEXT_READY) Ready = 1;
    if (!PA_CONTEXT_IS_GOOD(State)) Ready = -1;
    pa_threaded_mainloop_signal(Loop, 0);
}

static void OnDone(pa_context* C, int Ok, void* User) {
    pa_threaded_mainloop_signal(Loop, 0);
}

static void ConnectPulse(void) {
    Loop = pa_threaded_mainloop_new();
    Context = pa_context_new(pa_threaded_mainloop_get_api(Loop), "bench-probe");
    pa_context_set_state_callback(Context, OnState, NULL);
    pa_context_connect(Context, NULL, PA_CONTEXT_NOFLAGS, NULL);
    pa_threaded_mainloop_lock(Loop);
    pa_threaded_mainloop_start(Loop);
    while (Ready == 0)
        pa_threaded_mainloop_wait(Loop);
    if (Ready < 0) {
        fprintf(stderr, "probe: no sound server\n");
        exit(2);
    }
    pa_context_set_subscribe_callback(Context, OnSubscribe, NULL);
    pa_operation* Op = pa_context_subscribe(Context, PA_SUBSCRIPTION_MASK_SINK, OnDone, NULL);
    while (pa_operation_get_state(Op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(Loop);
    pa_operation_unref(Op);
    pa_threaded_mainloop_unlock(Loop);
}

static void SetSinkVolume(double Fraction) {
    pa_cvolume Volume;
    pa_cvolume_set(&Volume, 2, (pa_volume_t)(PA_VOLUME_NORM * Fraction));
    pa_threaded_mainloop_lock(Loop);
    pa_operation* Op = pa_context_set_sink_volume_by_name(Context, "@DEFAULT_SINK@", &Volume, OnDone, NULL);
    while (pa_operation_get_state(Op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(Loop);
    pa_operation_unref(Op);
    pa_threaded_mainloop_unlock(Loop);
}

static int KeySink(int Argc, char** Argv) {
    if (Argc < 4) return 2;
    const int Runs = atoi(Argv[3]);
    Display* D = Open();
    ConnectPulse();
    for (int Run = 0; Run < Runs; ++Run) {
        SetSinkVolume(0.30);
        SleepMs(150); /* the program sees the reset and settles */
        ChangedAt = 0;
        const double Start = NowMs();
        Press(D, Argv[2]);
        /* The sound server's thread stamps the event; this one only waits. */
        while (ChangedAt == 0 && NowMs() - Start < 2000)
            SleepMs(1);
        const double At = ChangedAt;
        printf("%.2f\n", At ? At - Start : -1.0);
        fflush(stdout);
        SleepMs(250);
    }
    return 0;
}

static int KeyMap(int Argc, char** Argv) {
    if (Argc < 4) return 2;
    const int Runs = atoi(Argv[3]);
    Display* D = Open();
    XSelectInput(D, DefaultRootWindow(D), SubstructureNotifyMask);
    XSync(D, True);
    for (int Run = 0; Run < Runs; ++Run) {
        const double Start = NowMs();
        Press(D, Argv[2]);
        double Mapped = -1;
        Window Shown = 0;
        struct pollfd Fd = {ConnectionNumber(D), POLLIN, 0};
        while (NowMs() - Start < 2000 && !Shown) {
            while (XPending(D)) {
                XEvent E;
                XNextEvent(D, &E);
                if (E.type == MapNotify && !Shown) {
                    Mapped = NowMs() - Start;
                    Shown = E.xmap.window;
                }
            }
            if (!Shown) poll(&Fd, 1, 2);
        }
        printf("%.2f\n", Mapped);
        fflush(stdout);
        /* Until the notice has gone, so that the next press maps a new one. */
        const double Wait = NowMs();
        int Gone = !Shown;
        while (!Gone && NowMs() - Wait < 8000) {
            while (XPending(D)) {
                XEvent E;
                XNextEvent(D, &E);
                if ((E.type == UnmapNotify && E.xunmap.window == Shown) ||
                    (E.type == DestroyNotify && E.xdestroywindow.window == Shown))
                    Gone = 1;
            }
            if (!Gone) poll(&Fd, 1, 20);
        }
        SleepMs(300);
    }
    return 0;
}

/* Whether a system tray owns its selection: exit status 0. */
static int HasTray(void) {
    Display* D = Open();
    char Name[64];
    snprintf(Name, sizeof Name, "_NET_SYSTEM_TRAY_S%d", DefaultScreen(D));
    return XGetSelectionOwner(D, XInternAtom(D, Name, False)) == None;
}

/* The key code of a key name, for programs configured by code. */
static int KeyCodeOf(int Argc, char** Argv) {
    if (Argc < 3) return 2;
    Display* D = Open();
    printf("%d\n", XKeysymToKeycode(D, XStringToKeysym(Argv[2])));
    return 0;
}

int main(int Argc, char** Argv) {
    if (Argc > 1 && !strcmp(Argv[1], "dock")) return Dock(Argc, Argv);
    if (Argc > 1 && !strcmp(Argv[1], "key-sink")) return KeySink(Argc, Argv);
    if (Argc > 1 && !strcmp(Argv[1], "key-map")) return KeyMap(Argc, Argv);
    if (Argc > 1 && !strcmp(Argv[1], "keycode")) return KeyCodeOf(Argc, Argv);
    if (Argc > 1 && !strcmp(Argv[1], "tray")) return HasTray();
    fprintf(stderr, "usage: probe dock|key-sink|key-map|keycode|tray ...\n");
    return 2;
}
