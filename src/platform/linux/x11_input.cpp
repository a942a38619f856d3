#include "platform/linux/x11_input.h"

// The XKB header names a field "explicit", a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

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

void TX11Input::Key(TKey Key) {
    if (!FAvailable) return;
    const std::vector<uint32_t> Keysyms = KeysymsOfKey(Key);
    if (Keysyms.empty()) return;
    const xcb_keycode_t Code = FKeymap.KeycodeForInjection(Keysyms.front());
    if (Code == 0) return;
    Fake(XCB_KEY_PRESS, Code);
    Fake(XCB_KEY_RELEASE, Code);
    xcb_flush(FConnection);
}

void TX11Input::Button(uint8_t Number, bool Down) {
    if (!FAvailable) return;
    Fake(Down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, Number);
    xcb_flush(FConnection);
}
