#pragma once
// The core's canvas over a QPainter, and the conversions the Linux shell
// needs between the core's colours, fonts and pictures and Qt's.
#include "ui/controls/canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

// The colour as Qt sees it; system colours take the values of a standard
// Windows desktop, so the program's own controls look the same everywhere.
QColor ToQColor(TColor Color);

// Tells Qt which installed faces stand in for the faces the program names
// (宋体, Tahoma, System ...): a CJK face for the Chinese ones, so that Chinese
// text renders whatever fonts the machine has. Call once after the
// application object exists.
void InstallFontSubstitutes();

// The Qt font for a font description. Aliased fonts are drawn without
// antialiasing (for windows whose key colour must not bleed into the text).
QFont ToQFont(const TFont& Font, bool Aliased = false);

// A picture of the core as a Qt image (straight alpha).
QImage ToQImage(const TBitmap& Bitmap);

// Texts: the core's UTF-8 and Qt's strings.
inline QString ToQString(const std::string& Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}
inline std::string FromQString(const QString& Text) {
    return Text.toUtf8().toStdString();
}

class TQtCanvas : public TCanvas {
public:
    // Draws with Painter, whose state is restored when the canvas goes. An
    // aliased canvas draws text without antialiasing and pictures with their
    // alpha cut at one half, so that no pixel is a blend with what was below.
    explicit TQtCanvas(QPainter& Painter, bool Aliased = false);
    ~TQtCanvas() override;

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
    // Puts the canvas's pen and brush into the painter.
    void UsePen();
    void UseBrush();
    QPainter& FPainter;
    // Text without smoothing: on an aliased surface, or where the painter
    // turned smoothing off.
    bool TextAliased() const { return FAliased || !SmoothText; }
    bool FAliased;
    TPoint FPosition;
};
