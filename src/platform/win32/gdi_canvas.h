#pragma once
// The core's canvas over a Windows device context.
#include "ui/controls/canvas.h"

#include <windows.h>

// The system value of a colour (system colours resolved).
COLORREF ToColorRef(TColor Color);

// A font handle for a font description; fonts the system lacks are replaced
// by the nearest available ones. Handles are cached for the program's life.
// Smooth false asks for glyphs without blended edges.
HFONT FontHandle(const TFont& Font, bool Smooth = true);

// The painters draw in their own units, 96 to the inch; at another Dpi the
// canvas scales all of it (places, lines, fonts and pictures) by Dpi / 96, and
// measures text in the painters' units.
class TGdiCanvas : public TCanvas {
public:
    explicit TGdiCanvas(HDC DC, int Dpi = 96);
    ~TGdiCanvas() override;

    void FillRect(const TRect& Rect) override;
    void Rectangle(const TRect& Rect) override;
    void RoundRect(const TRect& Rect, int EllipseWidth, int EllipseHeight) override;
    void Ellipse(const TRect& Rect) override;
    void Polygon(const std::vector<TPoint>& Points) override;
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    void DrawTextInRect(const TRect& Rect, const std::string& Text, uint32_t Flags) override;
    TPoint TextExtent(const std::string& Text) override;
    void DrawBitmap(int X, int Y, const TBitmap& Bitmap) override;

private:
    // Selects pen, brush and font from the present state; restored by the
    // destructor of the returned guard.
    class TSelection;
    HDC FDC;
    int FSavedDC;
    bool FScaled;
};

// Paints into an off-screen bitmap and copies it to the window's DC at the
// end, so that painting never flickers.
class TBufferedPaint {
public:
    TBufferedPaint(HDC Target, const RECT& Area);
    ~TBufferedPaint();
    HDC DC() const { return FMemDC; }

private:
    HDC FTarget;
    RECT FArea;
    HDC FMemDC;
    HBITMAP FBitmap;
    HGDIOBJ FOldBitmap;
};
