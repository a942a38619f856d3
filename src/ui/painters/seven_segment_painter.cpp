/*
 * Draws digits as seven filled rectangles, and builds a number display and an hours and minutes
 * clock from them. For either display a layout function gives the cells relative to the control,
 * the paint function moves them to the canvas, and PaintSevenSegmentDigit fills the segments of
 * one cell. The mask bits and the rectangle array share one order, a to g, which is what links a
 * digit to its picture. Unlit segments are painted too, in the dark colour.
 */
#include "ui/painters/seven_segment_painter.h"

#include "ui/painters/paint_helpers.h"

#include <algorithm>
#include <string>

namespace {

int Thickness(const TRect& Cell) {
    // Half the height is compared with the width because a digit is two squares tall. A cell of 12
    // by 24 gives (12 + 2) / 6 = 2; tiny cells still get one pixel.
    return std::max(1, (std::min(Cell.Width(), Cell.Height() / 2) + 2) / 6);
}

} // namespace

uint8_t SevenSegmentMask(int Digit) {
    static const uint8_t Masks[10] = {
        SegA | SegB | SegC | SegD | SegE | SegF,        // 0
        SegB | SegC,                                    // 1
        SegA | SegB | SegD | SegE | SegG,               // 2
        SegA | SegB | SegC | SegD | SegG,               // 3
        SegB | SegC | SegF | SegG,                      // 4
        SegA | SegC | SegD | SegF | SegG,               // 5
        SegA | SegC | SegD | SegE | SegF | SegG,        // 6
        SegA | SegB | SegC,                             // 7
        SegA | SegB | SegC | SegD | SegE | SegF | SegG, // 8
        SegA | SegB | SegC | SegD | SegF | SegG,        // 9
    };
    // The range check guards the table, and lets -1 serve as a blank with no bits set.
    return Digit >= 0 && Digit <= 9 ? Masks[Digit] : 0;
}

std::array<TRect, 7> SevenSegmentRects(const TRect& Cell) {
    const int T = Thickness(Cell);
    const int L = Cell.Left, R = Cell.Right, Top = Cell.Top, B = Cell.Bottom;
    // The top of the middle bar. In a cell of 12 by 24 at the origin with T = 2 it is 11, so the
    // bar covers rows 11 and 12 and the upright segments end at 11 or start at 13.
    const int Mid = Top + (Cell.Height() - T) / 2;
    // The segments leave the corners open, which keeps them apart.
    return {{
        {L + T, Top, R - T, Top + T}, // a
        {R - T, Top + T, R, Mid},     // b
        {R - T, Mid + T, R, B - T},   // c
        {L + T, B - T, R - T, B},     // d
        {L, Mid + T, L + T, B - T},   // e
        {L, Top + T, L + T, Mid},     // f
        {L + T, Mid, R - T, Mid + T}, // g
    }};
}

void PaintSevenSegmentDigit(TCanvas& Canvas, const TRect& Cell, int Digit, TColor Lit, TColor Dark) {
    const uint8_t Mask = SevenSegmentMask(Digit);
    const std::array<TRect, 7> Segments = SevenSegmentRects(Cell);
    for (std::size_t I = 0; I < Segments.size(); ++I)
        FillSolid(Canvas, Segments[I], (Mask >> I) & 1 ? Lit : Dark);
}

std::vector<TRect> NumDigitCells(const TVrNum& Num) {
    const int Count = std::max(1, Num.Digits);
    const int Spacing = std::max(0, Num.Spacing);
    int Width = Num.DigitWidth, Height = Num.DigitHeight;
    // If either size is missing, both are computed, so a width set without a height is not used.
    if (Width <= 0 || Height <= 0) {
        // Fit the digits to the control, keeping a small black margin.
        const int Margin = Num.Height() > 12 ? 2 : 0;
        Height = Num.Height() - 2 * Margin;
        // The gaps lie between digits, one fewer than the digits. A control of 100 by 30 with 3
        // digits and spacing 4 gives (100 - 4 - 8) / 3 = 29, and the 5 pixels left over are split
        // by the centring below.
        Width = (Num.Width() - 2 * Margin - (Count - 1) * Spacing) / Count;
    }
    const int Total = Count * Width + (Count - 1) * Spacing;
    const int Left = (Num.Width() - Total) / 2, Top = (Num.Height() - Height) / 2;
    std::vector<TRect> Cells;
    for (int I = 0; I < Count; ++I)
        Cells.push_back(Bounds(Left + I * (Width + Spacing), Top, Width, Height));
    return Cells;
}

std::vector<int> NumDigits(const TVrNum& Num) {
    const int Count = std::max(1, Num.Digits);
    // A negative value is shown as 0, as there is no minus sign.
    std::string Text = std::to_string(std::max(0, Num.Value()));
    if (static_cast<int>(Text.size()) > Count)
        Text = Text.substr(Text.size() - static_cast<std::size_t>(Count));
    std::vector<int> Digits(static_cast<std::size_t>(Count), Num.LeadingZero ? 0 : -1);
    // Aligns the number to the right. With three places, 7 fills only the last one and leaves the
    // others at 0 or blank, while 1234 has already been cut to its lowest digits, 234.
    const std::size_t First = Digits.size() - Text.size();
    for (std::size_t I = 0; I < Text.size(); ++I)
        Digits[First + I] = Text[I] - '0';
    return Digits;
}

void PaintNum(const TVrNum& Num, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    FillSolid(Canvas, Where, clBlack);
    const std::vector<TRect> Cells = NumDigitCells(Num);
    const std::vector<int> Digits = NumDigits(Num);
    // Digits is indexed by the cell's number, which relies on NumDigitCells and NumDigits deriving
    // the same count from Num.Digits.
    for (std::size_t I = 0; I < Cells.size(); ++I)
        PaintSevenSegmentDigit(Canvas, OffsetRect(Cells[I], Where.Left, Where.Top), Digits[I], Num.LitColor,
                               Num.DarkColor);
}

TClockLayout ClockSysLayout(const TVrClockSys& Clock) {
    const int Width = std::max(3, Clock.DigitWidth), Height = std::max(5, Clock.DigitHeight);
    const int Spacing = std::max(0, Clock.Spacing);
    const int ColonWidth = std::max(2, Width / 2);
    // Four digits and a colon make five items with four gaps. Digits 12 wide with spacing 2 give
    // 48 + 8 + 6 = 62.
    const int Total = 4 * Width + 4 * Spacing + ColonWidth;
    int X = (Clock.Width() - Total) / 2;
    const int Top = (Clock.Height() - Height) / 2;
    TClockLayout Layout;
    for (int I = 0; I < 4; ++I) {
        // The colon goes in before the third digit, and moves X on so that the minutes start after
        // it.
        if (I == 2) {
            Layout.Colon = Bounds(X, Top, ColonWidth, Height);
            X += ColonWidth + Spacing;
        }
        Layout.Digits[static_cast<std::size_t>(I)] = Bounds(X, Top, Width, Height);
        X += Width + Spacing;
    }
    return Layout;
}

void PaintClockSys(const TVrClockSys& Clock, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    FillSolid(Canvas, Where, clBlack);
    const TClockLayout Layout = ClockSysLayout(Clock);
    // The remainders keep an hour of 24 or a minute of 60 from giving a tens digit out of place;
    // both show as 0.
    const int Hour = Clock.Time().Hour % 24, Minute = Clock.Time().Minute % 60;
    const int Digits[4] = {Hour / 10, Hour % 10, Minute / 10, Minute % 10};
    for (std::size_t I = 0; I < 4; ++I)
        PaintSevenSegmentDigit(Canvas, OffsetRect(Layout.Digits[I], Where.Left, Where.Top), Digits[I],
                               Clock.LitColor, Clock.DarkColor);
    // The colon: two dots as thick as the segments, at a third and two thirds.
    const TRect Colon = OffsetRect(Layout.Colon, Where.Left, Where.Top);
    const int T = Thickness(Layout.Digits[0]);
    // Y is the middle of a dot. In a colon 24 tall with T = 2 the dots start at rows 7 and 15.
    // They use the lit colour whatever the time.
    for (int Y : {Colon.Top + Colon.Height() / 3, Colon.Top + 2 * Colon.Height() / 3})
        FillSolid(Canvas, Bounds(Colon.Left + (Colon.Width() - T) / 2, Y - T / 2, T, T), Clock.LitColor);
}
