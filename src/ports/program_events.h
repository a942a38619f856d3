#pragma once
// What a shell reports to the program: the one interface through which events
// of the system (a key command, a tray click, a change of the sound device,
// the session ending ...) reach the core. The core implements it; a shell
// holds a pointer to it and calls it on the GUI thread.

class TProgramEvents {
public:
    virtual ~TProgramEvents() = default;

    // ---- The clock ----------------------------------------------------------
    // The clock timer armed through TClockPort elapsed.
    virtual void ClockTimerElapsed() = 0;
    // The system clock or time zone was changed, or the machine resumed from
    // sleep: what the clocks show and when the timer is due must be planned
    // afresh.
    virtual void ClockChanged() = 0;
};
