#pragma once
// The flat hint window: white with a black border, a field of the flat border
// colour down its left side with a black arrow, and the hint's text in
// "宋体" -12, wrapped so that the window is at most 200 pixels wide.
#include "ui/controls/canvas.h"

#include <string>

constexpr int HintMaxWidth = 200;
constexpr TColor HintFieldColor = 0xE1AD40;

TFont HintFont();
// The window's size for a text; sets the canvas's font to the hint font.
TPoint MeasureHint(TCanvas& Canvas, const std::string& Text);
// Paints the window for a text into Where (of the size MeasureHint gave).
void PaintHint(TCanvas& Canvas, const TRect& Where, const std::string& Text);
