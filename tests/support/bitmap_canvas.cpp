/*
 * Drawing ends in Plot, which drops pixels outside the clip rectangle or the picture and mixes the
 * rest into Image.Pixels, so callers may pass coordinates beyond either. Rectangles, rounded
 * rectangles and ellipses hand Shape a test for one pixel, and Shape chooses pen or brush from its
 * answers; lines and polygon edges go through PenPixel instead. FCurrent carries the position from
 * MoveTo to LineTo. Text is split into lines, measured and placed by DrawTextInRect, then drawn by
 * DrawTextLine. Pen, Brush, Font and ClipRect are read during each call, so they must be set
 * before it.
 */
#include "support/bitmap_canvas.h"

#include "base/system_colors.h"
#include "support/recording_canvas.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

TRect Intersect(const TRect& A, const TRect& B) {
    TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    // Rectangles that do not meet give an empty result instead of a negative size: spans 0 to 10
    // and 20 to 30 give Left 20 and Right 10, and Right is raised to 20.
    if (R.Right < R.Left) R.Right = R.Left;
    if (R.Bottom < R.Top) R.Bottom = R.Top;
    return R;
}

} // namespace

TBitmapCanvas::TBitmapCanvas(int Width, int Height, TColor Background) {
    Image.Width = Width;
    Image.Height = Height;
    // Rows lie one after another from the top, the layout Plot indexes by. The cast comes first so
    // that the product is not computed in int.
    Image.Pixels.assign(static_cast<std::size_t>(Width) * Height, Resolve(Background));
    ClipRect = {0, 0, Width, Height};
}

// An ordinary colour has red in its lowest byte and blue in its third, so the two change places:
// 0x00112233 becomes 0xFF332211. System colours must be recognised first, because their values are
// not colour bytes. Alpha is 255 in both cases.
uint32_t TBitmapCanvas::Resolve(TColor Color) {
    if (IsSystemColor(Color)) return 0xFF000000u | StandardSystemColorRgb(Color);
    const auto Value = static_cast<uint32_t>(Color);
    return 0xFF000000u | ((Value & 0xFF) << 16) | (Value & 0xFF00) | ((Value >> 16) & 0xFF);
}

bool TBitmapCanvas::WritePpm(const std::string& FileName) const {
    // Binary mode matters on Windows, where text mode would turn each byte 0x0A in the pixel data
    // into two.
    FILE* File = std::fopen(FileName.c_str(), "wb");
    if (!File) return false;
    std::fprintf(File, "P6\n%d %d\n255\n", Image.Width, Image.Height);
    for (uint32_t Pixel : Image.Pixels) {
        const unsigned char Rgb[3] = {static_cast<unsigned char>(Pixel >> 16),
                                      static_cast<unsigned char>(Pixel >> 8),
                                      static_cast<unsigned char>(Pixel)};
        std::fwrite(Rgb, 1, 3, File);
    }
    // Closing writes out what is still buffered, so a failure at that point also gives false.
    return std::fclose(File) == 0;
}

void TBitmapCanvas::Plot(int X, int Y, uint32_t Argb, const TRect& Clip) {
    // ClipRect can be set larger than the picture, so the picture's own bounds are tested too;
    // without that the index could fall outside Pixels.
    if (!PointInRect(Clip, X, Y) || X < 0 || Y < 0 || X >= Image.Width || Y >= Image.Height) return;
    uint32_t& Target = Image.Pixels[static_cast<std::size_t>(Y) * Image.Width + X];
    const uint32_t Alpha = Argb >> 24;
    if (Alpha == 255) {
        Target = Argb;
        return;
    }
    uint32_t Mixed = 0xFF000000u;
    for (int Shift : {0, 8, 16}) {
        const uint32_t Src = (Argb >> Shift) & 0xFF, Dst = (Target >> Shift) & 0xFF;
        // Adding 127 makes the division round to the nearest value: source 200 over 100 at alpha
        // 64 gives (12800 + 19100 + 127) / 255 = 125. Alpha 0 gives back the old value.
        Mixed |= ((Src * Alpha + Dst * (255 - Alpha) + 127) / 255) << Shift;
    }
    Target = Mixed;
}

// Step counts the pixels along a line and drives the pattern: dots draw every second step, dashes
// draw five steps and skip three. A wide pen stamps a square around the point, so width 3 covers X
// - 1 to X + 1 and width 2 covers X - 1 to X. Stamps overlap without darkening because Resolve
// makes the colour opaque.
void TBitmapCanvas::PenPixel(int X, int Y, int Step) {
    if (Pen.Style == TPenStyle::Clear) return;
    if (Pen.Style == TPenStyle::Dot && Step % 2) return;
    if (Pen.Style == TPenStyle::Dash && Step % 8 >= 5) return;
    const int Width = std::max(1, Pen.Width);
    for (int Dy = 0; Dy < Width; ++Dy)
        for (int Dx = 0; Dx < Width; ++Dx)
            Plot(X - Width / 2 + Dx, Y - Width / 2 + Dy, Resolve(Pen.Color), ClipRect);
}

// Inside is also asked about pixels beyond Box, up to the pen's width away, and must answer false
// there or the outer edge is not found. The edge is taken from the shape's own pixels, so a wider
// pen grows inwards.
template <class TInside> void TBitmapCanvas::Shape(const TRect& Box, TInside Inside) {
    const int Width = std::max(1, Pen.Style == TPenStyle::Clear ? 0 : Pen.Width);
    for (int Y = Box.Top; Y < Box.Bottom; ++Y)
        for (int X = Box.Left; X < Box.Right; ++X) {
            if (!Inside(X, Y)) continue;
            // An edge pixel has a pixel outside the shape within the pen's width.
            bool Edge = false;
            for (int D = 1; D <= Width && !Edge; ++D)
                Edge = !Inside(X - D, Y) || !Inside(X + D, Y) || !Inside(X, Y - D) || !Inside(X, Y + D);
            // The pattern follows X + Y because pixels are visited row by row, not along the
            // outline. For dashes, sums 0 to 4 take the pen and 5 to 7 the brush, so the gaps show
            // the background only with a clear brush.
            if (Edge && Pen.Style != TPenStyle::Clear) {
                if (Pen.Style == TPenStyle::Solid || (Pen.Style == TPenStyle::Dot && (X + Y) % 2 == 0) ||
                    (Pen.Style == TPenStyle::Dash && (X + Y) % 8 < 5))
                    Plot(X, Y, Resolve(Pen.Color), ClipRect);
                else if (Brush.Style != TBrushStyle::Clear)
                    Plot(X, Y, Resolve(Brush.Color), ClipRect);
            } else if (Brush.Style != TBrushStyle::Clear) {
                Plot(X, Y, Resolve(Brush.Color), ClipRect);
            }
        }
}

void TBitmapCanvas::FillRect(const TRect& Rect) {
    for (int Y = Rect.Top; Y < Rect.Bottom; ++Y)
        for (int X = Rect.Left; X < Rect.Right; ++X)
            Plot(X, Y, Resolve(Brush.Color), ClipRect);
}

void TBitmapCanvas::Rectangle(const TRect& Rect) {
    Shape(Rect, [&Rect](int X, int Y) { return PointInRect(Rect, X, Y); });
}

void TBitmapCanvas::RoundRect(const TRect& Rect, int EllipseWidth, int EllipseHeight) {
    // The ellipse sizes are full diameters. Each pixel centre is measured from the nearest corner
    // centre, and along the straight parts that distance is 0. With a 20 by 20 box at the origin
    // and sizes of 8, pixel (0,0) gives 0.875² twice, about 1.53, and is left out; pixel (1,1)
    // gives about 0.78 and is kept.
    const double Rx = EllipseWidth / 2.0, Ry = EllipseHeight / 2.0;
    Shape(Rect, [&](int X, int Y) {
        if (!PointInRect(Rect, X, Y)) return false;
        // Corners this small stay square, which also avoids dividing by a zero radius.
        if (Rx <= 0.5 || Ry <= 0.5) return true;
        const double Px = X + 0.5, Py = Y + 0.5;
        const double Cx =
            Px < Rect.Left + Rx ? Rect.Left + Rx : (Px > Rect.Right - Rx ? Rect.Right - Rx : Px);
        const double Cy =
            Py < Rect.Top + Ry ? Rect.Top + Ry : (Py > Rect.Bottom - Ry ? Rect.Bottom - Ry : Py);
        const double Dx = (Px - Cx) / Rx, Dy = (Py - Cy) / Ry;
        return Dx * Dx + Dy * Dy <= 1.0;
    });
}

void TBitmapCanvas::Ellipse(const TRect& Rect) {
    const double Cx = (Rect.Left + Rect.Right) / 2.0, Cy = (Rect.Top + Rect.Bottom) / 2.0;
    const double Rx = Rect.Width() / 2.0, Ry = Rect.Height() / 2.0;
    Shape(Rect, [&](int X, int Y) {
        if (Rx <= 0 || Ry <= 0) return false;
        // In a 4 by 4 box at the origin, pixel (0,0) gives 0.75² twice, 1.125, and is outside;
        // pixel (1,0) gives 0.625 and is inside.
        const double Dx = (X + 0.5 - Cx) / Rx, Dy = (Y + 0.5 - Cy) / Ry;
        return Dx * Dx + Dy * Dy <= 1.0;
    });
}

void TBitmapCanvas::Polygon(const std::vector<TPoint>& Points) {
    if (Points.size() < 2) return;
    int Left = Points[0].X, Top = Points[0].Y, Right = Left, Bottom = Top;
    for (const TPoint& P : Points) {
        Left = std::min(Left, P.X);
        Right = std::max(Right, P.X);
        Top = std::min(Top, P.Y);
        Bottom = std::max(Bottom, P.Y);
    }
    if (Brush.Style != TBrushStyle::Clear) {
        // Even-odd filling at the pixel centres.
        for (int Y = Top; Y <= Bottom; ++Y)
            for (int X = Left; X <= Right; ++X) {
                const double Px = X + 0.5, Py = Y + 0.5;
                bool Inside = false;
                for (std::size_t I = 0, J = Points.size() - 1; I < Points.size(); J = I++) {
                    const TPoint &A = Points[I], &B = Points[J];
                    // Py always ends in .5, so no corner lies exactly on it and a level edge fails
                    // the first test, which keeps the divisor from being zero. Each edge crossed
                    // to the right of the centre flips Inside: in a square from 0 to 4, pixel
                    // (1,1) crosses only the right side and is filled.
                    if ((A.Y > Py) != (B.Y > Py) &&
                        Px < A.X + (Py - A.Y) * (B.X - A.X) / static_cast<double>(B.Y - A.Y))
                        Inside = !Inside;
                }
                if (Inside) Plot(X, Y, Resolve(Brush.Color), ClipRect);
            }
    }
    // The edges through every corner.
    const TPoint Saved = FCurrent;
    // Starting at the last corner draws the closing edge first. Edges come after the filling so
    // that the pen stays on top.
    MoveTo(Points.back().X, Points.back().Y);
    for (const TPoint& P : Points)
        LineTo(P.X, P.Y);
    // LineTo leaves out its end point. When the list repeats its first corner at the end, the
    // closing edge has no length, and without this call that corner would stay undrawn.
    PenPixel(Points.back().X, Points.back().Y, 0);
    FCurrent = Saved;
}

void TBitmapCanvas::MoveTo(int X, int Y) {
    FCurrent = {X, Y};
}

void TBitmapCanvas::LineTo(int X, int Y) {
    // Bresenham from the current point, leaving out the end point.
    int X0 = FCurrent.X, Y0 = FCurrent.Y;
    const int Dx = std::abs(X - X0), Sx = X0 < X ? 1 : -1;
    const int Dy = -std::abs(Y - Y0), Sy = Y0 < Y ? 1 : -1;
    // Dy is negative, and both tests below use the same E2, so one pass can step diagonally. From
    // (0,0) to (4,2) the pixels are (0,0), (1,1), (2,1) and (3,2). Step starts again at 0 for each
    // line, and so does the pen's pattern.
    int Error = Dx + Dy, Step = 0;
    while (X0 != X || Y0 != Y) {
        PenPixel(X0, Y0, Step++);
        const int E2 = 2 * Error;
        if (E2 >= Dy) {
            Error += Dy;
            X0 += Sx;
        }
        if (E2 <= Dx) {
            Error += Dx;
            Y0 += Sy;
        }
    }
    FCurrent = {X, Y};
}

TPoint TBitmapCanvas::TextExtent(const std::string& Text) {
    return FixedTextExtent(Font, Text);
}

void TBitmapCanvas::DrawTextLine(int X, int Y, const std::string& Text, bool Prefix, const TRect& Clip) {
    const uint32_t Color = Resolve(Font.Color);
    const int Height = TextExtent("0").Y;
    bool Underline = false;
    for (const std::string& Char : SplitCodePoints(Text)) {
        // The mark takes no width and underlines the next character. A second ampersand straight
        // after it is drawn as a character.
        if (Prefix && Char == "&" && !Underline) {
            Underline = true;
            continue;
        }
        const int Width = TextExtent(Char).X;
        if (Char != " ") {
            // A box for the character: smaller for Latin letters, with a
            // middle stroke for Chinese ones.
            const bool Wide = static_cast<unsigned char>(Char[0]) >= 0x80;
            // Wide holds for any character beyond ASCII, accented Latin letters included. With Y 0
            // and Height 12 the box starts at row 1 when wide and at row 4 otherwise.
            const int Top = Wide ? Y + 1 : Y + Height / 3;
            const TRect Box{X + 1, Top, X + Width - 1, Y + Height - 1};
            for (int Px = Box.Left; Px < Box.Right; ++Px) {
                Plot(Px, Box.Top, Color, Clip);
                Plot(Px, Box.Bottom - 1, Color, Clip);
                if (Wide) Plot(Px, (Box.Top + Box.Bottom) / 2, Color, Clip);
            }
            for (int Py = Box.Top; Py < Box.Bottom; ++Py) {
                Plot(Box.Left, Py, Color, Clip);
                Plot(Box.Right - 1, Py, Color, Clip);
                if (Font.Bold) Plot(Box.Left + 1, Py, Color, Clip);
            }
        }
        if (Underline || Font.Underline)
            for (int Px = X; Px < X + Width; ++Px)
                Plot(Px, Y + Height, Color, Clip);
        Underline = false;
        X += Width;
    }
}

void TBitmapCanvas::DrawTextInRect(const TRect& Rect, const std::string& Text, uint32_t Flags) {
    const bool Prefix = !(Flags & dtNoPrefix);
    // Even with dtNoClip the canvas's own ClipRect still applies.
    const TRect Clip = Flags & dtNoClip ? ClipRect : Intersect(ClipRect, Rect);
    std::vector<std::string> Lines;
    // A single line wins over word breaking when both flags are set.
    if (Flags & dtSingleLine) {
        std::string One = Text;
        std::replace(One.begin(), One.end(), '\n', ' ');
        Lines.push_back(One);
    } else if (Flags & dtWordBreak) {
        Lines = WrapText(*this, Text, std::max(1, Rect.Width()));
    } else {
        std::size_t Start = 0;
        while (true) {
            const std::size_t End = Text.find('\n', Start);
            // An empty text gives one empty line, and a line feed at the end adds an empty last
            // line.
            Lines.push_back(Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
            if (End == std::string::npos) break;
            Start = End + 1;
        }
    }
    const int LineHeight = TextExtent("0").Y;
    int Y = Rect.Top;
    if ((Flags & dtSingleLine) && (Flags & dtVCenter)) Y = Rect.Top + (Rect.Height() - LineHeight) / 2;
    for (const std::string& Line : Lines) {
        // Marks are left out of the width because DrawTextLine gives them none; counting them
        // would shift centred and right-aligned text.
        const int Width = TextExtent(Prefix ? StripAccelerators(Line) : Line).X;
        int X = Rect.Left;
        if (Flags & dtCenter)
            X = Rect.Left + (Rect.Width() - Width) / 2;
        else if (Flags & dtRight)
            X = Rect.Right - Width;
        DrawTextLine(X, Y, Line, Prefix, Clip);
        Y += LineHeight;
    }
}

void TBitmapCanvas::DrawBitmap(int X, int Y, const TBitmap& Bitmap) {
    for (int Row = 0; Row < Bitmap.Height; ++Row)
        for (int Column = 0; Column < Bitmap.Width; ++Column) {
            const uint32_t Pixel = Bitmap.Pixel(Column, Row);
            // Plot multiplies the colour by its alpha, so bitmap pixels must not carry colours
            // already multiplied by it.
            if (Pixel >> 24) Plot(X + Column, Y + Row, Pixel, ClipRect);
        }
}
