#include "platform/linux/x11_hotkeys.h"

#include <algorithm>
#include <cstdlib>

TX11Hotkeys::TX11Hotkeys(xcb_connection_t* Connection, xcb_window_t Root, THandler OnHotKey)
    : FConnection(Connection), FRoot(Root), FOnHotKey(std::move(OnHotKey)), FKeymap(Connection) {}

TX11Hotkeys::~TX11Hotkeys() {
    for (const TGrab& Grab : FGrabs)
        Ungrab(Grab);
    xcb_flush(FConnection);
}

bool TX11Hotkeys::Register(int Number, const TKeyCombination& Combination) {
    // The old grab is given up first, so a failed Register leaves Number without a hotkey.
    Unregister(Number);
    TGrab Grab{Number, Combination, ModifierMaskOf(Combination.Modifiers), {}};
    for (uint32_t Keysym : KeysymsOfKey(Combination.Key))
        for (xcb_keycode_t Code : FKeymap.KeycodesOf(Keysym))
            if (std::find(Grab.Keycodes.begin(), Grab.Keycodes.end(), Code) == Grab.Keycodes.end())
                Grab.Keycodes.push_back(Code);
    if (Grab.Keycodes.empty()) return false;

    std::vector<xcb_void_cookie_t> Cookies;
    // Enter yields two keysyms, main and numpad. On two keycodes with four lock variants that
    // makes 8 requests, all sent before the first result is awaited.
    for (xcb_keycode_t Code : Grab.Keycodes)
        for (uint16_t Locks : FKeymap.LockVariants())
            Cookies.push_back(xcb_grab_key_checked(FConnection, 1, FRoot, uint16_t(Grab.Mask | Locks), Code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool Taken = true;
    // Each checked request needs its cookie collected, so the loop goes on after a failure.
    for (xcb_void_cookie_t Cookie : Cookies)
        if (xcb_generic_error_t* Error = xcb_request_check(FConnection, Cookie)) {
            Taken = false; // BadAccess: another client holds the combination
            std::free(Error);
        }
    if (!Taken) {
        // Ungrabbing touches only this client's grabs.
        Ungrab(Grab);
        xcb_flush(FConnection);
        return false;
    }
    FGrabs.push_back(std::move(Grab));
    return true;
}

void TX11Hotkeys::Unregister(int Number) {
    auto It = std::find_if(FGrabs.begin(), FGrabs.end(),
                           [Number](const TGrab& Grab) { return Grab.Number == Number; });
    if (It == FGrabs.end()) return;
    Ungrab(*It);
    FGrabs.erase(It);
    xcb_flush(FConnection);
}

void TX11Hotkeys::Ungrab(const TGrab& Grab) {
    for (xcb_keycode_t Code : Grab.Keycodes)
        for (uint16_t Locks : FKeymap.LockVariants())
            xcb_ungrab_key(FConnection, Code, FRoot, uint16_t(Grab.Mask | Locks));
}

bool TX11Hotkeys::HandleEvent(const xcb_generic_event_t* Event) {
    const uint8_t Type = Event->response_type & 0x7F;
    if (Type == XCB_MAPPING_NOTIFY) {
        FKeymap.Refresh();
        return false;
    }
    if (Type != XCB_KEY_PRESS && Type != XCB_KEY_RELEASE) return false;
    const auto* Key = reinterpret_cast<const xcb_key_press_event_t*>(Event);
    const uint16_t Locks = uint16_t(XCB_MOD_MASK_LOCK | FKeymap.NumLockMask() | FKeymap.ScrollLockMask());
    const uint16_t Mask = uint16_t(Key->state & 0xFF & ~Locks);
    const auto It = std::find_if(FGrabs.begin(), FGrabs.end(), [&](const TGrab& Grab) {
        return Grab.Mask == Mask &&
               std::find(Grab.Keycodes.begin(), Grab.Keycodes.end(), Key->detail) != Grab.Keycodes.end();
    });
    if (It == FGrabs.end()) return false;
    if (Type == XCB_KEY_PRESS) {
        // The press made the passive grab an active one, which would take
        // every key until this one is let go, the keys the hotkey's action
        // sends to the focused program too. Let the keyboard go now, as a
        // hotkey of the system does not hold it.
        xcb_ungrab_keyboard(FConnection, Key->time);
        xcb_flush(FConnection);
        // The action may hold or free keys (the grabs change under it): it
        // gets copies.
        const int Number = It->Number;
        const TKeyCombination Combination = It->Combination;
        if (FOnHotKey) FOnHotKey(Number, Combination);
    }
    return true;
}
