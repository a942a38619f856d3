#pragma once
// The page control's tabs, drawn as flat buttons in a row along the top: the
// active one pressed in, the one under the mouse framed (hot tracking).
#include "ui/controls/canvas.h"
#include "ui/controls/page_control.h"
#include "ui/painters/paint_state.h"

#include <vector>

constexpr int TabStripHeight = 26; // the pages start below it

// The tabs' rectangles in tab order, relative to the page control.
std::vector<TRect> TabRects(const TPageControl& Pages);
// The tab at (X, Y), -1 for none.
int TabIndexAt(const TPageControl& Pages, int X, int Y);

// State.HotIndex is the tab under the mouse.
void PaintTabStrip(const TPageControl& Pages, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
