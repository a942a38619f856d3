#include "ui/painters/switch_painter.h"

#include "ui/controls/flat_controls.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int SlotInset = 3;

TRect Slot(const TVrSwitch& Switch) {
    const int Height = std::max(6, Switch.Height() / 3);
    const int Top = (Switch.Height() - Height) / 2;
    return {SlotInset, Top, Switch.Width() - SlotInset, Top + Height};
}

int KnobWidth(const TVrSwitch& Switch) {
    return std::max(6, Switch.Width() / 3);
}

int KnobLeft(const TVrSwitch& Switch, int Offset) {
    const TRect Track = Slot(Switch);
    const int Travel = Track.Width() - 2 - KnobWidth(Switch);
    const int Stops = Switch.Positions() - 1;
    Offset = std::clamp(Offset, 0, std::max(0, Stops));
    return Track.Left + 1 + (Stops > 0 ? Travel * Offset / Stops : Travel / 2);
}

} // namespace

TRect SwitchKnobRect(const TVrSwitch& Switch, int Offset) {
    const int KnobHeight = std::max(8, Switch.Height() / 2);
    return Bounds(KnobLeft(Switch, Offset), (Switch.Height() - KnobHeight) / 2, KnobWidth(Switch),
                  KnobHeight);
}

int SwitchOffsetAt(const TVrSwitch& Switch, int X) {
    int Best = 0;
    int BestDistance = 0;
    for (int Offset = 0; Offset < Switch.Positions(); ++Offset) {
        const TRect Knob = SwitchKnobRect(Switch, Offset);
        const int Distance = std::abs(2 * X + 1 - (Knob.Left + Knob.Right));
        if (Offset == 0 || Distance < BestDistance) {
            Best = Offset;
            BestDistance = Distance;
        }
    }
    return Best;
}

void PaintSwitch(const TVrSwitch& Switch, TCanvas& Canvas, const TRect& Where, const TPaintState& State) {
    const bool Enabled = Switch.Enabled();
    // The housing: a raised plate.
    FillSolid(Canvas, Where, clBtnFace);
    Edge3D(Canvas, Where, clBtnHighlight, clBtnShadow);

    // A mark above and below the knob's place at each stop.
    SolidPen(Canvas, Enabled ? FlatBorderColor : clBtnShadow);
    for (int Offset = 0; Offset < Switch.Positions(); ++Offset) {
        const TRect Stop = OffsetRect(SwitchKnobRect(Switch, Offset), Where.Left, Where.Top);
        const int X = (Stop.Left + Stop.Right) / 2;
        Line(Canvas, X, Stop.Top - 5, X, Stop.Top - 3);
        Line(Canvas, X, Stop.Bottom + 2, X, Stop.Bottom + 4);
    }

    // The slot, sunken and dark.
    const TRect Track = OffsetRect(Slot(Switch), Where.Left, Where.Top);
    FillSolid(Canvas, Track, Enabled ? clBlack : clBtnShadow);
    Edge3D(Canvas, Track, clBtnShadow, clBtnHighlight);

    // The knob with three grip lines.
    const TRect Knob = OffsetRect(SwitchKnobRect(Switch, Switch.Offset()), Where.Left, Where.Top);
    SolidPen(Canvas, Enabled ? FlatBorderColor : clBtnShadow);
    SolidBrush(Canvas, FlatKnobFace(Enabled, State));
    Canvas.Rectangle(Knob);
    const int Cx = (Knob.Left + Knob.Right) / 2;
    for (int Dx : {-2, 0, 2})
        Line(Canvas, Cx + Dx, Knob.Top + 3, Cx + Dx, Knob.Bottom - 4);
    if (State.Focused) {
        Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
        ClearBrush(Canvas);
        Canvas.Rectangle(InflateRect(Where, -2, -2));
    }
}
