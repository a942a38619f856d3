#pragma once
// The program's windows and dialogs: the main window, message boxes, the file and colour choosers, the notice bar's view.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.

class TWindowsPort {
public:
    virtual ~TWindowsPort() = default;
};
