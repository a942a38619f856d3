/*
 * Tells the shell of starts and stops, and drops ticks arriving while disabled.
 */
#include "ui/controls/timer.h"

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    if (OnViewChanged) OnViewChanged();
}

void TTimer::Tick() {
    if (FEnabled && OnTimer) OnTimer(this);
}
