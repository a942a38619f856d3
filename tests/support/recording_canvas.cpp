/*
 * Turns the painters' calls into a list of TCanvasCall records, and those records into readable
 * text. Each drawing method goes through Record, which copies the pen, brush, font and text
 * settings of the moment into a new entry; the method then fills in its own arguments. MoveTo and
 * LineTo also share the current point, so the order of calls decides where a line starts.
 * Measuring text adds no entry. Tests read the list back through Of and Texts, or print it with
 * Dump.
 */
#include "support/recording_canvas.h"

#include "base/text.h"

#include <sstream>

namespace {

const char* OpName(TCanvasOp Op) {
    switch (Op) {
    case TCanvasOp::FillRect:
        return "FillRect";
    case TCanvasOp::Rectangle:
        return "Rectangle";
    case TCanvasOp::RoundRect:
        return "RoundRect";
    case TCanvasOp::Ellipse:
        return "Ellipse";
    case TCanvasOp::Polygon:
        return "Polygon";
    case TCanvasOp::MoveTo:
        return "MoveTo";
    case TCanvasOp::LineTo:
        return "LineTo";
    case TCanvasOp::DrawText:
        return "DrawText";
    case TCanvasOp::DrawBitmap:
        return "DrawBitmap";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point at a newly added operation.
    return "?";
}

// Prints the four edges, not a width and height: left 2, top 3, right 10, bottom 8 gives
// "(2,3,10,8)".
std::string RectText(const TRect& R) {
    return Format("(%d,%d,%d,%d)", R.Left, R.Top, R.Right, R.Bottom);
}

} // namespace

std::string TCanvasCall::Describe() const {
    std::ostringstream Out;
    Out << OpName(Op);
    switch (Op) {
    case TCanvasOp::FillRect:
        // %06X pads to six hex digits but does not cut, so a colour value above FFFFFF prints
        // longer.
        Out << RectText(Rect) << " brush " << Format("%06X", Brush.Color);
        break;
    case TCanvasOp::Rectangle:
    case TCanvasOp::Ellipse:
    case TCanvasOp::RoundRect:
        Out << RectText(Rect);
        if (Op == TCanvasOp::RoundRect) Out << " corner " << EllipseWidth << "x" << EllipseHeight;
        Out << " pen " << Format("%06X", Pen.Color) << " brush "
            << (Brush.Style == TBrushStyle::Clear ? std::string("clear") : Format("%06X", Brush.Color));
        break;
    case TCanvasOp::Polygon:
        for (const TPoint& P : Points)
            Out << " " << P.X << "," << P.Y;
        Out << " brush " << Format("%06X", Brush.Color);
        break;
    case TCanvasOp::MoveTo:
        Out << "(" << To.X << "," << To.Y << ")";
        break;
    case TCanvasOp::LineTo:
        Out << "(" << From.X << "," << From.Y << " -> " << To.X << "," << To.Y << ") pen "
            << Format("%06X", Pen.Color);
        break;
    case TCanvasOp::DrawText:
        Out << RectText(Rect) << " \"" << Text << "\" flags " << Format("%X", Flags) << " colour "
            << Format("%06X", Font.Color) << " " << Font.Name;
        break;
    case TCanvasOp::DrawBitmap:
        Out << "(" << To.X << "," << To.Y << ") " << Bitmap.Width << "x" << Bitmap.Height;
        break;
    }
    return Out.str();
}

// Adds up the width byte by byte from UTF-8 text. With Height -12, "早 ok" is 12 for the Chinese
// character plus 3 times 6, so the result is {30, 12}. An odd height rounds the Latin width down:
// 13 gives 6.
TPoint FixedTextExtent(const TFont& Font, const std::string& Text) {
    const int Full = Font.Height < 0 ? -Font.Height : Font.Height;
    int Width = 0;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        // Where plain char is signed, bytes from 0x80 up would be negative and pass the Latin test
        // below; the cast prevents that.
        const auto Byte = static_cast<unsigned char>(Text[I]);
        // Bytes 0x80 to 0xBF match neither branch: they continue a character whose lead byte was
        // already counted.
        if (Byte < 0x80)
            Width += Full / 2;
        else if (Byte >= 0xC0)
            Width += Full; // the lead byte of a wider character
    }
    return {Width, Full};
}

// The result holds copies, so it stays usable after Clear or further drawing.
std::vector<TCanvasCall> TRecordingCanvas::Of(TCanvasOp Op) const {
    std::vector<TCanvasCall> Result;
    for (const TCanvasCall& Call : Calls)
        if (Call.Op == Op) Result.push_back(Call);
    return Result;
}

std::vector<TCanvasCall> TRecordingCanvas::Texts(const std::string& Text) const {
    std::vector<TCanvasCall> Result;
    for (const TCanvasCall& Call : Calls)
        if (Call.Op == TCanvasOp::DrawText && Call.Text == Text) Result.push_back(Call);
    return Result;
}

std::string TRecordingCanvas::Dump() const {
    std::string Result;
    for (const TCanvasCall& Call : Calls)
        Result += Call.Describe() + "\n";
    return Result;
}

// The returned reference points into Calls and is good only until the next Record or Clear, so
// callers fill in their fields at once. Fields that an operation does not set keep their defaults.
TCanvasCall& TRecordingCanvas::Record(TCanvasOp Op) {
    TCanvasCall Call;
    Call.Op = Op;
    Call.Pen = Pen;
    Call.Brush = Brush;
    Call.Font = Font;
    Call.TransparentText = TransparentText;
    Call.SmoothText = SmoothText;
    Calls.push_back(Call);
    return Calls.back();
}

void TRecordingCanvas::FillRect(const TRect& Rect) {
    Record(TCanvasOp::FillRect).Rect = Rect;
}

void TRecordingCanvas::Rectangle(const TRect& Rect) {
    Record(TCanvasOp::Rectangle).Rect = Rect;
}

void TRecordingCanvas::RoundRect(const TRect& Rect, int EllipseWidth, int EllipseHeight) {
    TCanvasCall& Call = Record(TCanvasOp::RoundRect);
    Call.Rect = Rect;
    Call.EllipseWidth = EllipseWidth;
    Call.EllipseHeight = EllipseHeight;
}

void TRecordingCanvas::Ellipse(const TRect& Rect) {
    Record(TCanvasOp::Ellipse).Rect = Rect;
}

void TRecordingCanvas::Polygon(const std::vector<TPoint>& Points) {
    Record(TCanvasOp::Polygon).Points = Points;
}

void TRecordingCanvas::MoveTo(int X, int Y) {
    Record(TCanvasOp::MoveTo).To = {X, Y};
    FCurrent = {X, Y};
}

void TRecordingCanvas::LineTo(int X, int Y) {
    TCanvasCall& Call = Record(TCanvasOp::LineTo);
    // Must be read before FCurrent moves on. After MoveTo(1,2), LineTo(5,2) and LineTo(5,9), the
    // last line starts at (5,2). Clear empties Calls but leaves this point as it was.
    Call.From = FCurrent;
    Call.To = {X, Y};
    FCurrent = {X, Y};
}

void TRecordingCanvas::DrawTextInRect(const TRect& Rect, const std::string& Text, uint32_t Flags) {
    TCanvasCall& Call = Record(TCanvasOp::DrawText);
    Call.Rect = Rect;
    Call.Text = Text;
    Call.Flags = Flags;
}

TPoint TRecordingCanvas::TextExtent(const std::string& Text) {
    return FixedTextExtent(Font, Text);
}

void TRecordingCanvas::DrawBitmap(int X, int Y, const TBitmap& Bitmap) {
    TCanvasCall& Call = Record(TCanvasOp::DrawBitmap);
    Call.To = {X, Y};
    Call.Bitmap = Bitmap;
}
