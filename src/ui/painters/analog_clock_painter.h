#pragma once
// The analog clock: hour marks round the edge, black hour and minute hands
// and a second hand, drawn over whatever lies behind (no background).
#include "ui/controls/canvas.h"
#include "ui/controls/vr_clocks.h"
#include "ui/painters/paint_state.h"

// The dial's centre and radius, relative to the control.
struct TClockDial {
    TPoint Centre;
    int Radius = 0;
};
TClockDial AnalogClockDial(const TVrAnalogClock& Clock);
// The point at Fraction of the radius in the direction of Angle (degrees
// clockwise from twelve o'clock), relative to the control.
TPoint AnalogClockPoint(const TVrAnalogClock& Clock, double Angle, double Fraction);

void PaintAnalogClock(const TVrAnalogClock& Clock, TCanvas& Canvas, const TRect& Where,
                      const TPaintState& State);
