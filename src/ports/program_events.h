#pragma once
// What a shell reports to the program: the one interface through which events
// of the system (a key command, a tray click, a change of the sound device,
// the session ending ...) reach the core. The core implements it; a shell
// holds a pointer to it and calls it on the GUI thread.

class TProgramEvents {
public:
    virtual ~TProgramEvents() = default;

    // ---- Sound output -----------------------------------------------------
    // The sound output's level may no longer be the one the program knows:
    // the output answered for the first time (at start, or back after it was
    // away), another output became the default, or the level was changed
    // outside the program (the desktop's mixer, the keyboard's volume keys).
    // Never reported for the program's own writes. Called from the event
    // loop, never from inside a call the program made.
    virtual void SoundOutputChanged() = 0;
};
