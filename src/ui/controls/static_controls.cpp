/*
 * Gives labels their caption and shapes a pen colour setter that tells the view of changes.
 */
#include "ui/controls/static_controls.h"

TLabel::TLabel(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption)
    : TControl(Parent, std::move(Name), BoundsRect) {
    SetCaption(Caption);
}

void TShape::SetPenColor(TColor Value) {
    if (Pen.Color == Value) return;
    Pen.Color = Value;
    Changed();
}
