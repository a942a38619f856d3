#pragma once
// The flat check-list box: rows with a check box each on a light face, the
// selected row highlighted, and a flat vertical scroll bar when the rows do
// not all fit.
#include "ui/controls/canvas.h"
#include "ui/controls/flat_controls.h"
#include "ui/layout/control_layout.h"
#include "ui/painters/paint_state.h"

// State.HotIndex is the row under the mouse.
void PaintCheckList(const TFlatCheckListBox& List, TCanvas& Canvas, const TRect& Where,
                    const TPaintState& State);
