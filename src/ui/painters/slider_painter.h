#pragma once
// The vertical slider: a narrow sunken gutter, tick marks on both sides and a
// flat thumb; the maximum is at the top.
#include "ui/controls/canvas.h"
#include "ui/controls/vr_controls.h"
#include "ui/painters/paint_state.h"

constexpr int TrackBarThumbHeight = 11;

// Where the thumb's middle row is for a position, relative to the control.
int TrackBarThumbCentre(const TVrTrackBar& Bar, int Position);
// The thumb's rectangle for a position, relative to the control.
TRect TrackBarThumbRect(const TVrTrackBar& Bar, int Position);
// The position whose thumb centre is nearest to Y (relative to the control),
// clamped to the range: what a click or a drag at Y selects.
int TrackBarPositionAt(const TVrTrackBar& Bar, int Y);

void PaintTrackBar(const TVrTrackBar& Bar, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
