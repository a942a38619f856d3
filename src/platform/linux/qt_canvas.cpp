#include "platform/linux/qt_canvas.h"

#include "base/system_colors.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace {

// The faces that stand in for the ones the program names. Chinese text in a
// Latin face falls back glyph by glyph along the same list.
const QStringList ChineseFaces = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Droid Sans Fallback"};
const QStringList LatinFaces = {"DejaVu Sans", "Liberation Sans", "Noto Sans"};

} // namespace

// System colours are looked up first, as their values are not plain RGB. clNone and clDefault have
// no colour of their own here and come out black.
QColor ToQColor(TColor Color) {
    if (IsSystemColor(Color)) return QColor(QRgb(StandardSystemColorRgb(Color)));
    if (Color == clNone || Color == clDefault) return QColor(Qt::black);
    return QColor(RedOf(Color), GreenOf(Color), BlueOf(Color));
}

void InstallFontSubstitutes() {
    const QStringList Chinese = ChineseFaces + LatinFaces;
    const QStringList Latin = LatinFaces + ChineseFaces;
    for (const char* Face : {"宋体", "新宋体", "SimSun", "NSimSun", "黑体", "SimHei", "微软雅黑", "Microsoft YaHei",
                             "System"})
        QFont::insertSubstitutions(QString::fromUtf8(Face), Chinese);
    for (const char* Face : {"Tahoma", "Arial", "MS Sans Serif", "Segoe UI", "Verdana"})
        QFont::insertSubstitutions(QString::fromUtf8(Face), Latin);
    // Reading the system's font configuration and listing its fonts takes a
    // while (several milliseconds): done now, not when the first notice is due.
    // The faces themselves are opened at the first text that needs them: a
    // CJK face opens in about a millisecond, but its code and pages would
    // stay resident (2.7 MiB) through all the days no notice is given.
    QFontDatabase::families();
}

QFont ToQFont(const TFont& Font, bool Aliased) {
    QFont Result;
    QStringList Families{ToQString(Font.Name)};
    // Chinese faces first for a Chinese font, so that its Latin letters come
    // from the same face as its Chinese ones.
    Families += Font.Charset == gb2312Charset ? ChineseFaces + LatinFaces : LatinFaces + ChineseFaces;
    Result.setFamilies(Families);
    // A negative height is the character height, a positive one the cell's.
    const int Pixels = Font.Height < 0 ? -Font.Height : std::max(1, Font.Height * 4 / 5);
    Result.setPixelSize(std::max(1, Pixels));
    Result.setBold(Font.Bold);
    Result.setItalic(Font.Italic);
    Result.setUnderline(Font.Underline);
    if (Aliased) Result.setStyleStrategy(QFont::NoAntialias);
    // The face's own hinting, as Windows draws these texts (and crisp where
    // they are drawn without smoothing). The desktop's light hinting would
    // have FreeType's auto-hinter first measure a few dozen standard
    // characters of a CJK face to learn its stems and heights: 2 MiB of the
    // face's file paged in at the first text, kept for the program's life.
    Result.setHintingPreference(QFont::PreferFullHinting);
    return Result;
}

// Each pixel value is stored unchanged as Qt's 0xAARRGGBB, not premultiplied by its alpha. An
// empty bitmap gives a null image, which DrawBitmap tests for.
QImage ToQImage(const TBitmap& Bitmap) {
    if (Bitmap.Empty()) return {};
    QImage Image(Bitmap.Width, Bitmap.Height, QImage::Format_ARGB32);
    for (int Y = 0; Y < Bitmap.Height; ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Bitmap.Width; ++X)
            Line[X] = Bitmap.Pixel(X, Y);
    }
    return Image;
}

TQtCanvas::TQtCanvas(QPainter& Painter, bool Aliased) : FPainter(Painter), FAliased(Aliased) {
    FPainter.save();
    // The system's drawing is pixel-exact; so is ours.
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, !Aliased);
}

TQtCanvas::~TQtCanvas() {
    FPainter.restore();
}

void TQtCanvas::UsePen() {
    if (Pen.Style == TPenStyle::Clear) {
        FPainter.setPen(Qt::NoPen);
        return;
    }
    QPen Q(ToQColor(Pen.Color));
    // At least 1, as Qt gives width 0 a meaning of its own. The dash patterns below count in pen
    // widths: Dash is 6 on and 2 off at width 1, 12 and 4 at width 2.
    Q.setWidth(std::max(1, Pen.Width));
    Q.setCapStyle(Qt::FlatCap);
    Q.setJoinStyle(Qt::MiterJoin);
    if (Pen.Style == TPenStyle::Dot)
        Q.setDashPattern({1, 1}); // every other pixel
    else if (Pen.Style == TPenStyle::Dash)
        Q.setDashPattern({6, 2});
    FPainter.setPen(Q);
}

void TQtCanvas::UseBrush() {
    // Styles other than Clear are painted solid.
    if (Brush.Style == TBrushStyle::Clear)
        FPainter.setBrush(Qt::NoBrush);
    else
        FPainter.setBrush(ToQColor(Brush.Color));
}

namespace {

// The system's shapes cover the rectangle without its right and bottom
// edges; a one-pixel Qt outline of (w - 1, h - 1) does the same. A shape
// without an outline is one pixel smaller still, as the system draws it.
QRect ShapeRect(const TRect& Rect) {
    // For Left 10 and Right 20 the width passed is 9, and Qt's one-pixel outline then covers
    // columns 10 to 19.
    return QRect(Rect.Left, Rect.Top, Rect.Width() - 1, Rect.Height() - 1);
}

} // namespace

// Fills the full width and height in the brush's colour, whatever the brush's style, and draws no
// outline.
void TQtCanvas::FillRect(const TRect& Rect) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    FPainter.fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), ToQColor(Brush.Color));
}

void TQtCanvas::Rectangle(const TRect& Rect) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    // Without an outline, Left 10 and Right 20 fill columns 10 to 18.
    if (Pen.Style == TPenStyle::Clear) {
        if (Brush.Style != TBrushStyle::Clear)
            FPainter.fillRect(QRect(Rect.Left, Rect.Top, Rect.Width() - 1, Rect.Height() - 1),
                              ToQColor(Brush.Color));
        return;
    }
    UsePen();
    UseBrush();
    FPainter.drawRect(ShapeRect(Rect));
}

void TQtCanvas::RoundRect(const TRect& Rect, int EllipseWidth, int EllipseHeight) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    UsePen();
    UseBrush();
    // The ellipse sizes are whole diameters and Qt wants radii; dividing by 2.0 keeps the half
    // pixel of an odd size.
    FPainter.drawRoundedRect(ShapeRect(Rect), EllipseWidth / 2.0, EllipseHeight / 2.0, Qt::AbsoluteSize);
}

void TQtCanvas::Ellipse(const TRect& Rect) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    UsePen();
    UseBrush();
    FPainter.drawEllipse(ShapeRect(Rect));
}

void TQtCanvas::Polygon(const std::vector<TPoint>& Points) {
    if (Points.empty()) return;
    QPolygon Q;
    for (const TPoint& Point : Points)
        Q << QPoint(Point.X, Point.Y);
    UsePen();
    UseBrush();
    // Qt joins the last point to the first, so the first need not be repeated. Overlapping parts
    // follow the odd-even rule.
    FPainter.drawPolygon(Q);
}

void TQtCanvas::MoveTo(int X, int Y) {
    FPosition = {X, Y};
}

void TQtCanvas::LineTo(int X, int Y) {
    const TPoint From = FPosition;
    // The position moves on even when a clear pen draws nothing, so a chain of lines stays joined.
    FPosition = {X, Y};
    if (Pen.Style == TPenStyle::Clear) return;
    const int Dx = X - From.X, Dy = Y - From.Y;
    // The longer axis sets the pixel count: from (0,0) to (10,4) there are 10 steps, and the line
    // stops at (9,3). Zero steps must return before the division below.
    const int Steps = std::max(std::abs(Dx), std::abs(Dy));
    if (Steps == 0) return;
    UsePen();
    if (Pen.Width > 1) {
        FPainter.drawLine(From.X, From.Y, X, Y);
        return;
    }
    // The end point itself is not painted: stop one pixel before it.
    const int EndX = From.X + Dx * (Steps - 1) / Steps;
    const int EndY = From.Y + Dy * (Steps - 1) / Steps;
    FPainter.drawLine(From.X, From.Y, EndX, EndY);
}

void TQtCanvas::DrawTextInRect(const TRect& Rect, const std::string& Text, uint32_t Flags) {
    QString Q = ToQString(Text);
    // The pair is replaced first, or one line break would turn into two.
    Q.replace("\r\n", "\n");
    Q.replace('\r', '\n');
    int Align = Flags & dtCenter ? Qt::AlignHCenter : Flags & dtRight ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical centring counts only for a single line, and centring wins over right alignment when
    // both are set.
    if (Flags & dtSingleLine) {
        Align |= Qt::TextSingleLine | (Flags & dtVCenter ? Qt::AlignVCenter : Qt::AlignTop);
        Q.replace('\n', ' ');
    } else {
        Align |= Qt::AlignTop;
    }
    if (Flags & dtWordBreak) Align |= Qt::TextWordWrap;
    if (!(Flags & dtNoPrefix)) Align |= Qt::TextShowMnemonic;
    if (Flags & dtNoClip) Align |= Qt::TextDontClip;
    const QFont QF = ToQFont(Font, TextAliased());
    FPainter.setRenderHint(QPainter::TextAntialiasing, !TextAliased());
    FPainter.setFont(QF);
    const QRect Box(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    if (Flags & dtEndEllipsis) {
        // The elision would measure the mnemonic marks as text, so single ones are removed, and
        // with them the underline. Doubled ones are parked on a private-use character and put
        // back, as drawText still reads them as one: "&File && Edit" becomes "File && Edit".
        if (!(Flags & dtNoPrefix)) {
            Q.replace("&&", QString(QChar(0xE000)));
            Q.remove('&');
            Q.replace(QChar(0xE000), "&&");
        }
        Q = QFontMetrics(QF).elidedText(Q, Qt::ElideRight, Box.width());
    }
    FPainter.setLayoutDirection(Flags & dtRtlReading ? Qt::RightToLeft : Qt::LeftToRight);
    FPainter.setPen(ToQColor(Font.Color));
    if (TransparentText) {
        FPainter.setBackgroundMode(Qt::TransparentMode);
    } else {
        FPainter.setBackgroundMode(Qt::OpaqueMode);
        FPainter.setBackground(ToQColor(Brush.Color));
    }
    FPainter.drawText(Box, Align, Q);
    // Left opaque, the painter would also fill the gaps of dotted and dashed pens drawn later.
    FPainter.setBackgroundMode(Qt::TransparentMode);
}

// Measures with the font that DrawTextInRect uses. The height is that of one line, whatever the
// text holds, even when it is empty.
TPoint TQtCanvas::TextExtent(const std::string& Text) {
    const QFontMetrics Metrics(ToQFont(Font, TextAliased()));
    return {Metrics.horizontalAdvance(ToQString(Text)), Metrics.height()};
}

void TQtCanvas::DrawBitmap(int X, int Y, const TBitmap& Bitmap) {
    QImage Image = ToQImage(Bitmap);
    if (Image.isNull()) return;
    // An aliased canvas keeps no half-transparent pixels: alpha 128 and above becomes opaque with
    // its colour unchanged, 127 and below becomes fully clear.
    if (FAliased) {
        for (int Row = 0; Row < Image.height(); ++Row) {
            auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Row));
            for (int Column = 0; Column < Image.width(); ++Column)
                Line[Column] = qAlpha(Line[Column]) >= 128 ? (Line[Column] | 0xFF000000u) : 0u;
        }
    }
    FPainter.drawImage(X, Y, Image);
}
