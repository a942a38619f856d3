/*
 * Sets pens and brushes, draws simple fills, edges and lines, wraps text, greys pictures and
 * chooses knob colours for the painters. The drawing helpers leave their pen or brush selected on
 * the canvas, so a painter must set its own again before it draws a shape after calling one.
 * WrapText measures with the font the canvas holds at the time and does not set one.
 */
#include "ui/painters/paint_helpers.h"

#include "ui/controls/flat_controls.h"

#include <algorithm>

void SolidPen(TCanvas& Canvas, TColor Color, int Width) {
    Canvas.Pen = {Color, Width, TPenStyle::Solid};
}

void SolidBrush(TCanvas& Canvas, TColor Color) {
    Canvas.Brush = {Color, TBrushStyle::Solid};
}

void ClearBrush(TCanvas& Canvas) {
    // Changes the style alone; the brush's colour stays as it was. Later outlines stay unfilled
    // until a solid brush is set again.
    Canvas.Brush.Style = TBrushStyle::Clear;
}

void FillSolid(TCanvas& Canvas, const TRect& Rect, TColor Color) {
    SolidBrush(Canvas, Color);
    Canvas.FillRect(Rect);
}

void FrameRect(TCanvas& Canvas, const TRect& Rect, TColor Color) {
    SolidPen(Canvas, Color);
    ClearBrush(Canvas);
    Canvas.Rectangle(Rect);
}

void Edge3D(TCanvas& Canvas, const TRect& Rect, TColor TopLeft, TColor BottomRight) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    SolidPen(Canvas, TopLeft);
    // LineTo leaves out its end point. This path therefore covers the left column and the top row
    // up to Right - 1, including the top right corner.
    Canvas.MoveTo(Rect.Left, Rect.Bottom - 1);
    Canvas.LineTo(Rect.Left, Rect.Top);
    Canvas.LineTo(Rect.Right, Rect.Top);
    SolidPen(Canvas, BottomRight);
    // Starts one row lower to leave the top right corner to the other colour. Running to Left - 1
    // includes the bottom left pixel, which BottomRight takes over.
    Canvas.MoveTo(Rect.Right - 1, Rect.Top + 1);
    Canvas.LineTo(Rect.Right - 1, Rect.Bottom - 1);
    Canvas.LineTo(Rect.Left - 1, Rect.Bottom - 1);
}

void Line(TCanvas& Canvas, int X1, int Y1, int X2, int Y2) {
    // LineTo leaves out its end point: step one pixel further.
    const int Dx = (X2 > X1) - (X2 < X1);
    const int Dy = (Y2 > Y1) - (Y2 < Y1);
    Canvas.MoveTo(X1, Y1);
    // A line from (3, 5) to (3, 8) is drawn towards (3, 9), so row 8 is covered too.
    Canvas.LineTo(X2 + Dx, Y2 + Dy);
}

std::vector<std::string> WrapText(TCanvas& Canvas, const std::string& Text, int MaxWidth) {
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    while (true) {
        const std::size_t End = Text.find('\n', Start);
        const std::string Paragraph =
            Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
        // Working on whole characters rather than bytes keeps a break from splitting a multi-byte
        // one.
        std::vector<std::string> Chars = SplitCodePoints(Paragraph);
        std::size_t First = 0;
        while (First < Chars.size()) {
            std::string Current;
            std::size_t Last = First; // one past the last character taken
            std::size_t BreakAfterBlank = 0;
            while (Last < Chars.size()) {
                const std::string Wider = Current + Chars[Last];
                // The first character of a line is taken even when it alone is wider than
                // MaxWidth; otherwise First would not advance and the loop would not end.
                if (!Current.empty() && Canvas.TextExtent(Wider).X > MaxWidth) break;
                Current = Wider;
                if (Chars[Last] == " ") BreakAfterBlank = Last + 1;
                ++Last;
            }
            // If "ab c" of "ab cd" fits, Last is 4 and BreakAfterBlank is 3: the line goes back to
            // "ab " and the next one starts at "c". When the rest of the paragraph fits, no break
            // is needed and the blanks are ignored.
            if (Last < Chars.size() && BreakAfterBlank > First) Last = BreakAfterBlank;
            std::string LineText;
            for (std::size_t I = First; I < Last; ++I)
                LineText += Chars[I];
            // A blank where the line was broken is not shown at its end.
            while (Last < Chars.size() && !LineText.empty() && LineText.back() == ' ')
                LineText.pop_back();
            Lines.push_back(LineText);
            First = Last;
            // Nor at the start of the next one.
            while (First < Chars.size() && Chars[First] == " ")
                ++First;
        }
        // An empty paragraph still takes up a line, so blank lines survive and the result has at
        // least one line.
        if (Chars.empty()) Lines.emplace_back();
        if (End == std::string::npos) break;
        Start = End + 1;
    }
    return Lines;
}

TBitmap GrayedBitmap(const TBitmap& Bitmap) {
    TBitmap Result = Bitmap;
    for (uint32_t& Pixel : Result.Pixels) {
        const uint32_t Alpha = Pixel >> 24;
        const uint32_t Red = (Pixel >> 16) & 0xFF, Green = (Pixel >> 8) & 0xFF, Blue = Pixel & 0xFF;
        // The weights add up to 1000, so the brightness stays within 0 to 255.
        const uint32_t Luma = (Red * 299 + Green * 587 + Blue * 114) / 1000;
        // Black becomes 96 and white 96 + 159 = 255, so the result still fits in one byte.
        const uint32_t Light = 96 + Luma * 5 / 8; // towards the light greys of a disabled face
        Pixel = (Alpha << 24) | (Light << 16) | (Light << 8) | Light;
    }
    return Result;
}

TColor FlatKnobFace(bool Enabled, const TPaintState& State) {
    // The order sets the priority: disabled hides both mouse states, and pressed wins over hot,
    // since both can be set at once.
    if (!Enabled) return clBtnFace;
    if (State.Pressed) return FlatSelectedColor;
    if (State.Hot) return FlatHotFace;
    return FlatButtonFace;
}
