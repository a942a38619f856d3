#pragma once
// The horizontal switch: a housing with a dark slot and a knob that stands at
// one of its stops (left, middle, right for three positions).
#include "ui/controls/canvas.h"
#include "ui/controls/vr_controls.h"
#include "ui/layout/control_layout.h"
#include "ui/painters/paint_state.h"

void PaintSwitch(const TVrSwitch& Switch, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
