#pragma once
// What a shell reports to the program: the one interface through which events
// of the system (a key command, a tray click, a change of the sound device,
// the session ending ...) reach the core. The core implements it; a shell
// holds a pointer to it and calls it on the GUI thread.

class TProgramEvents {
public:
    virtual ~TProgramEvents() = default;
};
