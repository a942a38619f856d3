#pragma once
// Time-of-day editor that holds a full date and time value.
#include "base/date_time.h"
#include "ui/controls/control.h"

class TDateTimePicker : public TControl {
public:
    using TControl::TControl;
    TDateTime DateTime() const { return FDateTime; }
    // Replaces the date part and keeps the time of day. No event.
    void SetDate(TDateTime Value);
    // Replaces the time of day and keeps the date part. No event.
    void SetTime(TDateTime Value);
    // The user's edit of the time of day: OnChange runs when the value changes.
    void UserSetTime(TDateTime Value);
    TNotifyEvent OnChange;

private:
    TDateTime FDateTime = 0;
};
