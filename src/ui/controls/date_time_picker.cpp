/*
 * Replaces one half of the stored date and time while keeping the other; only the user's path adds
 * the event.
 */
#include "ui/controls/date_time_picker.h"

void TDateTimePicker::SetDate(TDateTime Value) {
    const TDateTime NewValue = DateOf(Value) + TimeOf(FDateTime);
    if (NewValue == FDateTime) return;
    FDateTime = NewValue;
    Changed();
}

void TDateTimePicker::SetTime(TDateTime Value) {
    const TDateTime NewValue = DateOf(FDateTime) + TimeOf(Value);
    if (NewValue == FDateTime) return;
    FDateTime = NewValue;
    Changed();
}

void TDateTimePicker::UserSetTime(TDateTime Value) {
    // SetTime returns nothing, so the old value is kept to tell whether the edit changed it.
    const TDateTime Old = FDateTime;
    SetTime(Value);
    if (FDateTime != Old && OnChange) OnChange(this);
}
