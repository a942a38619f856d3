#pragma once
// The vertical slider: a narrow sunken gutter, tick marks on both sides and a
// flat thumb; the maximum is at the top.
#include "ui/controls/canvas.h"
#include "ui/controls/vr_controls.h"
#include "ui/layout/control_layout.h"
#include "ui/painters/paint_state.h"

void PaintTrackBar(const TVrTrackBar& Bar, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
