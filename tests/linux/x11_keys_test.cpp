// Global keys and injected input on a private X server (Xvfb): one
// connection is Tembrel's, another plays the program that has the focus.
#include "platform/linux/x11_hotkeys.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_key_reader.h"

#include "event_loop.h"
#include "private_servers.h"

#include <gtest/gtest.h>

#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t XkShiftL = 0xffe1, XkCapsLock = 0xffe5, XkNumLock = 0xff7f, XkF14 = 0xffcb, XkF16 = 0xffcd;
constexpr TKeyCombination ShiftLeft{mkShift, TKey::Left}, ShiftEnter{mkShift, TKey::Enter},
    ShiftF10{mkShift, TKey::F10};

// The first event of the connection that Match accepts, within a second.
xcb_generic_event_t* WaitEvent(xcb_connection_t* Connection, const std::function<bool(xcb_generic_event_t*)>& Match,
                               int TimeoutMs = 1000) {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (std::chrono::steady_clock::now() < Until) {
        while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection)) {
            if (Match(Event)) return Event;
            std::free(Event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nullptr;
}

class X11Keys : public TXvfbSuite {
protected:
    void SetUp() override {
        FOwn = xcb_connect(Display.c_str(), nullptr);
        FOther = xcb_connect(Display.c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(FOwn));
        ASSERT_FALSE(xcb_connection_has_error(FOther));
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FOwn)).data->root;
        // The other program's window, which has the focus and the pointer.
        FWindow = xcb_generate_id(FOther);
        const uint32_t Events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS;
        xcb_create_window(FOther, XCB_COPY_FROM_PARENT, FWindow, FRoot, 0, 0, 640, 480, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &Events);
        xcb_map_window(FOther, FWindow);
        xcb_aux_sync(FOther);
        xcb_set_input_focus(FOther, XCB_INPUT_FOCUS_POINTER_ROOT, FWindow, XCB_CURRENT_TIME);
        xcb_warp_pointer(FOther, XCB_NONE, FWindow, 0, 0, 0, 0, 100, 100);
        xcb_aux_sync(FOther);
        FHotkeys = std::make_unique<TX11Hotkeys>(FOwn, FRoot, [this](int Number, const TKeyCombination& Combination) {
            FFired.push_back({Number, Combination});
        });
        FOtherKeys = std::make_unique<TX11Keymap>(FOther);
    }
    void TearDown() override {
        FHotkeys.reset();
        xcb_disconnect(FOwn);
        xcb_disconnect(FOther);
    }

    static void xcb_aux_sync(xcb_connection_t* Connection) {
        std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    }

    // A key typed by the user (through XTEST on the other connection).
    void Type(uint32_t Keysym, bool WithShift) {
        const xcb_keycode_t Shift = FOtherKeys->KeycodesOf(XkShiftL).front();
        const xcb_keycode_t Code = FOtherKeys->KeycodesOf(Keysym).front();
        auto Fake = [&](uint8_t Type, xcb_keycode_t Detail) {
            xcb_test_fake_input(FOther, Type, Detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        };
        if (WithShift) Fake(XCB_KEY_PRESS, Shift);
        Fake(XCB_KEY_PRESS, Code);
        Fake(XCB_KEY_RELEASE, Code);
        if (WithShift) Fake(XCB_KEY_RELEASE, Shift);
        xcb_aux_sync(FOther);
    }

    // Feeds Tembrel's events to the hotkeys until one fires or a second passed.
    void Pump() {
        const size_t Before = FFired.size();
        std::free(WaitEvent(FOwn, [&](xcb_generic_event_t* Event) {
            FHotkeys->HandleEvent(Event);
            return FFired.size() > Before;
        }));
    }

    // Whether a press of Keysym arrives at the other program's window
    // (other keys are passed over).
    bool KeyAtWindow(uint32_t Keysym, int TimeoutMs = 500) {
        xcb_generic_event_t* Event = WaitEvent(
            FOther,
            [&](xcb_generic_event_t* E) {
                if ((E->response_type & 0x7F) != XCB_KEY_PRESS) return false;
                FOtherKeys->Refresh(); // a borrowed keycode is known only now
                const xcb_keycode_t Code = reinterpret_cast<xcb_key_press_event_t*>(E)->detail;
                for (xcb_keycode_t Known : FOtherKeys->KeycodesOf(Keysym))
                    if (Known == Code) return true;
                return false;
            },
            TimeoutMs);
        std::free(Event);
        return Event != nullptr;
    }

    struct TFired {
        int Number;
        TKeyCombination Combination;
        bool operator==(const TFired& Other) const {
            return Number == Other.Number && Combination == Other.Combination;
        }
    };

    xcb_connection_t* FOwn = nullptr;
    xcb_connection_t* FOther = nullptr;
    xcb_window_t FRoot = 0, FWindow = 0;
    std::unique_ptr<TX11Hotkeys> FHotkeys;
    std::unique_ptr<TX11Keymap> FOtherKeys;
    std::vector<TFired> FFired;
};

} // namespace

TEST_F(X11Keys, ShiftKeyFiresWithAndWithoutLockKeys) {
    ASSERT_TRUE(FHotkeys->Register(7, ShiftLeft));
    ASSERT_TRUE(FHotkeys->Register(8, ShiftEnter));
    Type(0xff51, true);
    Pump();
    ASSERT_EQ(FFired.size(), 1u);
    EXPECT_EQ(FFired[0], (TFired{7, ShiftLeft}));
    // The keypad's Enter is Enter, as on Windows.
    Type(0xff8d, true);
    Pump();
    ASSERT_EQ(FFired.size(), 2u);
    EXPECT_EQ(FFired[1], (TFired{8, ShiftEnter}));
    // Caps Lock and Num Lock on.
    Type(XkCapsLock, false);
    Type(XkNumLock, false);
    Type(0xff51, true);
    Pump();
    Type(XkCapsLock, false);
    Type(XkNumLock, false);
    ASSERT_EQ(FFired.size(), 3u);
    EXPECT_EQ(FFired[2], (TFired{7, ShiftLeft}));
    // Without Shift the key is the focused program's.
    Type(0xff51, false);
    EXPECT_TRUE(KeyAtWindow(0xff51));
    Pump();
    EXPECT_EQ(FFired.size(), 3u);
}

TEST_F(X11Keys, UnregisteredKeyReachesTheFocusedWindow) {
    ASSERT_TRUE(FHotkeys->Register(0, ShiftLeft));
    Type(0xff51, true);
    EXPECT_FALSE(KeyAtWindow(0xff51)); // taken by the grab
    FHotkeys->Unregister(0);
    Type(0xff51, true);
    EXPECT_TRUE(KeyAtWindow(0xff51));
    Pump();
    EXPECT_TRUE(FFired.empty());
    // Registered again, it is Tembrel's again.
    ASSERT_TRUE(FHotkeys->Register(0, ShiftLeft));
    Type(0xff51, true);
    Pump();
    EXPECT_EQ(FFired.size(), 1u);
}

TEST_F(X11Keys, CombinationHeldByAnotherClientFailsAndTakesNothing) {
    const xcb_keycode_t F10 = FOtherKeys->KeycodesOf(0xffc7).front();
    xcb_grab_key(FOther, 1, FRoot, XCB_MOD_MASK_SHIFT, F10, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_aux_sync(FOther);
    EXPECT_FALSE(FHotkeys->Register(9, ShiftF10));
    xcb_aux_sync(FOwn); // the server has seen Tembrel's ungrabs
    // Tembrel's partial grabs (the lock variants) were let go: once the other
    // client lets go too, Shift+Caps Lock+F10 reaches the focused window.
    xcb_ungrab_key(FOther, F10, FRoot, XCB_MOD_MASK_SHIFT);
    Type(XkCapsLock, false);
    Type(0xffc7, true);
    Type(XkCapsLock, false);
    EXPECT_TRUE(KeyAtWindow(0xffc7));
    Pump();
    EXPECT_TRUE(FFired.empty());
    EXPECT_TRUE(FHotkeys->Register(9, ShiftF10));
    EXPECT_FALSE(FHotkeys->Register(10, {mkShift, TKey::F13})); // a key this keyboard lacks
    EXPECT_FALSE(FHotkeys->Register(11, {mkShift, static_cast<TKey>(200)})); // a value that names no key
}

TEST_F(X11Keys, InjectedKeysAndButtonsReachTheFocusedWindow) {
    TX11Input Input(FOwn, FRoot);
    ASSERT_TRUE(Input.Available());
    // F14 and F16 are on no usual keyboard: they borrow empty keycodes.
    Input.Key(TKey::F14);
    EXPECT_TRUE(KeyAtWindow(XkF14));
    Input.Key(TKey::F16);
    EXPECT_TRUE(KeyAtWindow(XkF16));
    Input.Key(TKey::F14); // the borrowed keycode is used again
    EXPECT_TRUE(KeyAtWindow(XkF14));
    Input.Button(2, true); // middle down and up
    Input.Button(2, false);
    xcb_generic_event_t* Button = WaitEvent(FOther, [](xcb_generic_event_t* E) {
        return (E->response_type & 0x7F) == XCB_BUTTON_PRESS;
    });
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(reinterpret_cast<xcb_button_press_event_t*>(Button)->detail, 2);
    std::free(Button);
    // A release alone (the keep-awake event) presses nothing.
    Input.Button(2, false);
    EXPECT_EQ(WaitEvent(FOther, [](xcb_generic_event_t* E) { return (E->response_type & 0x7F) == XCB_BUTTON_PRESS; },
                        200),
              nullptr);
}

TEST_F(X11Keys, KeysSentByAHotkeysActionReachTheFocusedWindow) {
    // The action runs while the hotkey's own key is still down.
    ASSERT_TRUE(FHotkeys->Register(12, {mkShift, TKey::F2}));
    TX11Input Input(FOwn, FRoot);
    const xcb_keycode_t Shift = FOtherKeys->KeycodesOf(XkShiftL).front();
    const xcb_keycode_t F2 = FOtherKeys->KeycodesOf(0xffbf).front();
    xcb_test_fake_input(FOther, XCB_KEY_PRESS, Shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(FOther, XCB_KEY_PRESS, F2, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_aux_sync(FOther);
    Pump();
    ASSERT_EQ(FFired.size(), 1u);
    Input.Key(TKey::F14);
    EXPECT_TRUE(KeyAtWindow(XkF14));
    xcb_test_fake_input(FOther, XCB_KEY_RELEASE, F2, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(FOther, XCB_KEY_RELEASE, Shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_aux_sync(FOther);
}

// The reader acts on a press from the event loop, as it reads it. A handler
// may run an event loop of its own (a message box) and hold and free keys
// meanwhile, its own among them: the presses that come then are handled
// there, each once and in order, and the first handler keeps its combination.
TEST_F(X11Keys, TheReaderActsOnEachPressOnceAndInOrder) {
    EnsureApplication();
    std::vector<int> Entered;
    std::vector<TFired> Done;
    std::unique_ptr<TX11KeyReader> Reader;
    Reader = std::make_unique<TX11KeyReader>(Display.c_str(), [&](int Number, const TKeyCombination& Combination) {
        Entered.push_back(Number);
        if (Number == 0) {
            QTimer::singleShot(0, [&] {
                Type(0xff0d, true);
                Type(0xff0d, true);
            });
            SpinUntil([&] { return Entered.size() == 3; });
        } else {
            Reader->Register(3, {mkShift, TKey::F2});
            Reader->Register(4, {mkShift, TKey::F3});
            Reader->Unregister(0);
        }
        Done.push_back({Number, Combination});
    });
    ASSERT_TRUE(Reader->Connected());
    ASSERT_TRUE(Reader->Register(0, ShiftLeft));
    ASSERT_TRUE(Reader->Register(1, ShiftEnter));
    Type(0xff51, true);
    EXPECT_TRUE(SpinUntil([&] { return Done.size() == 3; }));
    Spin(50);
    EXPECT_EQ(Entered, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Done, (std::vector<TFired>{{1, ShiftEnter}, {1, ShiftEnter}, {0, ShiftLeft}}));
    // Freed by the second key's handler: the focused program's now.
    Type(0xff51, true);
    EXPECT_TRUE(KeyAtWindow(0xff51));
}

// The reader's socket can be emptied by a wait for an answer of the X server
// (a key held), which takes the events that came before it along: they are
// handled all the same. A caller that keeps the event loop from running
// reads the keys itself.
TEST_F(X11Keys, APressReadWhileAnAnswerWasAwaitedIsHandled) {
    EnsureApplication();
    int Fired = 0;
    TX11KeyReader Reader(Display.c_str(), [&](int, const TKeyCombination&) { ++Fired; });
    ASSERT_TRUE(Reader.Register(0, ShiftLeft));
    Type(0xff51, true);
    ASSERT_TRUE(Reader.Register(1, ShiftEnter)); // its answer comes after the press
    EXPECT_TRUE(SpinUntil([&] { return Fired == 1; }));
    Type(0xff0d, true);
    Reader.Read();
    EXPECT_EQ(Fired, 2);
}
