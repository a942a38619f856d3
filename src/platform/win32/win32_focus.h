#pragma once
// TForegroundTracker: the process of the program the user works in, for
// routing that program's sound alone. That is the foreground window's
// process, unless the foreground is one of this program's own windows (the
// settings window; the tray menu, which makes the program's hidden window
// the foreground) or the taskbar that a click on the tray icon passes
// through: then it is the program whose window was in front last before.
//
// The last one is learnt from the system's events of the foreground and of
// the keyboard focus (window event hooks, out of context: the events come
// through the GUI thread's message queue as they happen), never from a
// timer, so that a hidden program is woken only by such a change.
#include <windows.h>

#include <cstdint>
#include <functional>

class TForegroundTracker {
public:
    // ProcessOf: the process of a window (null: the system's). OwnProcess:
    // this program's.
    explicit TForegroundTracker(std::function<uint32_t(HWND)> ProcessOf = nullptr,
                                uint32_t OwnProcess = GetCurrentProcessId());
    ~TForegroundTracker();
    TForegroundTracker(const TForegroundTracker&) = delete;
    TForegroundTracker& operator=(const TForegroundTracker&) = delete;

    // Hears the foreground's changes from now on, on the calling thread,
    // which runs a message loop. One tracker at a time does. False when the
    // system refused.
    bool Start();

    // The process of the program the user works in; 0 when not known (no
    // other program's window was in front since the start, or that window
    // is gone).
    uint32_t FocusedProcess();

    // A window came to the front (also what the hook calls).
    void Foreground(HWND Window);

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK Hook, DWORD Event, HWND Window, LONG Object, LONG Child,
                                 DWORD Thread, DWORD Time);
    // The process whose program a top-level window shows: a store app's
    // frame is drawn by a process of the system's, the app's own window is
    // its child.
    uint32_t ProgramOf(HWND Window);

    std::function<uint32_t(HWND)> FProcessOf;
    uint32_t FOwnProcess;
    HWINEVENTHOOK FHooks[2] = {nullptr, nullptr};
    HWND FLastWindow = nullptr;
    uint32_t FLastOwner = 0;   // the process of that window
    uint32_t FLastProcess = 0; // the program it shows
};
