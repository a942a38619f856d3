/*
 * Paints a switch from the back to the front: raised plate, stop marks, sunken slot, knob and
 * focus frame. The same layout function places the knob and the marks, so the knob stands in line
 * with the mark of its present offset. Disabled controls swap the dark colours for the button
 * shadow.
 */
#include "ui/painters/switch_painter.h"

#include "ui/controls/flat_controls.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>
#include <cstdlib>

void PaintSwitch(const TVrSwitch& Switch, TCanvas& Canvas, const TRect& Where, const TPaintState& State) {
    const bool Enabled = Switch.Enabled();
    // The housing: a raised plate.
    FillSolid(Canvas, Where, clBtnFace);
    Edge3D(Canvas, Where, clBtnHighlight, clBtnShadow);

    // A mark above and below the knob's place at each stop.
    SolidPen(Canvas, Enabled ? FlatBorderColor : clBtnShadow);
    for (int Offset = 0; Offset < Switch.Positions(); ++Offset) {
        // The rectangle the knob would have at this stop, used here only to place the marks.
        const TRect Stop = OffsetRect(SwitchKnobRect(Switch, Offset), Where.Left, Where.Top);
        const int X = (Stop.Left + Stop.Right) / 2;
        // Three pixels long, with two clear rows between mark and knob.
        Line(Canvas, X, Stop.Top - 5, X, Stop.Top - 3);
        Line(Canvas, X, Stop.Bottom + 2, X, Stop.Bottom + 4);
    }

    // The slot, sunken and dark.
    const TRect Track = OffsetRect(SwitchSlotRect(Switch), Where.Left, Where.Top);
    FillSolid(Canvas, Track, Enabled ? clBlack : clBtnShadow);
    // Unlike the slider's gutter, the edge lies on the slot's own outer pixels, so it must follow
    // the fill.
    Edge3D(Canvas, Track, clBtnShadow, clBtnHighlight);

    // The knob with three grip lines.
    const TRect Knob = OffsetRect(SwitchKnobRect(Switch, Switch.Offset()), Where.Left, Where.Top);
    SolidPen(Canvas, Enabled ? FlatBorderColor : clBtnShadow);
    SolidBrush(Canvas, FlatKnobFace(Enabled, State));
    // Drawn after the slot, which it partly covers.
    Canvas.Rectangle(Knob);
    const int Cx = (Knob.Left + Knob.Right) / 2;
    for (int Dx : {-2, 0, 2})
        Line(Canvas, Cx + Dx, Knob.Top + 3, Cx + Dx, Knob.Bottom - 4);
    if (State.Focused) {
        Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
        ClearBrush(Canvas);
        // The focus frame runs inside the plate, clear of its raised edge, and not around the
        // knob.
        Canvas.Rectangle(InflateRect(Where, -2, -2));
    }
}
