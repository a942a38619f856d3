#pragma once
// The arrow indicator and the black bevelled panel it sits on.
#include "ui/controls/canvas.h"
#include "ui/controls/vr_controls.h"
#include "ui/painters/paint_state.h"

#include <vector>

// The triangle of one arrow, relative to the control; empty when the
// indicator does not show that arrow.
std::vector<TPoint> JoypadArrow(const TVrJoypad& Pad, TVrJoypadDirection Direction);
void PaintJoypad(const TVrJoypad& Pad, TCanvas& Canvas, const TRect& Where, const TPaintState& State);

void PaintBlotter(const TVrBlotter& Blotter, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
