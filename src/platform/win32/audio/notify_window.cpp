/*
 * Turns a message posted from any thread into a call of FOnPosted on the window's own thread,
 * finding the object through the pointer kept in the window's user data.
 */
#include "platform/win32/audio/notify_window.h"

#include <utility>

namespace {

constexpr UINT wmRunPosted = WM_APP + 0x2A1;
constexpr wchar_t ClassName[] = L"TembrelSoundNotify";

} // namespace

TNotifyWindow::TNotifyWindow(std::function<void()> OnPosted) : FOnPosted(std::move(OnPosted)) {
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = &TNotifyWindow::WindowProc;
    Class.hInstance = Instance;
    Class.lpszClassName = ClassName;
    // A second window registers the class again; that failure is harmless.
    RegisterClassExW(&Class);
    FHandle = CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance, nullptr);
    if (FHandle) SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TNotifyWindow::~TNotifyWindow() {
    if (FHandle) {
        // Cleared first, so that a message handled during destruction finds no object.
        // DestroyWindow works only on the thread that created the window, so this object must be
        // destroyed there.
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
}

bool TNotifyWindow::PostTo(HWND Window) {
    // PostMessageW with a null window would post to the calling thread's own queue and could
    // report success, hence the test.
    return Window && PostMessageW(Window, wmRunPosted, 0, 0);
}

LRESULT CALLBACK TNotifyWindow::WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message == wmRunPosted) {
        auto* Self = reinterpret_cast<TNotifyWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
        if (Self && Self->FOnPosted) Self->FOnPosted();
        return 0;
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}
