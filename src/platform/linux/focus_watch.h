#pragma once
// TFocusWatch: the focused window's process for the Linux program, on Qt's
// own X connection (TX11Focus). It sees that connection's events without
// taking any, and notes the focused program right before one of this
// program's windows shows (Qt's show event comes before the window is
// mapped), so that it is known as the last other one once the new window has
// the focus. Changes of the active window are followed only while such a
// window is shown.
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

class TX11Focus;

class TFocusWatch {
public:
    explicit TFocusWatch(xcb_connection_t* Connection);
    ~TFocusWatch();
    TFocusWatch(const TFocusWatch&) = delete;
    TFocusWatch& operator=(const TFocusWatch&) = delete;

    uint32_t FocusedProcess();

private:
    struct TFilters;
    std::unique_ptr<TX11Focus> FFocus;
    std::unique_ptr<TFilters> FFilters;
};
