#pragma once
// What a shell reports to the program: the one interface through which events
// of the system (a key command, a tray click, a change of the sound device,
// the session ending ...) reach the core. The core implements it; a shell
// holds a pointer to it and calls it on the GUI thread.
#include "ports/key_names.h"

// A device that came or went, as the system announces it to every program.
enum class TDeviceChange { Arrived, Removed };

class TProgramEvents {
public:
    virtual ~TProgramEvents() = default;

    // ---- Keys, devices and a second start --------------------------------------
    // A combination held through the keys port was pressed (or a shell
    // reports one that looks so: the program checks it against its own).
    virtual void KeyCombinationPressed(const TKeyCombination& Combination) = 0;
    // A device came or went (a disc put into or taken out of a drive).
    virtual void DeviceChanged(TDeviceChange Change) = 0;
    // A second start asked the running program to come forward. ShowHidden:
    // a hidden main window is shown too (where a second start is the user
    // asking for the window); otherwise a hidden one stays hidden.
    virtual void RestoreRequested(bool ShowHidden) = 0;
};
