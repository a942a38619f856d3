#pragma once
// What a shell reports to the program: the one interface through which events
// of the system (a key command, a tray click, a change of the sound device,
// the session ending ...) reach the core. The core implements it; a shell
// holds a pointer to it and calls it on the GUI thread.
#include "ports/windows_port.h"
#include "ports/key_names.h"

// A device that came or went, as the system announces it to every program.
enum class TDeviceChange { Arrived, Removed };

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

    // ---- The main window, the tray and the program's life -----------------------

    // The tray icon was double-clicked: the main window shows or hides.
    virtual void TrayDoubleClicked() = 0;
    // The mouse wheel turned over the tray icon by whole notches, away from
    // the user positive: the volume steps once per notch, as the volume keys
    // step it.
    virtual void TrayWheelTurned(int Notches) = 0;
    // The user asked for the main window (a second start on a desktop where
    // that means showing it; no tray to reach it from).
    virtual void ShowRequested() = 0;
    // A second start asked this one to come forward.
    virtual void RestoreRequested() = 0;
    // A command of the main window's title bar or system menu.
    virtual void MainWindowCommand(TWindowCommand Command) = 0;
    // The main window was moved or resized by the system; its model's bounds
    // already hold the new place.
    virtual void MainWindowMoved() = 0;
    virtual void MainWindowResized() = 0;
    // The main window became the active window.
    virtual void MainWindowActivated() = 0;
    // A request from outside to end the program (a close of the main window
    // sent by another program, a signal): ends it as the exit does.
    virtual void ExitRequested() = 0;
    // The session is about to end and may still be cancelled: the settings
    // are saved now.
    virtual void SessionEnding() = 0;
    // The session ends and the process with it, without the event loop's end:
    // the program's tear-down runs now.
    virtual void SessionEnded() = 0;

    // ---- Keys, devices and a second start --------------------------------------
    // A combination held through the keys port was pressed (or a shell
    // reports one that looks so: the program checks it against its own).
    virtual void KeyCombinationPressed(const TKeyCombination& Combination) = 0;
    // The desktop's service for global keys is missing or refused the
    // program: from now on the keys port holds combinations the older way,
    // which hears them only while a program of the X11 display has the focus.
    // What it held is gone; the program holds its keys again and tells the
    // user.
    virtual void KeysFellBack() = 0;
    // A device came or went (a disc put into or taken out of a drive).
    virtual void DeviceChanged(TDeviceChange Change) = 0;

    // ---- Sound output -----------------------------------------------------
    // The sound output's level may no longer be the one the program knows:
    // the output answered for the first time (at start, or back after it was
    // away), another output became the default, or the level was changed
    // outside the program (the desktop's mixer, the keyboard's volume keys).
    // Never reported for the program's own writes. Called from the event
    // loop, never from inside a call the program made.
    virtual void SoundOutputChanged() = 0;
};
