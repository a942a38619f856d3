#include "ui/painters/paint_helpers.h"

#include "ui/controls/flat_controls.h"

#include <algorithm>

TRect OffsetRect(const TRect& Rect, int Dx, int Dy) {
    return {Rect.Left + Dx, Rect.Top + Dy, Rect.Right + Dx, Rect.Bottom + Dy};
}

TRect InflateRect(const TRect& Rect, int Dx, int Dy) {
    return {Rect.Left - Dx, Rect.Top - Dy, Rect.Right + Dx, Rect.Bottom + Dy};
}

bool PointInRect(const TRect& Rect, int X, int Y) {
    return X >= Rect.Left && X < Rect.Right && Y >= Rect.Top && Y < Rect.Bottom;
}

TRect CenteredRect(const TRect& Outer, int Width, int Height) {
    const int Left = Outer.Left + (Outer.Width() - Width) / 2;
    const int Top = Outer.Top + (Outer.Height() - Height) / 2;
    return Bounds(Left, Top, Width, Height);
}

const TFont& EffectiveFont(const TControl& Control) {
    const TControl* Owner = &Control;
    while (Owner->ParentFont && Owner->Parent())
        Owner = Owner->Parent();
    return Owner->Font;
}

void SolidPen(TCanvas& Canvas, TColor Color, int Width) {
    Canvas.Pen = {Color, Width, TPenStyle::Solid};
}

void SolidBrush(TCanvas& Canvas, TColor Color) {
    Canvas.Brush = {Color, TBrushStyle::Solid};
}

void ClearBrush(TCanvas& Canvas) {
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
    Canvas.MoveTo(Rect.Left, Rect.Bottom - 1);
    Canvas.LineTo(Rect.Left, Rect.Top);
    Canvas.LineTo(Rect.Right, Rect.Top);
    SolidPen(Canvas, BottomRight);
    Canvas.MoveTo(Rect.Right - 1, Rect.Top + 1);
    Canvas.LineTo(Rect.Right - 1, Rect.Bottom - 1);
    Canvas.LineTo(Rect.Left - 1, Rect.Bottom - 1);
}

void Line(TCanvas& Canvas, int X1, int Y1, int X2, int Y2) {
    // LineTo leaves out its end point: step one pixel further.
    const int Dx = (X2 > X1) - (X2 < X1);
    const int Dy = (Y2 > Y1) - (Y2 < Y1);
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2 + Dx, Y2 + Dy);
}

std::vector<std::string> SplitCodePoints(const std::string& Text) {
    std::vector<std::string> Result;
    for (std::size_t I = 0; I < Text.size();) {
        const auto Lead = static_cast<unsigned char>(Text[I]);
        std::size_t Length = 1;
        if (Lead >= 0xF0)
            Length = 4;
        else if (Lead >= 0xE0)
            Length = 3;
        else if (Lead >= 0xC0)
            Length = 2;
        Length = std::min(Length, Text.size() - I);
        Result.push_back(Text.substr(I, Length));
        I += Length;
    }
    return Result;
}

std::string StripAccelerators(const std::string& Text) {
    std::string Result;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] != '&') {
            Result += Text[I];
        } else if (I + 1 < Text.size() && Text[I + 1] == '&') {
            Result += '&';
            ++I;
        }
    }
    return Result;
}

char AccessKey(const std::string& Caption) {
    for (std::size_t I = 0; I + 1 < Caption.size(); ++I) {
        if (Caption[I] != '&') continue;
        const char Next = Caption[I + 1];
        if (Next == '&') {
            ++I;
            continue;
        }
        if (static_cast<unsigned char>(Next) >= 0x80) return 0;
        return (Next >= 'a' && Next <= 'z') ? static_cast<char>(Next - 'a' + 'A') : Next;
    }
    return 0;
}

int EstimateTextWidth(const TFont& Font, const std::string& Text) {
    const int Full = Font.Height < 0 ? -Font.Height : Font.Height;
    int Width = 0;
    for (const std::string& Char : SplitCodePoints(Text))
        Width += static_cast<unsigned char>(Char[0]) < 0x80 ? Full / 2 : Full;
    return Width;
}

std::vector<std::string> WrapText(TCanvas& Canvas, const std::string& Text, int MaxWidth) {
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    while (true) {
        const std::size_t End = Text.find('\n', Start);
        const std::string Paragraph =
            Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
        std::vector<std::string> Chars = SplitCodePoints(Paragraph);
        std::size_t First = 0;
        while (First < Chars.size()) {
            std::string Current;
            std::size_t Last = First; // one past the last character taken
            std::size_t BreakAfterBlank = 0;
            while (Last < Chars.size()) {
                const std::string Wider = Current + Chars[Last];
                if (!Current.empty() && Canvas.TextExtent(Wider).X > MaxWidth) break;
                Current = Wider;
                if (Chars[Last] == " ") BreakAfterBlank = Last + 1;
                ++Last;
            }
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
        const uint32_t Luma = (Red * 299 + Green * 587 + Blue * 114) / 1000;
        const uint32_t Light = 96 + Luma * 5 / 8; // towards the light greys of a disabled face
        Pixel = (Alpha << 24) | (Light << 16) | (Light << 8) | Light;
    }
    return Result;
}

TColor FlatKnobFace(bool Enabled, const TPaintState& State) {
    if (!Enabled) return clBtnFace;
    if (State.Pressed) return FlatSelectedColor;
    if (State.Hot) return FlatHotFace;
    return FlatButtonFace;
}
