// A stand-in XEmbed system tray: it takes the screen's tray selection and
// announces itself, puts each icon that asks to dock into a socket window of
// SIZE x SIZE pixels (in a 32-bit visual that it offers with --argb, else in
// the screen's own on a grey background) and reports what the icon then shows,
// once it shows anything:
//   icon WxH corner=AARRGGBB rim=AARRGGBB centre=AARRGGBB
// the pixels of its top-left corner, of its top edge's middle a little inside
// and of the point left of its centre, as the icon window holds them (with
// alpha in a 32-bit visual, 0xFF otherwise).
// Usage: fake_xembed_tray SIZE [--argb]
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t Grey = 0x808080;

xcb_atom_t Atom(xcb_connection_t* C, const char* Name) {
    xcb_intern_atom_reply_t* R =
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t A = R ? R->atom : 0;
    std::free(R);
    return A;
}

xcb_visualid_t ArgbVisual(xcb_screen_t* Screen) {
    for (auto D = xcb_screen_allowed_depths_iterator(Screen); D.rem; xcb_depth_next(&D))
        if (D.data->depth == 32)
            for (auto V = xcb_depth_visuals_iterator(D.data); V.rem; xcb_visualtype_next(&V))
                if (V.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return V.data->visual_id;
    return 0;
}

uint32_t PixelAt(const uint8_t* Data, int Width, int X, int Y, bool Argb) {
    uint32_t Value;
    std::memcpy(&Value, Data + (static_cast<std::size_t>(Y) * Width + X) * 4, 4); // 32 bits, this machine's order
    return Argb ? Value : Value | 0xFF000000u;
}

// Reports the icon once it shows more than its background; false while it
// shows nothing yet.
bool Report(xcb_connection_t* C, xcb_window_t Icon, bool Argb) {
    xcb_get_geometry_reply_t* G = xcb_get_geometry_reply(C, xcb_get_geometry(C, Icon), nullptr);
    if (!G) return false;
    const int W = G->width, H = G->height;
    std::free(G);
    xcb_get_image_reply_t* I = xcb_get_image_reply(
        C, xcb_get_image(C, XCB_IMAGE_FORMAT_Z_PIXMAP, Icon, 0, 0, static_cast<uint16_t>(W), static_cast<uint16_t>(H), ~0u),
        nullptr);
    if (!I) return false;
    const uint8_t* Data = xcb_get_image_data(I);
    const uint32_t Corner = PixelAt(Data, W, 0, 0, Argb);
    const uint32_t Rim = PixelAt(Data, W, W / 2, H / 32 + 1, Argb);
    const uint32_t Centre = PixelAt(Data, W, W * 9 / 32, H / 2, Argb);
    std::free(I);
    if (Rim == Corner) return false;
    std::printf("icon %dx%d corner=%08X rim=%08X centre=%08X\n", W, H, Corner, Rim, Centre);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc < 2) return 2;
    const int Size = std::atoi(Argv[1]);
    const bool Argb = Argc > 2 && std::strcmp(Argv[2], "--argb") == 0;
    int ScreenNumber = 0;
    xcb_connection_t* C = xcb_connect(nullptr, &ScreenNumber);
    if (xcb_connection_has_error(C)) return 2;
    auto Screens = xcb_setup_roots_iterator(xcb_get_setup(C));
    for (int I = 0; I < ScreenNumber; ++I)
        xcb_screen_next(&Screens);
    xcb_screen_t* Screen = Screens.data;

    const std::string SelectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber);
    const xcb_atom_t Selection = Atom(C, SelectionName.c_str());
    const xcb_atom_t Opcode = Atom(C, "_NET_SYSTEM_TRAY_OPCODE");
    const xcb_atom_t Manager = Atom(C, "MANAGER");
    const xcb_atom_t VisualAtom = Atom(C, "_NET_SYSTEM_TRAY_VISUAL");
    const xcb_visualid_t Visual = Argb ? ArgbVisual(Screen) : Screen->root_visual;
    if (!Visual) return 2;
    const uint8_t Depth = Argb ? 32 : Screen->root_depth;
    xcb_colormap_t Colormap = Screen->default_colormap;
    if (Argb) {
        Colormap = xcb_generate_id(C);
        xcb_create_colormap(C, XCB_COLORMAP_ALLOC_NONE, Colormap, Screen->root, Visual);
    }

    // The tray's own window: it owns the selection and offers the visual.
    const xcb_window_t Tray = xcb_generate_id(C);
    xcb_create_window(C, XCB_COPY_FROM_PARENT, Tray, Screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      Screen->root_visual, 0, nullptr);
    if (Argb) xcb_change_property(C, XCB_PROP_MODE_REPLACE, Tray, VisualAtom, XCB_ATOM_VISUALID, 32, 1, &Visual);
    xcb_set_selection_owner(C, Tray, Selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t Announce{};
    Announce.response_type = XCB_CLIENT_MESSAGE;
    Announce.format = 32;
    Announce.window = Screen->root;
    Announce.type = Manager;
    Announce.data.data32[0] = XCB_CURRENT_TIME;
    Announce.data.data32[1] = Selection;
    Announce.data.data32[2] = Tray;
    xcb_send_event(C, 0, Screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&Announce));
    xcb_flush(C);
    std::printf("ready\n");
    std::fflush(stdout);

    xcb_window_t Icon = 0;
    bool Reported = false;
    for (;;) {
        while (xcb_generic_event_t* E = xcb_poll_for_event(C)) {
            const auto& M = *reinterpret_cast<xcb_client_message_event_t*>(E);
            if ((E->response_type & 0x7F) == XCB_CLIENT_MESSAGE && M.type == Opcode && M.data.data32[1] == 0) {
                Icon = M.data.data32[2];
                Reported = false;
                const xcb_window_t Socket = xcb_generate_id(C);
                const uint32_t Values[] = {Argb ? 0u : Grey, 0, Colormap};
                xcb_create_window(C, Depth, Socket, Screen->root, 10, 10, static_cast<uint16_t>(Size),
                                  static_cast<uint16_t>(Size), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, Visual,
                                  XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, Values);
                const uint32_t Override = 1;
                xcb_change_window_attributes(C, Socket, XCB_CW_OVERRIDE_REDIRECT, &Override);
                xcb_map_window(C, Socket);
                xcb_reparent_window(C, Icon, Socket, 0, 0);
                const uint32_t Geometry[] = {static_cast<uint32_t>(Size), static_cast<uint32_t>(Size)};
                xcb_configure_window(C, Icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, Geometry);
                xcb_map_window(C, Icon);
                xcb_flush(C);
            }
            std::free(E);
        }
        if (xcb_connection_has_error(C)) return 1;
        if (Icon && !Reported) Reported = Report(C, Icon, Argb);
        usleep(50 * 1000);
    }
}
