#pragma once
// The flat check box, radio button and push button.
#include "ui/controls/canvas.h"
#include "ui/controls/flat_controls.h"
#include "ui/layout/control_layout.h"
#include "ui/painters/paint_state.h"

// Size of the box of a check box and of the circle of a radio button.

// The box or circle, relative to the control: at the left edge, centred
// vertically.
TRect FlatMarkRect(const TControl& Control);
// The box of a check box with its tick when Checked, at Box.
void PaintFlatCheckMark(TCanvas& Canvas, const TRect& Box, bool Checked, bool Enabled, TColor Border,
                        const TPaintState& State);

void PaintFlatCheckBox(const TFlatCheckBox& Box, TCanvas& Canvas, const TRect& Where,
                       const TPaintState& State);
void PaintFlatRadioButton(const TFlatRadioButton& Button, TCanvas& Canvas, const TRect& Where,
                          const TPaintState& State);
void PaintFlatSpeedButton(const TFlatSpeedButton& Button, TCanvas& Canvas, const TRect& Where,
                          const TPaintState& State);
