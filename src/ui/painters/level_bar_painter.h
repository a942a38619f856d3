#pragma once
// The level meter: a column of segments on black, lit from the bottom up to
// the level, in three colour bands.
#include "ui/controls/canvas.h"
#include "ui/controls/vr_controls.h"
#include "ui/painters/paint_state.h"

struct TLevelBarLayout {
    int Count = 0;      // segments in the column
    int Band1Count = 0; // the lowest band
    int Band2Count = 0; // the band above it; the rest is the top band
    int LitCount = 0;   // segments lit from the bottom for the present level
};

TLevelBarLayout LevelBarLayout(const TVrLevelBar& Bar);
// Segment Index (0 at the bottom), relative to the control.
TRect LevelBarSegmentRect(const TVrLevelBar& Bar, int Index);

void PaintLevelBar(const TVrLevelBar& Bar, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
