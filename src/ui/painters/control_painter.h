#pragma once
// Paints any of the program's own controls: picks the painter by the model's
// type. The shell calls it from a control's paint message; the edit box, the
// combo boxes and the time picker are native windows and are not painted here.
//
// Painters draw with the model's colours, which may be system colours
// (clBtnFace, clWindowText ...): the canvas resolves those.
#include "ui/controls/canvas.h"
#include "ui/controls/control.h"
#include "ui/painters/paint_state.h"

// The control in its own coordinates (its top-left corner at 0, 0). False
// when the control is one the core does not paint.
bool PaintControl(TControl& Control, TCanvas& Canvas, const TPaintState& State);
// The same with the control drawn into Where on the canvas.
bool PaintControlAt(const TControl& Control, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
