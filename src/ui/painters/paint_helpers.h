#pragma once
// Small drawing helpers shared by the painters. Colours may be system colours
// (clBtnFace ...); the canvas resolves them when it draws.
#include "ui/controls/canvas.h"
#include "ui/layout/measure.h"
#include "ui/painters/paint_state.h"

#include <string>
#include <vector>

// Colours of the program's flat look that the control models do not carry.
constexpr TColor FlatSelectedColor = 0xD9B391; // pressed buttons, selected rows, the active tab
constexpr TColor FlatHotFace = 0xF8F4EC;       // a flat button under the mouse

void SolidPen(TCanvas& Canvas, TColor Color, int Width = 1);
void SolidBrush(TCanvas& Canvas, TColor Color);
void ClearBrush(TCanvas& Canvas);
void FillSolid(TCanvas& Canvas, const TRect& Rect, TColor Color);
// A one-pixel frame just inside Rect.
void FrameRect(TCanvas& Canvas, const TRect& Rect, TColor Color);
// One-pixel edges: TopLeft along the top and left, BottomRight along the
// bottom and right (a raised look when TopLeft is the lighter one).
void Edge3D(TCanvas& Canvas, const TRect& Rect, TColor TopLeft, TColor BottomRight);
// The pixels from (X1, Y1) to (X2, Y2), both ends included.
void Line(TCanvas& Canvas, int X1, int Y1, int X2, int Y2);

// Splits a text into lines no wider than MaxWidth in the canvas's font:
// at line breaks, then at the last blank that fits, or between two
// characters where no blank does (Chinese text has none).
std::vector<std::string> WrapText(TCanvas& Canvas, const std::string& Text, int MaxWidth);

// A copy of a picture in greys, lighter, for disabled buttons.
TBitmap GrayedBitmap(const TBitmap& Bitmap);

// The face of a flat knob or thumb: pressed, under the mouse, or at rest.
TColor FlatKnobFace(bool Enabled, const TPaintState& State);
