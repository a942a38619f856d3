/*
 * Setters that clamp a control's value to its range, return early when nothing changes, then store
 * it and call Changed(). The slider and the switch run OnChange last, so a handler already reads
 * the new value.
 */
#include "ui/controls/vr_controls.h"

#include <algorithm>

void TVrTrackBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMinValue, FMaxValue);
    if (Value == FPosition) return;
    FPosition = Value;
    Changed();
    if (OnChange) OnChange(this);
}

void TVrTrackBar::SetRange(int MinValue, int MaxValue) {
    FMinValue = MinValue;
    // A maximum below the minimum is raised to it, because std::clamp needs ordered bounds.
    FMaxValue = std::max(MinValue, MaxValue);
    Changed();
    // Re-applying the position pulls it into the new range, so OnChange can run from here too.
    SetPosition(FPosition);
}

void TVrSwitch::SetOffset(int Value) {
    Value = std::clamp(Value, 0, FPositions - 1);
    if (Value == FOffset) return;
    FOffset = Value;
    Changed();
    if (OnChange) OnChange(this);
}

void TVrSwitch::SetPositions(int Value) {
    FPositions = std::max(1, Value);
    Changed();
    SetOffset(FOffset);
}

void TVrLevelBar::SetPosition(int Value) {
    Value = std::clamp(Value, MinValue, MaxValue);
    if (Value == FPosition) return;
    FPosition = Value;
    Changed();
}

void TVrNum::SetValue(int Value) {
    Value = std::clamp(Value, Min, Max);
    if (Value == FValue) return;
    FValue = Value;
    Changed();
}

void TVrJoypad::SetDirections(const TVrJoypadDirections& Value) {
    if (Value == FDirections) return;
    FDirections = Value;
    Changed();
}

TVrBlotter::TVrBlotter(TControl* Parent, std::string Name, TRect BoundsRect)
    : TControl(Parent, std::move(Name), BoundsRect) {
    Color = clBlack;
}
