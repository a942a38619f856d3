#pragma once
// The program's windows and dialogs: the main window, message boxes, the file and colour choosers, the notice
// bar's view. Owned by the core and spoken in the program's own words; a shell implements it, the core tests
// use a recording fake.
#include "base/color.h"

#include <cstdint>
#include <string>

// What a message box asks of the user, and so its icon and buttons.
enum class TBoxKind {
    Information, // an information icon and an OK button
    Question     // a question icon, OK and Cancel
};

// How the user closed a message box. A box closed without a choice counts
// as Cancel when it has that button, else as Ok.
enum class TBoxAnswer { Ok, Cancel };

// Who owns a message box.
enum class TBoxOwner {
    None,       // no owner: the program's windows stay usable
    Application // modal for the whole program
};

// A command of the main window's title bar and system menu, as the program
// tells them apart.
enum class TWindowCommand {
    Close,    // the close button, the menu's close entry, Alt+F4
    Minimize, // the minimize button or entry
    Other     // anything else: the system handles it as usual
};

class TWindowsPort {
public:
    virtual ~TWindowsPort() = default;

    // ---- The application and its main window ---------------------------------

    // Runs every event pending on the GUI thread, then returns.
    virtual void ProcessMessages() = 0;
    // Makes the main window visible (it becomes the active window).
    virtual void ShowMainWindow() = 0;
    // Hides the main window.
    virtual void HideMainWindow() = 0;
    // Ends the event loop once the current event has been handled; the shell
    // then tears the program down.
    virtual void TerminateApplication() = 0;
    // Hides the application's own window, the one that owns the taskbar
    // button; nothing to do where there is none.
    virtual void HideApplicationWindow() {}
    // Whether the application is minimized.
    virtual bool IsApplicationMinimized() = 0;
    // Restores the minimized application.
    virtual void RestoreApplication() = 0;
    // Brings the application's last active visible window to the front.
    virtual void BringApplicationToFront() = 0;
    // The system's own handling of a command of the main window: a minimize
    // minimizes the whole application (the program hides the main window
    // itself); Other is what the system does with that command.
    virtual void DefaultWindowCommand(TWindowCommand Command) = 0;

    // ---- Dialogs ---------------------------------------------------------------

    // The application's default error handler: shows Text in an error
    // message box owned by the program and returns when it is closed.
    virtual void ShowException(const std::string& Text) = 0;
    // Reports an error where nobody is asked to answer (the program's standard
    // error) and returns at once: for an end nobody watches (a signal, the
    // session's end), which a message box would keep alive.
    virtual void ReportWithoutBox(const std::string& Text) = 0;
    // A plain message box with the application's title and an OK button.
    virtual void ShowPlainMessage(const std::string& Text) = 0;
    // A message box with a caption; returns when the user has answered.
    virtual TBoxAnswer AskMessage(const std::string& Text, const std::string& Caption, TBoxKind Kind,
                                  TBoxOwner Owner) = 0;
    // The system colour chooser, starting at Color. False when cancelled;
    // Color is then unchanged.
    virtual bool ChooseColorDialog(TColor& Color) = 0;
    // The open-file dialog with a filter of "name|patterns|..." pairs, the
    // first pair chosen. False when cancelled; FileName gets the full path.
    virtual bool ChooseOpenFile(const std::string& Filter, std::string& FileName) = 0;
    // Opens a file, program or URL with its registered handler, shown
    // normally, owned by the main window. The result is not reported.
    virtual void ShellOpen(const std::string& File) = 0;
    // The About box with a title and a further text (lines split by a
    // carriage return) and the program's icon, owned by the main window.
    virtual void ShowAboutBox(const std::string& Title, const std::string& Text) = 0;

    // ---- The screen --------------------------------------------------------------

    // The width of the primary screen in pixels.
    virtual int PrimaryScreenWidth() = 0;
    // The work area (the screen without the taskbar) the notice bar goes on:
    // the primary screen's, or where the system can tell, that of the screen
    // holding the window the user works in; in the units the views are laid
    // out in (screen pixels at the lowest density); right and bottom
    // exclusive.
    virtual void WorkArea(int& Left, int& Top, int& Right, int& Bottom) = 0;

    // ---- The focus -------------------------------------------------------------

    // The process of the program whose window has the keyboard focus now;
    // while one of this program's own windows or menus has it, the one that
    // had it last before. 0 when it cannot be known (no such window, or a
    // desktop that does not tell).
    virtual uint32_t FocusedProcess() { return 0; }

    // ---- The notice bar's view -------------------------------------------------

    // Shows the bar docked to the bottom of the work area, without taking the
    // focus from whatever program has it.
    virtual void NoticeBarShow() = 0;
    // Hides the bar with a 200 ms fade; returns when it is hidden.
    virtual void NoticeBarHide() = 0;
    // Places the bar in or out of the topmost band, keeping its place, size
    // and activation state.
    virtual void NoticeBarSetTopmost(bool Topmost) = 0;
};
