#pragma once
// A canvas that draws nothing and records every call, with the pen, brush and
// font of the moment, so that tests can check what a painter drew and how.
// Text is measured with fixed metrics: Latin characters half as wide as the
// font's height, others (Chinese) square.
#include "ui/controls/canvas.h"

#include <string>
#include <vector>

enum class TCanvasOp {
    FillRect,
    Rectangle,
    RoundRect,
    Ellipse,
    Polygon,
    MoveTo,
    LineTo,
    DrawText,
    DrawBitmap
};

struct TCanvasCall {
    TCanvasOp Op;
    TRect Rect;           // FillRect, Rectangle, RoundRect, Ellipse, DrawText
    int EllipseWidth = 0; // RoundRect
    int EllipseHeight = 0;
    std::vector<TPoint> Points; // Polygon
    TPoint From;                // LineTo: the current point it starts at
    TPoint To;                  // MoveTo, LineTo: the point; DrawBitmap: the top-left corner
    std::string Text;           // DrawText
    uint32_t Flags = 0;         // DrawText
    TBitmap Bitmap;             // DrawBitmap: a copy of the picture
    TPen Pen;
    TBrush Brush;
    TFont Font;
    bool TransparentText = true;
    bool SmoothText = true;

    // A line of text for failure messages.
    std::string Describe() const;
};

// Width and height of one line of text in the fixed metrics.
TPoint FixedTextExtent(const TFont& Font, const std::string& Text);

class TRecordingCanvas : public TCanvas {
public:
    std::vector<TCanvasCall> Calls;

    // The calls of one kind, in order.
    std::vector<TCanvasCall> Of(TCanvasOp Op) const;
    // The text calls whose text equals Text.
    std::vector<TCanvasCall> Texts(const std::string& Text) const;
    // Every call, one per line.
    std::string Dump() const;
    void Clear() { Calls.clear(); }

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
    TCanvasCall& Record(TCanvasOp Op);
    TPoint FCurrent;
};
