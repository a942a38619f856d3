/*
 * Small helpers without state for rectangles, caption text and fonts. Text width is estimated by
 * splitting the text into code points and adding a fixed width for each, so the result depends
 * only on the font height and the characters.
 */
#include "ui/layout/measure.h"

#include <algorithm>

TRect OffsetRect(const TRect& Rect, int Dx, int Dy) {
    return {Rect.Left + Dx, Rect.Top + Dy, Rect.Right + Dx, Rect.Bottom + Dy};
}

TRect InflateRect(const TRect& Rect, int Dx, int Dy) {
    return {Rect.Left - Dx, Rect.Top - Dy, Rect.Right + Dx, Rect.Bottom + Dy};
}

// Left and top belong to the rectangle, right and bottom do not, so adjoining rectangles never
// share a point.
bool PointInRect(const TRect& Rect, int X, int Y) {
    return X >= Rect.Left && X < Rect.Right && Y >= Rect.Top && Y < Rect.Bottom;
}

TRect CenteredRect(const TRect& Outer, int Width, int Height) {
    const int Left = Outer.Left + (Outer.Width() - Width) / 2;
    const int Top = Outer.Top + (Outer.Height() - Height) / 2;
    return Bounds(Left, Top, Width, Height);
}

// Climbs while the control takes its parent's font and has a parent; the reference points into the
// control where the climb ends.
const TFont& EffectiveFont(const TControl& Control) {
    const TControl* Owner = &Control;
    while (Owner->ParentFont && Owner->Parent())
        Owner = Owner->Parent();
    return Owner->Font;
}

std::vector<std::string> SplitCodePoints(const std::string& Text) {
    std::vector<std::string> Result;
    for (std::size_t I = 0; I < Text.size();) {
        const auto Lead = static_cast<unsigned char>(Text[I]);
        std::size_t Length = 1;
        // The lead byte alone decides the length; a stray continuation byte counts as a character
        // of its own.
        if (Lead >= 0xF0)
            Length = 4;
        else if (Lead >= 0xE0)
            Length = 3;
        else if (Lead >= 0xC0)
            Length = 2;
        // Keeps a sequence cut off at the end of the text within bounds.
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
            // Skips both characters of "&&", so "A&&B&c" yields C.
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
