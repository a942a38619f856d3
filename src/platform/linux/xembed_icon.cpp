#include "platform/linux/xembed_icon.h"

#include "platform/linux/x11_screen.h"
#include "resources/pictures.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The system tray protocol's request and the XEmbed flag for a client that
// wants to be shown.
constexpr uint32_t SystemTrayRequestDock = 0;
constexpr uint32_t XEmbedMapped = 1;
// Before the tray tells the size: the usual icon of a 24-pixel panel.
constexpr int FirstSize = 22;

const char ProgramName[] = "tembrel";

// The layout of pixels in an image of the server's: which bits of a pixel
// value hold each colour, how many bytes a pixel takes, in which byte order.
struct TPixelFormat {
    uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    int BytesPerPixel = 0;
    int LineBytes = 0;
    bool MostSignificantFirst = false;
};

int Shift(uint32_t Mask) {
    int Result = 0;
    while (Mask && !(Mask & 1)) {
        Mask >>= 1;
        ++Result;
    }
    return Result;
}

// A colour channel (0 to 255) scaled into the bits of Mask, and back.
uint32_t ToMask(uint32_t Value, uint32_t Mask) {
    const uint32_t Max = Mask >> Shift(Mask);
    return ((Value * Max + 127) / 255) << Shift(Mask);
}
uint32_t FromMask(uint32_t Pixel, uint32_t Mask) {
    const uint32_t Max = Mask >> Shift(Mask);
    return Max ? ((Pixel & Mask) >> Shift(Mask)) * 255 / Max : 0;
}

uint32_t ReadPixel(const uint8_t* At, const TPixelFormat& Format) {
    uint32_t Value = 0;
    for (int I = 0; I < Format.BytesPerPixel; ++I) {
        const int Byte = Format.MostSignificantFirst ? I : Format.BytesPerPixel - 1 - I;
        Value = Value << 8 | At[Byte];
    }
    return Value;
}

void WritePixel(uint8_t* At, const TPixelFormat& Format, uint32_t Value) {
    for (int I = 0; I < Format.BytesPerPixel; ++I) {
        const int Byte = Format.MostSignificantFirst ? Format.BytesPerPixel - 1 - I : I;
        At[Byte] = static_cast<uint8_t>(Value >> (8 * I));
    }
}

// The icon into Image, centred: with premultiplied alpha in the top byte for
// a 32-bit visual, else blended over the background Image already holds.
void Compose(const TBitmap& Icon, int Width, int Height, const TPixelFormat& Format, bool Argb,
             std::vector<uint8_t>& Image) {
    const int Left = (Width - Icon.Width) / 2;
    const int Top = (Height - Icon.Height) / 2;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            uint8_t* At = Image.data() + static_cast<std::size_t>(Y) * Format.LineBytes +
                          static_cast<std::size_t>(X) * Format.BytesPerPixel;
            const int U = X - Left, V = Y - Top;
            const uint32_t Source = U >= 0 && V >= 0 && U < Icon.Width && V < Icon.Height ? Icon.Pixel(U, V) : 0;
            const uint32_t A = Source >> 24;
            const uint32_t R = (Source >> 16) & 0xFF, G = (Source >> 8) & 0xFF, B = Source & 0xFF;
            if (Argb) {
                WritePixel(At, Format,
                           A << 24 | ToMask(R * A / 255, Format.RedMask) | ToMask(G * A / 255, Format.GreenMask) |
                               ToMask(B * A / 255, Format.BlueMask));
                continue;
            }
            if (A == 0) continue;
            const uint32_t Below = ReadPixel(At, Format);
            const auto Mix = [A](uint32_t Over, uint32_t Under) { return (Over * A + Under * (255 - A) + 127) / 255; };
            WritePixel(At, Format,
                       ToMask(Mix(R, FromMask(Below, Format.RedMask)), Format.RedMask) |
                           ToMask(Mix(G, FromMask(Below, Format.GreenMask)), Format.GreenMask) |
                           ToMask(Mix(B, FromMask(Below, Format.BlueMask)), Format.BlueMask));
        }
}

const xcb_visualtype_t* FindVisual(const xcb_screen_t& Screen, uint32_t Visual, uint8_t& Depth) {
    for (auto Depths = xcb_screen_allowed_depths_iterator(&Screen); Depths.rem; xcb_depth_next(&Depths))
        for (auto Visuals = xcb_depth_visuals_iterator(Depths.data); Visuals.rem; xcb_visualtype_next(&Visuals))
            if (Visuals.data->visual_id == Visual) {
                Depth = Depths.data->depth;
                return Visuals.data;
            }
    return nullptr;
}

} // namespace

std::unique_ptr<TXEmbedIcon> TXEmbedIcon::Connect() {
    int Screen = 0;
    xcb_connection_t* Connection = xcb_connect(nullptr, &Screen);
    if (xcb_connection_has_error(Connection)) {
        xcb_disconnect(Connection);
        return nullptr;
    }
    return std::unique_ptr<TXEmbedIcon>(new TXEmbedIcon(Connection, Screen));
}

TXEmbedIcon::TXEmbedIcon(xcb_connection_t* Connection, int ScreenNumber)
    : FConnection(Connection), FScreenNumber(ScreenNumber) {
    FScreen = NumberedScreen(FConnection, ScreenNumber);
    InternAtoms();
    // A tray that starts announces itself to the root window's structure
    // listeners.
    const uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FScreen->root, XCB_CW_EVENT_MASK, &Mask);
    xcb_get_selection_owner_reply_t* Owner =
        xcb_get_selection_owner_reply(FConnection, xcb_get_selection_owner(FConnection, FSelectionAtom), nullptr);
    FollowTray(Owner ? Owner->owner : 0);
    std::free(Owner);
}

TXEmbedIcon::~TXEmbedIcon() {
    DestroyWindow();
    xcb_disconnect(FConnection);
}

void TXEmbedIcon::InternAtoms() {
    const std::string Selection = "_NET_SYSTEM_TRAY_S" + std::to_string(FScreenNumber);
    const char* Names[] = {Selection.c_str(), "_NET_SYSTEM_TRAY_OPCODE", "MANAGER", "_XEMBED_INFO",
                           "_NET_SYSTEM_TRAY_VISUAL"};
    uint32_t* Atoms[] = {&FSelectionAtom, &FOpcodeAtom, &FManagerAtom, &FXEmbedInfoAtom, &FVisualAtom};
    xcb_intern_atom_cookie_t Cookies[5];
    // All asked at once: one round trip.
    for (int I = 0; I < 5; ++I)
        Cookies[I] = xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(Names[I])), Names[I]);
    for (int I = 0; I < 5; ++I) {
        xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(FConnection, Cookies[I], nullptr);
        *Atoms[I] = Reply ? Reply->atom : 0;
        std::free(Reply);
    }
}

void TXEmbedIcon::SetHandlers(TXEmbedHandlers Handlers) {
    FHandlers = std::move(Handlers);
}

void TXEmbedIcon::SetDoubleClick(uint32_t IntervalMs, int Distance) {
    FDoubleClickMs = IntervalMs;
    FDoubleClickDistance = Distance;
}

int TXEmbedIcon::Descriptor() const {
    return xcb_get_file_descriptor(FConnection);
}

bool TXEmbedIcon::Lost() const {
    return xcb_connection_has_error(FConnection) != 0;
}

void TXEmbedIcon::FollowTray(uint32_t Tray) {
    FTray = Tray;
    if (!FTray) return;
    // Its end is told by its window's destruction; a tray that ended in the
    // meantime leaves an error here, which is of no consequence.
    const uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FTray, XCB_CW_EVENT_MASK, &Mask);
}

void TXEmbedIcon::Show() {
    FWanted = true;
    if (FTray && !FWindow) CreateAndDock();
    xcb_flush(FConnection);
    // Whatever arrived during the round trips above is handled now: the
    // descriptor will not tell of it again.
    ProcessEvents();
}

void TXEmbedIcon::Hide() {
    FWanted = false;
    DestroyWindow();
    xcb_flush(FConnection);
}

void TXEmbedIcon::CreateAndDock() {
    // The tray's visual where it offers one with alpha; otherwise the screen's
    // own, over the tray's background.
    FVisual = FScreen->root_visual;
    FDepth = FScreen->root_depth;
    FArgb = false;
    xcb_get_property_reply_t* Property = xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, FTray, FVisualAtom, XCB_ATOM_VISUALID, 0, 1), nullptr);
    if (Property && Property->format == 32 && xcb_get_property_value_length(Property) >= 4) {
        uint32_t Offered = 0;
        std::memcpy(&Offered, xcb_get_property_value(Property), 4);
        uint8_t Depth = 0;
        if (FindVisual(*FScreen, Offered, Depth) && Depth == 32) {
            FVisual = Offered;
            FDepth = Depth;
            FArgb = true;
        }
    }
    std::free(Property);

    FWindow = xcb_generate_id(FConnection);
    const uint32_t Events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS |
                            XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    // Never managed as a window of its own, should the tray end and leave it
    // on the root window for a moment.
    if (FArgb) {
        FColormap = xcb_generate_id(FConnection);
        xcb_create_colormap(FConnection, XCB_COLORMAP_ALLOC_NONE, FColormap, FScreen->root, FVisual);
        const uint32_t Values[] = {0, 0, 1, Events, FColormap};
        xcb_create_window(FConnection, FDepth, FWindow, FScreen->root, 0, 0, FirstSize, FirstSize, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, FVisual,
                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                              XCB_CW_COLORMAP,
                          Values);
    } else {
        const uint32_t Values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, 1, Events};
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, FScreen->root, 0, 0, FirstSize, FirstSize, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, FVisual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, Values);
    }
    FWidth = FHeight = FirstSize;
    FMapped = false;
    FPainted = false;
    FGc = xcb_generate_id(FConnection);
    xcb_create_gc(FConnection, FGc, FWindow, 0, nullptr);

    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof ProgramName - 1, ProgramName);
    // Instance and class, each ended by a zero.
    const std::string Class = std::string(ProgramName) + '\0' + ProgramName + '\0';
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(Class.size()), Class.data());
    // The size it asks for, which trays without a size of their own keep:
    // flags (the program's size, the least size), then the fields of the
    // size hints in their order.
    uint32_t Hints[18] = {};
    Hints[0] = 1u << 3 | 1u << 4;
    Hints[3] = Hints[5] = FirstSize;
    Hints[4] = Hints[6] = FirstSize;
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, Hints);
    const uint32_t Info[] = {0, XEmbedMapped}; // protocol version 0, shown
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, FXEmbedInfoAtom, FXEmbedInfoAtom, 32, 2, Info);

    xcb_client_message_event_t Dock{};
    Dock.response_type = XCB_CLIENT_MESSAGE;
    Dock.format = 32;
    Dock.window = FTray;
    Dock.type = FOpcodeAtom;
    Dock.data.data32[0] = XCB_CURRENT_TIME;
    Dock.data.data32[1] = SystemTrayRequestDock;
    Dock.data.data32[2] = FWindow;
    xcb_send_event(FConnection, 0, FTray, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&Dock));
}

void TXEmbedIcon::DestroyWindow() {
    if (!FWindow) return;
    xcb_free_gc(FConnection, FGc);
    xcb_destroy_window(FConnection, FWindow);
    if (FColormap) xcb_free_colormap(FConnection, FColormap);
    FWindow = FGc = FColormap = 0;
    FMapped = FPainted = false;
    FClickPending = false;
}

void TXEmbedIcon::ProcessEvents() {
    while (xcb_generic_event_t* Event = xcb_poll_for_event(FConnection)) {
        Handle(*Event);
        std::free(Event);
    }
}

bool TXEmbedIcon::WaitUntilPainted(int TimeoutMs) {
    using TClock = std::chrono::steady_clock;
    const TClock::time_point End = TClock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        ProcessEvents();
        if (FPainted || !FWindow || Lost()) return FPainted;
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(End - TClock::now()).count();
        if (Left <= 0) return false;
        pollfd Wait{Descriptor(), POLLIN, 0};
        poll(&Wait, 1, static_cast<int>(Left));
    }
}

void TXEmbedIcon::Handle(const xcb_generic_event_t& Event) {
    switch (Event.response_type & 0x7F) {
    case XCB_EXPOSE: {
        const auto& Expose = reinterpret_cast<const xcb_expose_event_t&>(Event);
        if (Expose.window == FWindow && Expose.count == 0) Paint();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& Configure = reinterpret_cast<const xcb_configure_notify_event_t&>(Event);
        // A new size discards what the window showed and exposes all of it:
        // painted again then.
        if (Configure.window == FWindow) {
            FWidth = Configure.width;
            FHeight = Configure.height;
        }
        break;
    }
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t&>(Event).window == FWindow) FMapped = true;
        break;
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t&>(Event).window == FWindow) FMapped = false;
        break;
    case XCB_REPARENT_NOTIFY: {
        const auto& Reparent = reinterpret_cast<const xcb_reparent_notify_event_t&>(Event);
        // Back on the root window: the tray ended and the server kept the
        // icon alive for it. A new window goes into the next tray.
        if (Reparent.window == FWindow && Reparent.parent == FScreen->root) DestroyWindow();
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(Event).window == FTray && FTray) {
            FTray = 0;
            DestroyWindow();
        }
        break;
    case XCB_CLIENT_MESSAGE: {
        const auto& Message = reinterpret_cast<const xcb_client_message_event_t&>(Event);
        if (Message.window != FScreen->root || Message.type != FManagerAtom || Message.format != 32 ||
            Message.data.data32[1] != FSelectionAtom)
            break;
        // A tray took the selection: the icon moves into it.
        const uint32_t Tray = Message.data.data32[2];
        if (Tray == FTray && FWindow) break;
        DestroyWindow();
        FollowTray(Tray);
        if (FWanted && FTray) CreateAndDock();
        xcb_flush(FConnection);
        break;
    }
    case XCB_BUTTON_PRESS: {
        const auto& Button = reinterpret_cast<const xcb_button_press_event_t&>(Event);
        if (Button.event == FWindow) Press(Button.detail, Button.time, Button.root_x, Button.root_y);
        break;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        const auto& Crossing = reinterpret_cast<const xcb_enter_notify_event_t&>(Event);
        if (Crossing.event == FWindow && FHandlers.PointerOver)
            FHandlers.PointerOver((Event.response_type & 0x7F) == XCB_ENTER_NOTIFY &&
                                  Crossing.mode == XCB_NOTIFY_MODE_NORMAL);
        break;
    }
    default:
        break; // errors of requests about a tray that has gone among them
    }
}

void TXEmbedIcon::Press(uint8_t Button, uint32_t Time, int X, int Y) {
    if (FHandlers.PointerOver) FHandlers.PointerOver(false);
    switch (Button) {
    case 1:
        if (FClickPending && Time - FClickTime <= FDoubleClickMs && std::abs(X - FClickX) <= FDoubleClickDistance &&
            std::abs(Y - FClickY) <= FDoubleClickDistance) {
            FClickPending = false;
            if (FHandlers.DoubleClicked) FHandlers.DoubleClicked();
            break;
        }
        FClickPending = true;
        FClickTime = Time;
        FClickX = X;
        FClickY = Y;
        break;
    case 3:
        FClickPending = false;
        // The press holds the pointer for this connection until the release;
        // the menu, on the toolkit's connection, must be able to take it.
        xcb_ungrab_pointer(FConnection, Time);
        xcb_flush(FConnection);
        if (FHandlers.MenuRequested) FHandlers.MenuRequested(X, Y);
        break;
    case 4:
    case 5:
        if (FHandlers.WheelTurned) FHandlers.WheelTurned(Button == 4 ? 1 : -1);
        break;
    default:
        break;
    }
}

void TXEmbedIcon::Paint() {
    if (!FWindow || !FMapped || FWidth <= 0 || FHeight <= 0) return;
    uint8_t Depth = 0;
    const xcb_visualtype_t* Visual = FindVisual(*FScreen, FVisual, Depth);
    if (!Visual) return;
    const xcb_setup_t* Setup = xcb_get_setup(FConnection);
    TPixelFormat Format;
    Format.RedMask = Visual->red_mask;
    Format.GreenMask = Visual->green_mask;
    Format.BlueMask = Visual->blue_mask;
    Format.MostSignificantFirst = Setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    int Pad = 32;
    for (auto Formats = xcb_setup_pixmap_formats_iterator(Setup); Formats.rem; xcb_format_next(&Formats))
        if (Formats.data->depth == FDepth) {
            Format.BytesPerPixel = Formats.data->bits_per_pixel / 8;
            Pad = Formats.data->scanline_pad;
        }
    // Whole bytes per pixel only (16, 24 and 32 bits): the rest is history.
    if (Format.BytesPerPixel < 2 || Format.BytesPerPixel > 4 || Visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return;
    Format.LineBytes = (FWidth * Format.BytesPerPixel * 8 + Pad - 1) / Pad * Pad / 8;

    std::vector<uint8_t> Image(static_cast<std::size_t>(Format.LineBytes) * FHeight);
    if (!FArgb) {
        // The tray's background, as the server has just drawn it, under the
        // icon's soft edge.
        xcb_clear_area(FConnection, 0, FWindow, 0, 0, 0, 0);
        xcb_get_image_reply_t* Below = xcb_get_image_reply(
            FConnection,
            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, 0, 0, static_cast<uint16_t>(FWidth),
                          static_cast<uint16_t>(FHeight), ~0u),
            nullptr);
        if (!Below) return; // no longer viewable: it is exposed again later
        const auto Length = static_cast<std::size_t>(xcb_get_image_data_length(Below));
        std::memcpy(Image.data(), xcb_get_image_data(Below), std::min(Length, Image.size()));
        std::free(Below);
    }
    Compose(ProgramIcon(std::min(FWidth, FHeight)), FWidth, FHeight, Format, FArgb, Image);
    xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, FGc, static_cast<uint16_t>(FWidth),
                  static_cast<uint16_t>(FHeight), 0, 0, 0, FDepth, static_cast<uint32_t>(Image.size()), Image.data());
    xcb_flush(FConnection);
    FPainted = true;
}
