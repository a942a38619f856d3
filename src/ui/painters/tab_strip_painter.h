#pragma once
// The page control's tabs, drawn as flat buttons in a row along the top: the
// active one pressed in, the one under the mouse framed (hot tracking).
#include "ui/controls/canvas.h"
#include "ui/controls/page_control.h"
#include "ui/layout/control_layout.h"
#include "ui/painters/paint_state.h"

#include <vector>

// the pages start below it

// State.HotIndex is the tab under the mouse.
void PaintTabStrip(const TPageControl& Pages, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
