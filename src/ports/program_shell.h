#pragma once
// What the program asks of a shell while it starts and ends: the shell's own
// parts (windows, the tray icon, the sound devices) made and taken down at
// their places in the one order the program keeps for every shell.

class TProgramShell {
public:
    virtual ~TProgramShell() = default;

    // ---- Start-up ---------------------------------------------------------------

    // The main window's models exist, the settings are not read yet: the
    // views of the main window and its controls, the tray icon, and what the
    // program needs before it reads its settings (the sound devices). Nothing
    // these views offer may run before the event loop.
    virtual void CreateMainViews() = 0;
    // The settings are read: the main window goes to its stored place.
    virtual void PlaceMainWindow() = 0;
    // The notice bar's model exists: its window.
    virtual void CreateNoticeBarView() = 0;
    // Whether the tray icon can be seen; without one the program shows its
    // window once at start-up, or it could not be reached.
    virtual bool TrayIconAvailable() { return true; }

    // ---- The end, after the event loop --------------------------------------------

    // Before the program's tear-down: what must no longer reach the program
    // while it saves and lets go (its clock timer).
    virtual void BeforeTearDown() {}
    // After the tear-down (settings saved, both channels back, keys free):
    // the tray icon goes.
    virtual void AfterTearDown() {}
    // The notice bar's window goes, before its model.
    virtual void ReleaseNoticeBarView() {}
    // The views of the main window's controls go, before the models they
    // watch: they unhook themselves from the controls, which live inside the
    // main window.
    virtual void ReleaseMainViews() = 0;
};
