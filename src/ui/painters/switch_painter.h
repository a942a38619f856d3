#pragma once
// The horizontal switch: a housing with a dark slot and a knob that stands at
// one of its stops (left, middle, right for three positions).
#include "ui/controls/canvas.h"
#include "ui/controls/vr_controls.h"
#include "ui/painters/paint_state.h"

// The knob's rectangle at a stop, relative to the control.
TRect SwitchKnobRect(const TVrSwitch& Switch, int Offset);
// The stop whose knob centre is nearest to X (relative to the control): where
// a click or a drag at X puts the knob.
int SwitchOffsetAt(const TVrSwitch& Switch, int X);

void PaintSwitch(const TVrSwitch& Switch, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
