#pragma once
// Frames, labels, shapes, panels and pictures.
#include "ui/controls/canvas.h"
#include "ui/controls/static_controls.h"
#include "ui/painters/paint_state.h"

void PaintBevel(const TBevel& Bevel, TCanvas& Canvas, const TRect& Where, const TPaintState& State);

// Whether a label is the heading of a frame: a one-line label that lies
// across the top edge of a frame made before it. A heading paints its background so that it interrupts
// the frame's line.
bool IsFrameHeading(const TLabel& Label);
void PaintLabel(const TLabel& Label, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
// The label's text in its font, placed as the label places it, in Color,
// moved by (Dx, Dy). Used for the text and for the shadow of a shadowed label.
void DrawLabelText(const TLabel& Label, TCanvas& Canvas, const TRect& Where, TColor Color, int Dx, int Dy);
void PaintRxLabel(const TRxLabel& Label, TCanvas& Canvas, const TRect& Where, const TPaintState& State);

// The corner ellipse of a rounded shape: a quarter of its smaller side.
int ShapeCornerSize(const TRect& Rect);
void PaintShape(const TShape& Shape, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
void PaintPanel(const TPanel& Panel, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
void PaintImage(const TImage& Image, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
