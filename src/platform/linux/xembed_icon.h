#pragma once
// The tray icon in an XEmbed system tray, over an X connection of its own:
// the program's first connection, made before the toolkit is loaded, so that
// the icon can be docked and painted before the rest of the start-up. The
// icon is a window of the program's that the tray (the owner of the screen's
// _NET_SYSTEM_TRAY_S<n> selection) takes in on the dock request; a tray that
// starts later or anew announces itself on the root window and gets the icon
// then. The window is painted at whatever size the tray gives it, from the
// drawing for that size: in the tray's own 32-bit visual where it offers one,
// else over the tray's background.
//
// It uses only xcb and the core's pictures: it works before the toolkit
// exists and is served by any event loop through its descriptor.
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>

// What the user does to the icon; screen positions are of the pointer.
struct TXEmbedHandlers {
    std::function<void()> DoubleClicked;
    // The right button went down: the pointer is no longer held by this
    // connection, so the menu may take it.
    std::function<void(int X, int Y)> MenuRequested;
    // Notches away from the user positive.
    std::function<void(int Notches)> WheelTurned;
    // The pointer came onto the icon (true) or left it or pressed a button
    // (false): for the tooltip.
    std::function<void(bool Over)> PointerOver;
};

class TXEmbedIcon {
public:
    // Connects to the X display of DISPLAY; null when it cannot be reached.
    static std::unique_ptr<TXEmbedIcon> Connect();
    ~TXEmbedIcon();
    TXEmbedIcon(const TXEmbedIcon&) = delete;
    TXEmbedIcon& operator=(const TXEmbedIcon&) = delete;

    void SetHandlers(TXEmbedHandlers Handlers);
    // Two presses of the left button at most this far apart in time and
    // space make a double click.
    void SetDoubleClick(uint32_t IntervalMs, int Distance);

    // Docks the icon in the tray that runs now, or in the next one that
    // starts.
    void Show();
    // Takes the icon out of the tray (its window goes).
    void Hide();
    // Whether a system tray runs on the screen.
    bool TrayRunning() const { return FTray != 0; }
    // Whether the icon sits in a tray and has been painted there.
    bool Painted() const { return FPainted; }

    // The connection's descriptor: readable when the server has sent
    // something, which ProcessEvents then handles.
    int Descriptor() const;
    // Handles everything the server has sent: paints, input, the tray's
    // comings and goings.
    void ProcessEvents();
    // Handles the server's events until the icon is docked and painted, or
    // TimeoutMs has passed; true when it is painted.
    bool WaitUntilPainted(int TimeoutMs);
    // Whether the connection to the display is lost (the server ended): the
    // descriptor then stays readable with nothing to handle.
    bool Lost() const;

private:
    explicit TXEmbedIcon(xcb_connection_t* Connection, int ScreenNumber);
    void InternAtoms();
    // Watches Tray (the selection's owner, or none) for its end.
    void FollowTray(uint32_t Tray);
    void CreateAndDock();
    void DestroyWindow();
    void Handle(const xcb_generic_event_t& Event);
    void Paint();
    void Press(uint8_t Button, uint32_t Time, int X, int Y);

    xcb_connection_t* FConnection;
    xcb_screen_t* FScreen = nullptr;
    int FScreenNumber;
    TXEmbedHandlers FHandlers;
    uint32_t FDoubleClickMs = 400;
    int FDoubleClickDistance = 4;

    uint32_t FSelectionAtom = 0;
    uint32_t FOpcodeAtom = 0;
    uint32_t FManagerAtom = 0;
    uint32_t FXEmbedInfoAtom = 0;
    uint32_t FVisualAtom = 0;

    uint32_t FTray = 0;   // the tray's window, 0 while none runs
    uint32_t FWindow = 0; // the icon's window, 0 while hidden or between trays
    uint32_t FGc = 0;
    uint32_t FColormap = 0;
    uint32_t FVisual = 0;
    uint8_t FDepth = 0;
    bool FArgb = false; // painted with alpha in the tray's visual
    int FWidth = 0;
    int FHeight = 0;
    bool FWanted = false;
    bool FMapped = false;
    bool FPainted = false;

    // The last press of the left button, for the double click.
    bool FClickPending = false;
    uint32_t FClickTime = 0;
    int FClickX = 0;
    int FClickY = 0;
};
