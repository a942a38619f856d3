#pragma once
// TNotifyWindow: a hidden message-only window through which any thread can
// ask the thread that created it (the GUI thread) to run a routine.
#include <windows.h>

#include <functional>

class TNotifyWindow {
public:
    // Creates the window on the calling thread; OnPosted runs there, from the
    // thread's message loop.
    explicit TNotifyWindow(std::function<void()> OnPosted);
    ~TNotifyWindow();
    TNotifyWindow(const TNotifyWindow&) = delete;
    TNotifyWindow& operator=(const TNotifyWindow&) = delete;

    bool IsValid() const { return FHandle != nullptr; }
    HWND Handle() const { return FHandle; }
    // Safe from any thread and never blocks. False when the window is gone.
    bool Post() const { return PostTo(FHandle); }
    // The same by the window's handle alone, for a caller on another thread
    // that must not reach this object, which may be gone by then: a handle
    // of a destroyed window only makes the post fail.
    static bool PostTo(HWND Window);

private:
    static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

    std::function<void()> FOnPosted;
    HWND FHandle = nullptr;
};
