#pragma once
// Abstract drawing surface. All painting of the program's own controls, the
// notification bar and the menu painter is done on it; a shell implements it
// over the system's drawing functions and the tests record what is drawn.
// Coordinates are pixels; rectangles exclude their right and bottom edges.
#include "base/bitmap.h"
#include "ui/controls/static_controls.h"

#include <string>
#include <vector>

// Text flags, with the values the system's text drawing gives them.
constexpr uint32_t dtLeft = 0x0000;
constexpr uint32_t dtCenter = 0x0001;
constexpr uint32_t dtRight = 0x0002;
constexpr uint32_t dtVCenter = 0x0004;
constexpr uint32_t dtWordBreak = 0x0010;
constexpr uint32_t dtSingleLine = 0x0020;
constexpr uint32_t dtNoClip = 0x0100;
constexpr uint32_t dtNoPrefix = 0x0800;
constexpr uint32_t dtEndEllipsis = 0x8000;
constexpr uint32_t dtRtlReading = 0x20000;

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // Drawing state, read by the operations below.
    TPen Pen;
    TBrush Brush;
    TFont Font;
    // Text is drawn without filling its background when true.
    bool TransparentText = true;
    // Text edges are blended with what lies below when true (the system's
    // font smoothing). False draws every pixel of a glyph in the font colour
    // or leaves it alone, as text on a colour-keyed surface needs: a blend
    // with the key colour would show as a fringe.
    bool SmoothText = true;

    // Fills the rectangle with the brush colour (whatever the brush style).
    virtual void FillRect(const TRect& Rect) = 0;
    // Outline with the pen, inside filled with the brush unless it is clear.
    virtual void Rectangle(const TRect& Rect) = 0;
    // Same with rounded corners of the given ellipse size.
    virtual void RoundRect(const TRect& Rect, int EllipseWidth, int EllipseHeight) = 0;
    virtual void Ellipse(const TRect& Rect) = 0;
    virtual void Polygon(const std::vector<TPoint>& Points) = 0;
    // A pen line from the current point to (X, Y); the end point itself is not
    // painted. The end becomes the current point.
    virtual void MoveTo(int X, int Y) = 0;
    virtual void LineTo(int X, int Y) = 0;
    // Text in a rectangle with dt* flags; "&" marks the next letter as the
    // access key (underlined) unless dtNoPrefix is given.
    virtual void DrawTextInRect(const TRect& Rect, const std::string& Text, uint32_t Flags) = 0;
    // Width and height of one line of text in the current font.
    virtual TPoint TextExtent(const std::string& Text) = 0;
    // A picture with its top-left corner at (X, Y), blended by its alpha.
    virtual void DrawBitmap(int X, int Y, const TBitmap& Bitmap) = 0;
};
