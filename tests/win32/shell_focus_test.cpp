// The process of the program the user works in, past this program's own
// windows and the taskbar, learnt from the system's foreground events: real
// windows under the system's foreground, standing for other programs'.
#include "platform/win32/win32_focus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

void RunPendingMessages() {
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}

// Top-level windows of classes of our choosing, each standing for a window
// of the process it is mapped to. They are never shown: a hidden window
// takes the foreground all the same, and Wine on a display without a window
// manager takes seconds to take a shown one down.
class TWindows {
public:
    ~TWindows() {
        for (const auto& [Window, Process] : FProcesses)
            if (IsWindow(Window)) DestroyWindow(Window);
        RunPendingMessages();
    }
    HWND Make(const wchar_t* Class, uint32_t Process, HWND Parent = nullptr) {
        WNDCLASSW Info{};
        Info.lpfnWndProc = DefWindowProcW;
        Info.hInstance = GetModuleHandleW(nullptr);
        Info.lpszClassName = Class;
        RegisterClassW(&Info); // once a class; again it only fails
        const HWND Window = CreateWindowExW(0, Class, L"", Parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, Parent,
                                            nullptr, GetModuleHandleW(nullptr), nullptr);
        FProcesses[Window] = Process;
        return Window;
    }
    uint32_t ProcessOf(HWND Window) const {
        const auto Found = FProcesses.find(Window);
        return Found == FProcesses.end() ? 0 : Found->second;
    }
    // Brings Window to the front and lets its events arrive.
    static bool Bring(HWND Window) {
        SetForegroundWindow(Window);
        for (int Try = 0; Try < 200 && GetForegroundWindow() != Window; ++Try) {
            RunPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (int Round = 0; Round < 5; ++Round) {
            RunPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return GetForegroundWindow() == Window;
    }

private:
    std::map<HWND, uint32_t> FProcesses;
};

constexpr uint32_t Own = 1;

} // namespace

TEST(ForegroundTracker, IsTheProgramInFrontOrTheOneBeforeOurWindowsAndTheTaskbar) {
    TWindows Windows;
    const HWND Ours = Windows.Make(L"TembrelTestOwn", Own);
    const HWND Player = Windows.Make(L"TembrelTestPlayer", 100);
    const HWND Other = Windows.Make(L"TembrelTestOther", 200);
    const HWND Taskbar = Windows.Make(L"Shell_TrayWnd", 10);
    // A store app's frame (a process of the system's) around its window.
    const HWND Frame = Windows.Make(L"ApplicationFrameWindow", 50);
    Windows.Make(L"Windows.UI.Core.CoreWindow", 60, Frame);
    TForegroundTracker Tracker([&](HWND Window) { return Windows.ProcessOf(Window); }, Own);
    ASSERT_TRUE(Tracker.Start());

    ASSERT_TRUE(TWindows::Bring(Player));
    EXPECT_EQ(Tracker.FocusedProcess(), 100u) << "the program in front";
    // Each time nothing asks before our window is in front: only the
    // foreground's events can have told which program was there.
    ASSERT_TRUE(TWindows::Bring(Other));
    ASSERT_TRUE(TWindows::Bring(Ours));
    EXPECT_EQ(Tracker.FocusedProcess(), 200u) << "our window in front: the program before it";
    ASSERT_TRUE(TWindows::Bring(Player));
    ASSERT_TRUE(TWindows::Bring(Taskbar)); // a click on the tray icon
    ASSERT_TRUE(TWindows::Bring(Ours));    // the tray menu
    EXPECT_EQ(Tracker.FocusedProcess(), 100u) << "past the taskbar";
    ASSERT_TRUE(TWindows::Bring(Frame));
    ASSERT_TRUE(TWindows::Bring(Ours));
    EXPECT_EQ(Tracker.FocusedProcess(), 60u) << "the store app, not its frame";

    ASSERT_TRUE(TWindows::Bring(Other));
    ASSERT_TRUE(TWindows::Bring(Ours));
    DestroyWindow(Other);
    EXPECT_EQ(Tracker.FocusedProcess(), 0u) << "that window is gone";
}
