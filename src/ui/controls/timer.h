#pragma once
// Message-loop timer: the shell runs it while Enabled and calls Tick at each
// Interval.
#include "ui/controls/control.h"

class TTimer : public TObject {
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int Interval = 1000; // milliseconds
    TNotifyEvent OnTimer;
    // The shell's hook: the timer was started or stopped.
    std::function<void()> OnViewChanged;
    // One period has passed.
    void Tick();

private:
    bool FEnabled = false;
};
