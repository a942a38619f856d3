#pragma once
// TPlatform: every effect the program has on the system goes through this one
// interface. The core never includes an OS header; a shell implements these
// methods (Win32 under platform/win32, a headless one for the command-line
// tool), and the tests use a recording fake.
//
// Rules for implementers:
// - All texts are UTF-8; convert at the OS boundary.
// - Calls come on the GUI thread only.
// - Methods must not throw, except where a method says so.
// - Names avoid the Win32 A/W macro names (PlaySound, MessageBox ...), so that
//   a shell can include <windows.h> before this header.
#include "base/color.h"
#include "base/date_time.h"
#include "ports/clock_port.h"
#include "ports/files_port.h"
#include "ports/keys_port.h"
#include "ports/network_port.h"
#include "ports/session_port.h"
#include "ports/sound_port.h"
#include "ports/windows_port.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using THandle = uintptr_t;

// A message as a window procedure sees it.
struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// A message as the message loop takes it from the queue.
struct TMsg {
    THandle Window = 0;
    uint32_t Message = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
};

// Constants with the values the system gives them. Their names differ from the
// system headers' macros so that a shell may include both.

// Multimedia result codes and constants that the core uses.
constexpr uint32_t mmNoError = 0;
constexpr uint32_t mmError = 1;
constexpr uint32_t mmBadDeviceId = 2;
constexpr uint32_t mmNotSupported = 8;

// Message box flags and results, as the system defines them.
constexpr uint32_t mbOk = 0x00;
constexpr uint32_t mbOkCancel = 0x01;
constexpr uint32_t mbIconQuestion = 0x20;
constexpr uint32_t mbIconInformation = 0x40;
constexpr int idOk = 1;
constexpr int idCancel = 2;

// Who owns a message box.
enum class TBoxOwner {
    None,       // no owner: the program's windows stay usable
    Application // modal for the whole program
};

// Shutdown request flags and reasons, as the system defines them.
constexpr uint32_t ewxShutdown = 0x01;
constexpr uint32_t ewxReboot = 0x02;
constexpr uint32_t ewxForce = 0x04;
constexpr uint32_t ewxPowerOff = 0x08;
constexpr uint32_t ewxForceIfHung = 0x10;
constexpr uint32_t shtdnReasonMajorOther = 0x00000000;
constexpr uint32_t shtdnReasonMinorOther = 0x00000000;
constexpr uint32_t shtdnReasonFlagPlanned = 0x80000000;

// Window messages and commands the core looks at.
constexpr uint32_t wmSysCommand = 0x0112;
constexpr uint32_t wmHotKey = 0x0312;
constexpr uint32_t wmDeviceChange = 0x0219;
constexpr uint32_t wmRestoreRequest = 0x1400;
constexpr uint32_t scMinimize = 0xF020;
constexpr uint32_t scClose = 0xF060;
constexpr uint32_t scScreenSave = 0xF140;
constexpr uint32_t dbtDeviceArrival = 0x8000;
constexpr uint32_t dbtDeviceRemoveComplete = 0x8004;
constexpr uint32_t modShift = 4;
constexpr uint32_t mouseEventMiddleUp = 0x0040;

// One datagram socket connected to one peer. Every failure is thrown as an
// EError whose text names it (these texts never reach the user).
class TDatagramTransport {
public:
    virtual ~TDatagramTransport() = default;
    // Resolves Host and connects a datagram socket to Host:Port. Fails when
    // the name cannot be resolved or the transport is already connected; a
    // failed connect leaves nothing open.
    virtual void Connect(const std::string& Host, uint16_t Port) = 0;
    // Sends the bytes as one datagram; fails unless all were sent.
    virtual void Send(const std::string& Bytes) = 0;
    // Waits up to TimeoutMs for one datagram from the connected peer (others
    // are not delivered) and returns at most MaxSize of its bytes; returns no
    // bytes when the time is up. Fails on a socket error.
    virtual std::string Receive(int TimeoutMs, std::size_t MaxSize) = 0;
    // Closes the socket; harmless when not connected.
    virtual void Disconnect() = 0;
};

// While the core moves onto the narrow ports, the wide interface is their sum
// plus what has not moved yet; a shell implements it as before.
class TPlatform : public TSoundPort,
                  public TKeysPort,
                  public TSessionPort,
                  public TWindowsPort,
                  public TFilesPort,
                  public TClockPort,
                  public TNetworkPort {
public:
    virtual ~TPlatform() = default;

    // ---- Application, windows and dialogs ----------------------------------

    // Runs every message pending on the GUI thread, then returns.
    virtual void ProcessMessages() = 0;
    // Makes the main window visible (it becomes the active window).
    virtual void ShowMainWindow() = 0;
    // Hides the main window.
    virtual void HideMainWindow() = 0;
    // Ends the message loop once the current message has been handled; the
    // shell then tears the program down.
    virtual void TerminateApplication() = 0;
    // Hides the application's own window, the one that owns the taskbar
    // button.
    virtual void HideApplicationWindow() = 0;
    // Whether the application is minimized.
    virtual bool IsApplicationMinimized() = 0;
    // Restores the minimized application.
    virtual void RestoreApplication() = 0;
    // Brings the application's last active visible window to the front.
    virtual void BringApplicationToFront() = 0;
    // The system's own handling of a wmSysCommand on the main window (a
    // minimize minimizes the whole application).
    virtual void DefaultSystemCommand(uint32_t Command) = 0;
    // The application's default error handler: shows Text in an error
    // message box owned by the program and returns when it is closed.
    virtual void ShowException(const std::string& Text) = 0;
    // A plain message box with the application's title and an OK button.
    virtual void ShowPlainMessage(const std::string& Text) = 0;
    // A message box with caption and flags (MB_*); returns idOk, idCancel ...
    virtual int AskMessage(const std::string& Text, const std::string& Caption, uint32_t Flags,
                           TBoxOwner Owner) = 0;
    // The system colour chooser, starting at Color. False when cancelled;
    // Color is then unchanged.
    virtual bool ChooseColorDialog(TColor& Color) = 0;
    // The open-file dialog with a filter of "name|patterns|..." pairs, the
    // first pair chosen. False when cancelled; FileName gets the full path.
    virtual bool ChooseOpenFile(const std::string& Filter, std::string& FileName) = 0;
    // Opens a file, program or URL with its registered handler (verb "Open",
    // shown normally, owned by the main window). The result is not reported.
    virtual void ShellOpen(const std::string& File) = 0;
    // The system's About box with a title and a further text (lines split by
    // a carriage return) and the program's icon, owned by the main window.
    virtual void ShowAboutBox(const std::string& Title, const std::string& Text) = 0;
    // The width of the primary screen in pixels.
    virtual int PrimaryScreenWidth() = 0;
    // The primary screen's work area (the screen without the taskbar), in
    // screen pixels; right and bottom exclusive.
    virtual void WorkArea(int& Left, int& Top, int& Right, int& Bottom) = 0;

    // ---- Notification bar window ------------------------------------------

    // Shows the bar docked to the bottom of the work area, without taking the
    // focus from whatever program has it.
    virtual void NoticeBarShow() = 0;
    // Hides the bar with a 200 ms fade; returns when it is hidden.
    virtual void NoticeBarHide() = 0;
    // Places the bar in or out of the topmost band, keeping its place, size
    // and activation state.
    virtual void NoticeBarSetTopmost(bool Topmost) = 0;

    // ---- Files --------------------------------------------------------------

    // Full path of the running executable.
    virtual std::string ExecutablePath() = 0;
    // Reads a whole file. False when it is missing or cannot be read.
    virtual bool ReadWholeFile(const std::string& Path, std::string& Content) = 0;
    // Writes a whole file safely: to a temporary file in the same folder,
    // which then replaces Path. False on any failure; the old file is then
    // left as it was.
    virtual bool ReplaceWholeFile(const std::string& Path, const std::string& Content) = 0;
    // Converts text in the system's ANSI code page to UTF-8.
    virtual std::string AnsiToUtf8(const std::string& Text) = 0;
    // Converts UTF-8 text to the system's ANSI code page, as the profile
    // functions write a settings file. False when some character has no form
    // in that code page (no look-alike is substituted); Ansi is then
    // unspecified.
    virtual bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) = 0;
    // The fixed version numbers of an executable's version resource (the
    // file version's high and low 32 bits). False when there are none.
    virtual bool ReadFileVersion(const std::string& Path, uint32_t& VersionMS, uint32_t& VersionLS) = 0;

    // ---- System actions -----------------------------------------------------

    // The system's version word; the top bit is set on the 95/98/Me family.
    virtual uint32_t SystemVersionWord() = 0;
    // Enables the shutdown privilege of the process (result not reported).
    virtual void EnableShutdownPrivilege() = 0;
    // Asks the system to end the session (EWX_* flags, SHTDN_* reason).
    // True when the request was accepted.
    virtual bool ExitSystem(uint32_t Flags, uint32_t Reason) = 0;
    // Runs an MCI command string with the main window as callback window and
    // no return buffer; returns when the device has finished. Result code.
    virtual uint32_t MciCommand(const std::string& Command) = 0;
    // One synthetic keyboard event.
    virtual void InjectKey(uint8_t VirtualKey, uint8_t ScanCode, uint32_t Flags, uintptr_t ExtraInfo) = 0;
    // One synthetic mouse event.
    virtual void InjectMouse(uint32_t Flags, int32_t Dx, int32_t Dy, uint32_t Data, uintptr_t ExtraInfo) = 0;
    // Adds a global atom and returns it (0 on failure).
    virtual uint16_t AddGlobalAtom(const std::string& Name) = 0;
    // Registers a system-wide hotkey on the main window. False when another
    // program holds the combination.
    virtual bool RegisterGlobalHotKey(uint32_t Id, uint32_t Modifiers, uint32_t VirtualKey) = 0;
    // Unregisters it (result not reported).
    virtual void UnregisterGlobalHotKey(uint32_t Id) = 0;
    // Creates a hidden top-level window that receives broadcast messages and
    // passes every message to Proc. Returns its handle.
    virtual THandle AllocateUtilityWindow(std::function<void(TMessage&)> Proc) = 0;
    // Destroys it.
    virtual void DeallocateUtilityWindow(THandle Window) = 0;
    // The system's default handling of a message of that window.
    virtual intptr_t DefaultWindowProc(THandle Window, const TMessage& Message) = 0;
    // Installs the hook that sees every message taken from the GUI thread's
    // queue before it is dispatched; Handled = true drops the message.
    virtual void SetApplicationMessageHook(std::function<void(TMsg&, bool&)> Hook) = 0;

    // ---- Clock --------------------------------------------------------------

    // The local date and time now.
    virtual TSystemTime LocalTime() = 0;
    // UTC minus local time in minutes, daylight saving included (-480 for
    // UTC+8).
    virtual int32_t TimeZoneBiasMinutes() = 0;
    // Sets the system clock to a local time (enabling the needed privilege).
    // False when the system refuses.
    virtual bool SetSystemLocalTime(const TSystemTime& Time) = 0;
    // Arms the one clock timer to elapse once, DelayMs milliseconds from now,
    // replacing any armed before; a negative delay disarms it. When it
    // elapses the shell calls TForm1::ClockTimerElapsed. The shell also calls
    // TForm1::ClockChanged when the system clock or time zone is changed and
    // when the machine resumes from sleep: a delay counted before then no
    // longer ends at the moment meant.
    virtual void SetClockTimer(int32_t DelayMs) = 0;
    // The decimal separator of the user's locale.
    virtual std::string DecimalSeparator() = 0;

    // ---- Network ------------------------------------------------------------

    // A new, unconnected datagram transport.
    virtual std::unique_ptr<TDatagramTransport> CreateDatagramTransport() = 0;
};
