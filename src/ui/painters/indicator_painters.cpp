/*
 * Works out the triangles of a direction indicator, paints them lit or dark on black, and paints
 * the bevelled panel. JoypadArrow is pure geometry in the control's own coordinates; PaintJoypad
 * moves its points to the place on the canvas and picks the colours. An empty point list is the
 * signal between the two that an arrow is not part of this indicator.
 */
#include "ui/painters/indicator_painters.h"

#include "ui/painters/paint_helpers.h"

#include <algorithm>

std::vector<TPoint> JoypadArrow(const TVrJoypad& Pad, TVrJoypadDirection Direction) {
    if (!Pad.Arrows.count(Direction)) return {};
    // One sideways arrow is enough to switch all the arrows to the cross geometry.
    const bool Across =
        Pad.Arrows.count(TVrJoypadDirection::jdLeft) || Pad.Arrows.count(TVrJoypadDirection::jdRight);
    const int W = Pad.Width(), H = Pad.Height();
    const int Cx = W / 2, Cy = H / 2;
    // Up and down only: each arrow takes half of the height. With left and
    // right as well the four point out from the middle like a cross.
    const int Half = std::max(2, (Across ? std::min(W, H) / 3 : W / 2 - 3));
    // Without sideways arrows, a 30 by 60 control gives Half = 12, Depth = min(12, 13) = 12 and
    // Gap = 3. The up arrow then has its base at y = 27 and its tip at y = 15.
    const int Depth = std::max(2, Across ? Half : std::min(Half, H / 4 - 2));
    const int Gap = Across ? Half / 2 + 1 : 3;
    switch (Direction) {
    case TVrJoypadDirection::jdUp:
        return {{Cx - Half, Cy - Gap}, {Cx, Cy - Gap - Depth}, {Cx + Half, Cy - Gap}};
    case TVrJoypadDirection::jdDown:
        return {{Cx - Half, Cy + Gap}, {Cx, Cy + Gap + Depth}, {Cx + Half, Cy + Gap}};
    case TVrJoypadDirection::jdLeft:
        return {{Cx - Gap, Cy - Half}, {Cx - Gap - Depth, Cy}, {Cx - Gap, Cy + Half}};
    case TVrJoypadDirection::jdRight:
        return {{Cx + Gap, Cy - Half}, {Cx + Gap + Depth, Cy}, {Cx + Gap, Cy + Half}};
    }
    return {};
}

void PaintJoypad(const TVrJoypad& Pad, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    FillSolid(Canvas, Where, clBlack);
    for (TVrJoypadDirection Direction : {TVrJoypadDirection::jdUp, TVrJoypadDirection::jdDown,
                                         TVrJoypadDirection::jdLeft, TVrJoypadDirection::jdRight}) {
        std::vector<TPoint> Points = JoypadArrow(Pad, Direction);
        if (Points.empty()) continue;
        for (TPoint& Point : Points)
            Point = {Point.X + Where.Left, Point.Y + Where.Top};
        // Arrows holds what the indicator shows, Directions() what is lit now; an arrow that is
        // shown but not active is still drawn, in the dark colour.
        const TColor Color = Pad.Directions().count(Direction) ? Pad.LitColor : Pad.DarkColor;
        SolidPen(Canvas, Color);
        SolidBrush(Canvas, Color);
        Canvas.Polygon(Points);
    }
}

void PaintBlotter(const TVrBlotter& Blotter, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    FillSolid(Canvas, Where, Blotter.Color);
    // Sunken: dark above and left, light below and right.
    Edge3D(Canvas, Where, clBtnShadow, clBtnHighlight);
    // The second edge lies one pixel inside the first, which makes the bevel two pixels deep.
    Edge3D(Canvas, InflateRect(Where, -1, -1), cl3DDkShadow, cl3DLight);
}
