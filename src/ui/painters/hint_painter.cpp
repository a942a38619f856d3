/*
 * Measures and paints the hint window, with both halves sharing one font, one wrapping width and
 * one set of margins. A caller first asks MeasureHint for a size, then has PaintHint draw into a
 * rectangle of that size. Both run WrapText again on the same text, so the line breaks agree only
 * while font and width stay the same in both.
 */
#include "ui/painters/hint_painter.h"

#include "ui/painters/paint_helpers.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int FieldWidth = 16;
constexpr int TextLeft = 1 + FieldWidth + 4;
constexpr int PadRight = 5;
constexpr int PadTop = 3;
constexpr int PadBottom = 3;
// The room left for text: 200 - 21 - 5 - 1 = 173 pixels, the last one being the right border.
constexpr int MaxTextWidth = HintMaxWidth - TextLeft - PadRight - 1;

// Measures in the canvas's current font, so the hint font must be set before this is called.
int LineHeight(TCanvas& Canvas) {
    return Canvas.TextExtent("国").Y + 2;
}

} // namespace

TFont HintFont() {
    TFont Font;
    Font.Name = "宋体";
    Font.Height = -12;
    Font.Color = clBlack;
    Font.Charset = gb2312Charset;
    return Font;
}

TPoint MeasureHint(TCanvas& Canvas, const std::string& Text) {
    Canvas.Font = HintFont();
    const std::vector<std::string> Lines = WrapText(Canvas, Text, MaxTextWidth);
    int Widest = 0;
    for (const std::string& Line : Lines)
        Widest = std::max(Widest, Canvas.TextExtent(Line).X);
    const int Count = static_cast<int>(Lines.size());
    return {std::min(HintMaxWidth, TextLeft + Widest + PadRight + 1),
            std::max(FieldWidth + 2, 1 + PadTop + Count * LineHeight(Canvas) + PadBottom + 1)};
}

void PaintHint(TCanvas& Canvas, const TRect& Where, const std::string& Text) {
    SolidPen(Canvas, clBlack);
    SolidBrush(Canvas, clWhite);
    Canvas.Rectangle(Where);
    FillSolid(Canvas, {Where.Left + 1, Where.Top + 1, Where.Left + 1 + FieldWidth, Where.Bottom - 1},
              HintFieldColor);
    // The arrow points at the text, level with its first line.
    const int Ax = Where.Left + 1 + FieldWidth / 2 - 2, Ay = Where.Top + 1 + PadTop + 6;
    SolidPen(Canvas, clBlack);
    SolidBrush(Canvas, clBlack);
    Canvas.Polygon({{Ax, Ay - 4}, {Ax + 4, Ay}, {Ax, Ay + 4}});

    Canvas.Font = HintFont();
    Canvas.TransparentText = true;
    const int Height = LineHeight(Canvas);
    int Y = Where.Top + 1 + PadTop;
    for (const std::string& Line : WrapText(Canvas, Text, MaxTextWidth)) {
        Canvas.DrawTextInRect({Where.Left + TextLeft, Y + 1, Where.Right - PadRight, Y + Height}, Line,
                              dtLeft | dtSingleLine | dtNoPrefix);
        Y += Height;
    }
}
