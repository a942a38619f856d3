// The focused window's process on a private X server (Xvfb): another
// connection plays the window manager and the programs, Tembrel's own
// windows are those that name its process.
#include "platform/linux/x11_focus.h"

#include "private_servers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr uint32_t OwnPid = 4242, PlayerPid = 1001, ChatPid = 1002;

class X11Focus : public TXvfbSuite {
protected:
    void SetUp() override {
        FTembrel = xcb_connect(Display.c_str(), nullptr);
        FDesktop = xcb_connect(Display.c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(FTembrel));
        ASSERT_FALSE(xcb_connection_has_error(FDesktop));
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FDesktop)).data->root;
        FActive = Atom("_NET_ACTIVE_WINDOW");
        FPid = Atom("_NET_WM_PID");
        xcb_delete_property(FDesktop, FRoot, FActive);
        Sync();
        FFocus = std::make_unique<TX11Focus>(FTembrel, FRoot, OwnPid, [this] { return FFollow; });
    }
    void TearDown() override {
        FFocus.reset();
        xcb_disconnect(FTembrel);
        xcb_disconnect(FDesktop);
    }

    xcb_atom_t Atom(const char* Name) {
        xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
            FDesktop, xcb_intern_atom(FDesktop, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
        const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(Reply);
        return Result;
    }
    void Sync() { std::free(xcb_get_input_focus_reply(FDesktop, xcb_get_input_focus(FDesktop), nullptr)); }

    // A mapped window under Parent; Pid 0: one that names no process.
    xcb_window_t Window(uint32_t Pid, xcb_window_t Parent = XCB_WINDOW_NONE) {
        const xcb_window_t W = xcb_generate_id(FDesktop);
        xcb_create_window(FDesktop, XCB_COPY_FROM_PARENT, W, Parent ? Parent : FRoot, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (Pid)
            xcb_change_property(FDesktop, XCB_PROP_MODE_REPLACE, W, FPid, XCB_ATOM_CARDINAL, 32, 1, &Pid);
        xcb_map_window(FDesktop, W);
        Sync();
        return W;
    }
    // The window manager makes Window the active one.
    void Activate(xcb_window_t Window) {
        xcb_change_property(FDesktop, XCB_PROP_MODE_REPLACE, FRoot, FActive, XCB_ATOM_WINDOW, 32, 1, &Window);
        Sync();
    }
    // Hands Tembrel's pending events to the tracker, as the shell's filter
    // does, until the root's change has come.
    void Deliver() {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < Until) {
            while (xcb_generic_event_t* Event = xcb_poll_for_event(FTembrel)) {
                FFocus->HandleEvent(Event);
                const bool Root = (Event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
                std::free(Event);
                if (Root) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "no change of the root came";
    }

    xcb_connection_t* FTembrel = nullptr;
    xcb_connection_t* FDesktop = nullptr;
    xcb_window_t FRoot = 0;
    xcb_atom_t FActive = 0, FPid = 0;
    bool FFollow = false;
    std::unique_ptr<TX11Focus> FFocus;
};

} // namespace

TEST_F(X11Focus, TheActiveWindowsProcessAndWhileTembrelHasTheFocusTheLastOther) {
    const xcb_window_t Player = Window(PlayerPid), Chat = Window(ChatPid), Own = Window(OwnPid),
                       Nameless = Window(0);
    Activate(Player);
    EXPECT_EQ(FFocus->FocusedProcess(), PlayerPid);
    Activate(Own);
    EXPECT_EQ(FFocus->FocusedProcess(), PlayerPid) << "the last other one";

    // Not followed: a change while nothing of Tembrel's is shown goes
    // unread, until the next question.
    Activate(Chat);
    Deliver();
    Activate(Own);
    EXPECT_EQ(FFocus->FocusedProcess(), PlayerPid);

    // Noted before a window of Tembrel's shows, and followed while one is
    // shown.
    Activate(Chat);
    FFocus->Note();
    Activate(Own);
    EXPECT_EQ(FFocus->FocusedProcess(), ChatPid);
    FFollow = true;
    Activate(Player);
    Deliver();
    Activate(Own);
    Deliver();
    EXPECT_EQ(FFocus->FocusedProcess(), PlayerPid);

    // No active window for a moment on the way from one window to the
    // next: the last other one stays.
    Activate(Chat);
    Deliver();
    Activate(XCB_WINDOW_NONE);
    Deliver();
    EXPECT_EQ(FFocus->FocusedProcess(), 0u) << "none has it (a Wayland window in front of XWayland)";
    Activate(Own);
    Deliver();
    EXPECT_EQ(FFocus->FocusedProcess(), ChatPid);

    // A window that names no process: not known, also afterwards from
    // Tembrel's window.
    Activate(Nameless);
    EXPECT_EQ(FFocus->FocusedProcess(), 0u);
    Activate(Own);
    EXPECT_EQ(FFocus->FocusedProcess(), 0u);
}

TEST_F(X11Focus, WithoutAWindowManagerTheInputFocusNamesTheProgram) {
    // The focus on a child of the program's top-level window.
    const xcb_window_t Player = Window(PlayerPid);
    const xcb_window_t Child = Window(0, Window(0, Player));
    xcb_set_input_focus(FDesktop, XCB_INPUT_FOCUS_PARENT, Child, XCB_CURRENT_TIME);
    Sync();
    EXPECT_EQ(FFocus->FocusedProcess(), PlayerPid);
    xcb_set_input_focus(FDesktop, XCB_INPUT_FOCUS_PARENT, Window(OwnPid), XCB_CURRENT_TIME);
    Sync();
    EXPECT_EQ(FFocus->FocusedProcess(), PlayerPid);
    xcb_set_input_focus(FDesktop, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
    Sync();
    EXPECT_EQ(FFocus->FocusedProcess(), 0u);
}
