#pragma once
// A top-level window model. Its bounds are screen coordinates of the outer
// frame; the controls on it are placed in its client area.
#include "ui/controls/control.h"
#include "ui/controls/menu.h"

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public TControl {
public:
    TForm(std::string Name, TRect BoundsRect) : TControl(nullptr, std::move(Name), BoundsRect) {}
    TWindowState WindowState = TWindowState::wsNormal;
    int ClientWidth = 0;
    int ClientHeight = 0;
    // The menus among the form's components, in component order.
    std::vector<TMenu*> Menus;
};
