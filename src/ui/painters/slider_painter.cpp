/*
 * Paints the vertical slider in layers: gutter, ticks, thumb and then the focus frame. The
 * positions along the travel come from the shared TrackBar layout functions, so ticks and thumb
 * use the same scale. The order matters, as the thumb has to cover the gutter and the focus frame
 * goes around the finished thumb.
 */
#include "ui/painters/slider_painter.h"

#include "ui/controls/flat_controls.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>

namespace {

constexpr int ShortTick = 5;
constexpr int LongTick = 7;

} // namespace

void PaintTrackBar(const TVrTrackBar& Bar, TCanvas& Canvas, const TRect& Where, const TPaintState& State) {
    const int X0 = Where.Left, Y0 = Where.Top;
    const int Cx = X0 + TrackBarCentreX(Bar);
    const bool Enabled = Bar.Enabled();

    // The gutter: a narrow sunken groove along the thumb's travel.
    const int GutterLeft = Cx - Bar.GutterWidth / 2;
    const TRect Gutter{GutterLeft, Y0 + TrackBarTravelTop() - 1, GutterLeft + Bar.GutterWidth,
                       Y0 + TrackBarTravelBottom(Bar) + 2};
    FillSolid(Canvas, Gutter, Enabled ? clBlack : clBtnShadow);
    // The edge is drawn one pixel outside the gutter, so it does not narrow the filled groove.
    Edge3D(Canvas, InflateRect(Gutter, 1, 1), clBtnShadow, clBtnHighlight);

    // Ticks on both sides, longer at both ends and in the middle.
    const TRect Thumb = OffsetRect(TrackBarThumbRect(Bar, Bar.Position()), X0, Y0);
    SolidPen(Canvas, clBtnShadow);
    // At least 1, or the loop below would not advance.
    const int Frequency = std::max(1, Bar.Frequency);
    const int Middle = Bar.MinValue() + (Bar.MaxValue() - Bar.MinValue()) / 2;
    for (int Value = Bar.MinValue(); Value <= Bar.MaxValue(); Value += Frequency) {
        const int Y = Y0 + TrackBarThumbCentre(Bar, Value);
        // Only a value the loop lands on gets a tick: 0 to 100 in steps of 10 has long ones at 0,
        // 50 and 100.
        const bool Long = Value == Bar.MinValue() || Value == Bar.MaxValue() || Value == Middle;
        const int Length = Long ? LongTick : ShortTick;
        // Both ends count, so this is exactly Length pixels. Two clear pixels remain between tick
        // and thumb on either side.
        Line(Canvas, Thumb.Left - 3 - Length + 1, Y, Thumb.Left - 3, Y);
        Line(Canvas, Thumb.Right + 2, Y, Thumb.Right + 2 + Length - 1, Y);
    }

    // The thumb: a flat face with a grip line across its middle.
    SolidPen(Canvas, Enabled ? FlatButtonBorder : clBtnShadow);
    SolidBrush(Canvas, FlatKnobFace(Enabled, State));
    Canvas.Rectangle(Thumb);
    const int Grip = Thumb.Top + TrackBarThumbHeight / 2;
    SolidPen(Canvas, Enabled ? FlatBorderColor : clBtnShadow);
    Line(Canvas, Thumb.Left + 3, Grip, Thumb.Right - 4, Grip);
    if (State.Focused) {
        Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
        ClearBrush(Canvas);
        // Two pixels out, the frame falls in the gap beside the thumb and does not touch the
        // ticks. The clear brush keeps it from painting over the thumb.
        Canvas.Rectangle(InflateRect(Thumb, 2, 2));
    }
}
