/*
 * Draws an analog clock face by turning the time into angles, the angles into points relative to
 * the control, and those points into canvas positions. All geometry rests on one centre and
 * radius, recomputed from the control's size on demand, so nothing is cached between paints. Later
 * parts cover earlier ones: hour marks, hour hand, minute hand, second hand, then the hub that
 * hides where the hands meet.
 */
#include "ui/painters/analog_clock_painter.h"

#include "ui/painters/paint_helpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

TPoint Shift(TPoint Point, const TRect& Where) {
    return {Point.X + Where.Left, Point.Y + Where.Top};
}

// A hand as a slim kite from a short tail through its widest point to the tip.
void PaintHand(const TVrAnalogClock& Clock, TCanvas& Canvas, const TRect& Where, double Angle, double Length,
               double HalfWidth) {
    const TClockDial Dial = AnalogClockDial(Clock);
    // Converts a half width in pixels to the angle it spans at a quarter of the radius, where the
    // kite is widest; hence the factor 4. With radius 50 and half width 2.5 this is about 11.5
    // degrees, which at 12.5 pixels from the centre is about 2.5 pixels to each side.
    const double Side = HalfWidth / std::max(1, Dial.Radius) * 180.0 / Pi * 4.0;
    std::vector<TPoint> Points = {
        Shift(AnalogClockPoint(Clock, Angle + 180.0, 0.12), Where),
        Shift(AnalogClockPoint(Clock, Angle - Side, 0.25), Where),
        Shift(AnalogClockPoint(Clock, Angle, Length), Where),
        Shift(AnalogClockPoint(Clock, Angle + Side, 0.25), Where),
    };
    SolidPen(Canvas, Clock.HandsColor);
    SolidBrush(Canvas, Clock.HandsColor);
    Canvas.Polygon(Points);
}

} // namespace

TClockDial AnalogClockDial(const TVrAnalogClock& Clock) {
    TClockDial Dial;
    Dial.Centre = {Clock.Width() / 2, Clock.Height() / 2};
    // The shorter side decides, less one pixel of margin: 101 by 80 gives 39. The minimum of 4
    // keeps the radius usable as a divisor and the hour marks' fraction from going negative.
    Dial.Radius = std::max(4, std::min(Clock.Width(), Clock.Height()) / 2 - 1);
    return Dial;
}

TPoint AnalogClockPoint(const TVrAnalogClock& Clock, double Angle, double Fraction) {
    const TClockDial Dial = AnalogClockDial(Clock);
    const double Radians = Angle * Pi / 180.0;
    const double Length = Fraction * Dial.Radius;
    // Angles start at twelve o'clock, so sine gives X and cosine gives Y, subtracted because Y
    // grows downwards. At radius 50, angle 90 and fraction 1 the point lies 50 pixels right of the
    // centre.
    return {Dial.Centre.X + static_cast<int>(std::lround(Length * std::sin(Radians))),
            Dial.Centre.Y - static_cast<int>(std::lround(Length * std::cos(Radians)))};
}

void PaintAnalogClock(const TVrAnalogClock& Clock, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    const TClockDial Dial = AnalogClockDial(Clock);
    if (Clock.ShowHourMarks) {
        SolidPen(Canvas, Clock.TickOutline);
        SolidBrush(Canvas, Clock.TickColor);
        // Places the mark centres 4 pixels inside the radius, so even the larger marks at 12, 3, 6
        // and 9 stay within it.
        const double MarkRadius = 1.0 - 4.0 / Dial.Radius;
        for (int Hour = 0; Hour < 12; ++Hour) {
            const TPoint Centre = Shift(AnalogClockPoint(Clock, Hour * 30.0, MarkRadius), Where);
            const int Size = Hour % 3 == 0 ? 6 : 4;
            Canvas.Rectangle(Bounds(Centre.X - Size / 2, Centre.Y - Size / 2, Size, Size));
        }
    }

    const TSystemTime& Time = Clock.Time();
    const double Seconds = Time.Second % 60;
    const double Minutes = Time.Minute % 60 + Seconds / 60.0;
    // Each hand carries the fraction of the next smaller unit and so creeps between marks. At
    // 15:30:00 Hours is 3.5, giving 105 degrees, and the minute hand stands at 180.
    const double Hours = Time.Hour % 12 + Minutes / 60.0;
    PaintHand(Clock, Canvas, Where, Hours * 30.0, 0.52, 2.5);
    PaintHand(Clock, Canvas, Where, Minutes * 6.0, 0.78, 2.0);

    const TPoint Centre = Shift(Dial.Centre, Where);
    if (Clock.ShowSecond) {
        const TPoint Tail = Shift(AnalogClockPoint(Clock, Seconds * 6.0 + 180.0, 0.16), Where);
        const TPoint Tip = Shift(AnalogClockPoint(Clock, Seconds * 6.0, 0.86), Where);
        SolidPen(Canvas, Clock.SecondHandColor);
        Canvas.MoveTo(Tail.X, Tail.Y);
        Canvas.LineTo(Tip.X, Tip.Y);
    }
    SolidPen(Canvas, Clock.HandsColor);
    SolidBrush(Canvas, Clock.ShowSecond ? Clock.SecondHandColor : Clock.HandsColor);
    // The uneven offsets make the rectangle 5 pixels wide and high, with the centre pixel in its
    // middle.
    Canvas.Ellipse({Centre.X - 2, Centre.Y - 2, Centre.X + 3, Centre.Y + 3});
}
