/*
 * Keeps the state that control models share and links each control into its parent; a setter given
 * the value already held returns before the view is told.
 */
#include "ui/controls/control.h"

TControl::TControl(TControl* Parent, std::string Name, TRect BoundsRect)
    : FParent(Parent), FName(std::move(Name)), FBounds(BoundsRect) {
    // The list holds plain pointers in construction order and does not own the children.
    if (FParent) FParent->FChildren.push_back(this);
}

void TControl::Changed() {
    if (OnViewChanged) OnViewChanged();
}

void TControl::SetBoundsRect(const TRect& Value) {
    if (FBounds == Value) return;
    FBounds = Value;
    Changed();
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Changed();
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

void TControl::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed();
}
