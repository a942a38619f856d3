#include "platform/win32/win32_message_filter.h"

namespace {

// The filter's action that lets a message through for one window.
constexpr DWORD LetThrough = 1;

} // namespace

TChangeMessageFilter SystemMessageFilter() {
    HMODULE User = GetModuleHandleW(L"user32.dll");
    if (!User) return nullptr;
    return reinterpret_cast<TChangeMessageFilter>(
        reinterpret_cast<void*>(GetProcAddress(User, "ChangeWindowMessageFilterEx")));
}

bool LetInFromLowerIntegrity(HWND Window, const std::vector<UINT>& Messages, TChangeMessageFilter Filter) {
    if (!Filter || !Window) return false;
    bool All = true;
    for (UINT Message : Messages)
        if (Message == 0 || !Filter(Window, Message, LetThrough, nullptr)) All = false;
    return All;
}
