#pragma once
// A canvas that draws into a picture in memory with simple software drawing,
// to look at what the painters make (tests/tools/paint_preview). Shapes and
// lines are drawn pixel by pixel; text is drawn as one box per character in
// the fixed metrics of the recording canvas. System colours are given the
// values of a usual Windows 7 desktop.
#include "ui/controls/canvas.h"

#include <string>

class TBitmapCanvas : public TCanvas {
public:
    TBitmapCanvas(int Width, int Height, TColor Background);

    TBitmap Image;
    // Drawing stays inside this rectangle (the whole picture at first).
    TRect ClipRect;

    // The colour as 0xFFRRGGBB, system colours resolved.
    static uint32_t Resolve(TColor Color);
    // Writes the picture as a binary PPM file; false when it cannot.
    bool WritePpm(const std::string& FileName) const;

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
    void Plot(int X, int Y, uint32_t Argb, const TRect& Clip);
    void PenPixel(int X, int Y, int Step);
    // Fills the inside of a shape with the brush and draws its edge with the pen.
    template <class TInside> void Shape(const TRect& Box, TInside Inside);
    void DrawTextLine(int X, int Y, const std::string& Text, bool Prefix, const TRect& Clip);
    TPoint FCurrent;
};
