#include "platform/linux/x11_focus.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

struct TFree {
    void operator()(void* Reply) const { std::free(Reply); }
};
template <class T> using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Intern(xcb_connection_t* Connection, const char* Name) {
    TReply<xcb_intern_atom_reply_t> Reply(xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr));
    return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The one 32-bit value of a window's property of that type; false when the
// window has no such property.
bool ReadCardinal(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t Property, xcb_atom_t Type,
                  uint32_t& Value) {
    TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Window, Property, Type, 0, 1), nullptr));
    if (!Reply || Reply->type != Type || Reply->format != 32 ||
        xcb_get_property_value_length(Reply.get()) < 4)
        return false;
    std::memcpy(&Value, xcb_get_property_value(Reply.get()), sizeof Value);
    return true;
}

// Windows to climb from a focused child to the window that names its
// process; a deeper one is not a program's.
constexpr int ClimbLimit = 8;

} // namespace

TX11Focus::TX11Focus(xcb_connection_t* Connection, xcb_window_t Root, uint32_t OwnProcess,
                     std::function<bool()> Following)
    : FConnection(Connection), FRoot(Root), FOwn(OwnProcess), FFollowing(std::move(Following)) {
    FActiveAtom = Intern(Connection, "_NET_ACTIVE_WINDOW");
    FPidAtom = Intern(Connection, "_NET_WM_PID");
    // The root's property changes are what tells of a new active window.
    // The toolkit selects them on its connection already; added only where
    // it has not, leaving what it selected.
    TReply<xcb_get_window_attributes_reply_t> Attributes(
        xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, Root), nullptr));
    if (Attributes && !(Attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t Mask = Attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
        xcb_flush(Connection);
    }
}

xcb_window_t TX11Focus::FocusedWindow() {
    // A window manager's word first: the input focus may sit on its frame.
    uint32_t Active = XCB_WINDOW_NONE;
    if (FActiveAtom != XCB_ATOM_NONE &&
        ReadCardinal(FConnection, FRoot, FActiveAtom, XCB_ATOM_WINDOW, Active))
        return Active;
    TReply<xcb_get_input_focus_reply_t> Focus(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    if (!Focus || Focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return XCB_WINDOW_NONE;
    return Focus->focus;
}

uint32_t TX11Focus::ProcessOf(xcb_window_t Window) {
    for (int Depth = 0; Depth < ClimbLimit && Window != XCB_WINDOW_NONE && Window != FRoot; ++Depth) {
        uint32_t Pid = 0;
        if (FPidAtom != XCB_ATOM_NONE && ReadCardinal(FConnection, Window, FPidAtom, XCB_ATOM_CARDINAL, Pid))
            return Pid;
        TReply<xcb_query_tree_reply_t> Tree(
            xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, Window), nullptr));
        if (!Tree) return 0; // the window went meanwhile
        Window = Tree->parent;
    }
    return 0;
}

uint32_t TX11Focus::ReadFocused(bool& Other) {
    const xcb_window_t Window = FocusedWindow();
    const uint32_t Process = ProcessOf(Window);
    // No window at all is passed over: a window manager names none for a
    // moment while the focus moves from one window to the next.
    Other = Window != XCB_WINDOW_NONE && !(Process != 0 && Process == FOwn);
    if (Other) FLastOther = Process;
    return Process;
}

uint32_t TX11Focus::FocusedProcess() {
    bool Other = false;
    const uint32_t Process = ReadFocused(Other);
    return Process == FOwn && Process != 0 ? FLastOther : Process;
}

void TX11Focus::Note() {
    bool Other = false;
    ReadFocused(Other);
}

void TX11Focus::HandleEvent(const xcb_generic_event_t* Event) {
    if ((Event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return;
    const auto* Change = reinterpret_cast<const xcb_property_notify_event_t*>(Event);
    if (Change->window != FRoot || Change->atom != FActiveAtom || FActiveAtom == XCB_ATOM_NONE) return;
    if (FFollowing && FFollowing()) Note();
}
