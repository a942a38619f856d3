#pragma once
// Seven-segment digits, lit segments over dark ones on black: the number
// displays and the digital clock (hours and minutes with a colon).
#include "ui/controls/canvas.h"
#include "ui/controls/vr_clocks.h"
#include "ui/controls/vr_controls.h"
#include "ui/painters/paint_state.h"

#include <array>
#include <cstdint>
#include <vector>

// Segment bits: a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle.
enum : uint8_t { SegA = 1, SegB = 2, SegC = 4, SegD = 8, SegE = 16, SegF = 32, SegG = 64 };

// The lit segments of a digit 0 to 9; no segment for anything else (a blank).
uint8_t SevenSegmentMask(int Digit);
// The seven segments of a digit cell, in the bit order above (a first).
std::array<TRect, 7> SevenSegmentRects(const TRect& Cell);
// One digit (-1 for a blank: every segment dark).
void PaintSevenSegmentDigit(TCanvas& Canvas, const TRect& Cell, int Digit, TColor Lit, TColor Dark);

// The digit cells of a number display, left to right, relative to the control.
std::vector<TRect> NumDigitCells(const TVrNum& Num);
// What each cell shows: a digit, or -1 for a blank leading place.
std::vector<int> NumDigits(const TVrNum& Num);
void PaintNum(const TVrNum& Num, TCanvas& Canvas, const TRect& Where, const TPaintState& State);

// The four digit cells (hours, minutes) and the colon's cell of the digital
// clock, relative to the control.
struct TClockLayout {
    std::array<TRect, 4> Digits;
    TRect Colon;
};
TClockLayout ClockSysLayout(const TVrClockSys& Clock);
void PaintClockSys(const TVrClockSys& Clock, TCanvas& Canvas, const TRect& Where, const TPaintState& State);
