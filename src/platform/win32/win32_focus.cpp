#include "platform/win32/win32_focus.h"

#include <cwchar>
#include <utility>

namespace {

// The one tracker the hook reports to (the hook's callback has no room for
// one of its own).
TForegroundTracker* Listening = nullptr;

// Windows of the shell that take the foreground on the way to the tray icon
// or while the user switches windows: never the program worked in.
bool IsPassage(HWND Window) {
    static const wchar_t* const Classes[] = {
        L"Shell_TrayWnd",                       // the taskbar
        L"Shell_SecondaryTrayWnd",              // the taskbar on another monitor
        L"NotifyIconOverflowWindow",            // the hidden tray icons (Windows 7 to 10)
        L"TopLevelWindowForOverflowXamlIsland", // the same, Windows 11
        L"ForegroundStaging",                   // while one window hands over to another
        L"MultitaskingViewFrame",               // Alt+Tab, the task view
        L"XamlExplorerHostIslandWindow",
    };
    wchar_t Class[64] = {};
    if (!GetClassNameW(Window, Class, 64)) return false;
    for (const wchar_t* Name : Classes)
        if (std::wcscmp(Class, Name) == 0) return true;
    return false;
}

uint32_t SystemProcessOf(HWND Window) {
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    return Process;
}

} // namespace

TForegroundTracker::TForegroundTracker(std::function<uint32_t(HWND)> ProcessOf, uint32_t OwnProcess)
    : FProcessOf(ProcessOf ? std::move(ProcessOf) : std::function<uint32_t(HWND)>(&SystemProcessOf)),
      FOwnProcess(OwnProcess) {}

TForegroundTracker::~TForegroundTracker() {
    for (HWINEVENTHOOK Hook : FHooks)
        if (Hook) UnhookWinEvent(Hook);
    if (Listening == this) Listening = nullptr;
}

bool TForegroundTracker::Start() {
    if (FHooks[0] || FHooks[1]) return true;
    if (Listening && Listening != this) return false;
    // The foreground's own event, and the keyboard focus's within the
    // foreground's window (Wine sends only that one).
    FHooks[0] = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, &OnEvent, 0, 0,
                                WINEVENT_OUTOFCONTEXT);
    FHooks[1] = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnEvent, 0, 0,
                                WINEVENT_OUTOFCONTEXT);
    if (!FHooks[0] && !FHooks[1]) return false;
    Listening = this;
    // What is in front now counts as the last before.
    Foreground(GetForegroundWindow());
    return true;
}

void CALLBACK TForegroundTracker::OnEvent(HWINEVENTHOOK, DWORD Event, HWND Window, LONG, LONG, DWORD, DWORD) {
    if (!Listening || !Window) return;
    // A focus that moved in a window of a program in the background (its
    // own thread's focus) says nothing of the foreground.
    if (Event == EVENT_OBJECT_FOCUS && GetAncestor(Window, GA_ROOT) != GetForegroundWindow()) return;
    if (Event == EVENT_SYSTEM_FOREGROUND || Event == EVENT_OBJECT_FOCUS) Listening->Foreground(Window);
}

uint32_t TForegroundTracker::ProgramOf(HWND Window) {
    const uint32_t Frame = FProcessOf(Window);
    if (Frame == 0) return 0;
    wchar_t Class[32] = {};
    if (!GetClassNameW(Window, Class, 32) || std::wcscmp(Class, L"ApplicationFrameWindow") != 0) return Frame;
    struct TSearch {
        TForegroundTracker* Self;
        uint32_t Frame;
        uint32_t App;
    } Search{this, Frame, 0};
    EnumChildWindows(
        Window,
        [](HWND Child, LPARAM Data) -> BOOL {
            auto& Found = *reinterpret_cast<TSearch*>(Data);
            wchar_t Name[32] = {};
            if (GetClassNameW(Child, Name, 32) && std::wcscmp(Name, L"Windows.UI.Core.CoreWindow") == 0) {
                const uint32_t Process = Found.Self->FProcessOf(Child);
                if (Process != 0 && Process != Found.Frame) {
                    Found.App = Process;
                    return FALSE;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Search));
    return Search.App ? Search.App : Frame;
}

void TForegroundTracker::Foreground(HWND Window) {
    if (!Window) return;
    const HWND Top = GetAncestor(Window, GA_ROOT);
    if (!Top || IsPassage(Top)) return;
    const uint32_t Owner = FProcessOf(Top);
    if (Owner == 0 || Owner == FOwnProcess) return;
    FLastWindow = Top;
    FLastOwner = Owner;
    FLastProcess = ProgramOf(Top);
}

uint32_t TForegroundTracker::FocusedProcess() {
    // The event of the latest change may still wait in the queue.
    Foreground(GetForegroundWindow());
    if (!FLastWindow || !IsWindow(FLastWindow)) return 0;
    // The handle of a window that is gone may come back for another's.
    if (FProcessOf(FLastWindow) != FLastOwner) return 0;
    return FLastProcess;
}
