#include "platform/linux/x11_input.h"

// The XKB header names a field "explicit", a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

constexpr uint32_t KeyEventKeyUp = 0x0002;
constexpr uint32_t MouseMove = 0x0001, MouseLeftDown = 0x0002, MouseLeftUp = 0x0004, MouseRightDown = 0x0008,
                   MouseRightUp = 0x0010, MouseMiddleDown = 0x0020, MouseMiddleUp = 0x0040, MouseWheel = 0x0800;

// A toolkit selects every detail of XKB's state events, so each button
// press or release anywhere is reported, a faked one too. Only the pointer
// buttons' part is deselected; the modifiers and groups stay reported.
void DeselectPointerButtonState(xcb_connection_t* Connection) {
    const xcb_query_extension_reply_t* Xkb = xcb_get_extension_data(Connection, &xcb_xkb_id);
    if (!Xkb || !Xkb->present) return;
    xcb_xkb_select_events_details_t Details{};
    Details.affectState = XCB_XKB_STATE_PART_POINTER_BUTTONS;
    Details.stateDetails = 0;
    xcb_xkb_select_events_aux(Connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, 0, 0,
                              &Details);
}

} // namespace

TX11Input::TX11Input(xcb_connection_t* Connection, xcb_window_t Root)
    : FConnection(Connection), FRoot(Root), FKeymap(Connection) {
    xcb_test_get_version_reply_t* Version =
        xcb_test_get_version_reply(FConnection, xcb_test_get_version(FConnection, 2, 1), nullptr);
    FAvailable = Version != nullptr;
    std::free(Version);
    DeselectPointerButtonState(FConnection);
}

void TX11Input::Fake(uint8_t Type, uint8_t Detail, int16_t X, int16_t Y) {
    xcb_test_fake_input(FConnection, Type, Detail, XCB_CURRENT_TIME, FRoot, X, Y, 0);
}

void TX11Input::Key(uint8_t VirtualKey, uint32_t Flags) {
    if (!FAvailable) return;
    const std::vector<uint32_t> Keysyms = KeysymsOfVirtualKey(VirtualKey);
    if (Keysyms.empty()) return;
    const xcb_keycode_t Code = FKeymap.KeycodeForInjection(Keysyms.front());
    if (Code == 0) return;
    if (!(Flags & KeyEventKeyUp)) Fake(XCB_KEY_PRESS, Code);
    Fake(XCB_KEY_RELEASE, Code);
    xcb_flush(FConnection);
}

void TX11Input::Mouse(uint32_t Flags, int32_t Dx, int32_t Dy, uint32_t Data) {
    if (!FAvailable) return;
    if (Flags & MouseMove) Fake(XCB_MOTION_NOTIFY, 1, int16_t(Dx), int16_t(Dy)); // detail 1: relative
    const struct {
        uint32_t Flag;
        uint8_t Type;
        uint8_t Button;
    } Buttons[] = {{MouseLeftDown, XCB_BUTTON_PRESS, 1},   {MouseLeftUp, XCB_BUTTON_RELEASE, 1},
                   {MouseRightDown, XCB_BUTTON_PRESS, 3},  {MouseRightUp, XCB_BUTTON_RELEASE, 3},
                   {MouseMiddleDown, XCB_BUTTON_PRESS, 2}, {MouseMiddleUp, XCB_BUTTON_RELEASE, 2}};
    for (const auto& Button : Buttons)
        if (Flags & Button.Flag) Fake(Button.Type, Button.Button);
    if (Flags & MouseWheel) {
        const int Clicks = int32_t(Data) / 120;
        const uint8_t Button = Clicks > 0 ? 4 : 5; // away from the user: up
        for (int I = 0; I < std::abs(Clicks); ++I) {
            Fake(XCB_BUTTON_PRESS, Button);
            Fake(XCB_BUTTON_RELEASE, Button);
        }
    }
    xcb_flush(FConnection);
}
