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

// Constants with the values the system gives them. Their names differ from the
// system headers' macros so that a shell may include both.

// Multimedia result codes and constants that the core uses.
constexpr uint32_t mmNoError = 0;
constexpr uint32_t mmError = 1;
constexpr uint32_t mmBadDeviceId = 2;
constexpr uint32_t mmNotSupported = 8;
constexpr uint32_t mixerrInvalLine = 1024;
constexpr uint32_t mixerrInvalControl = 1025;

constexpr uint32_t mixerLineDstSpeakers = 4;
constexpr uint32_t mixerGetLineInfoByComponentType = 3;
constexpr uint32_t mixerControlTypeVolume = 0x50030001;
constexpr uint32_t mixerGetLineControlsOneByType = 2;
constexpr uint32_t mixerSetControlDetailsValue = 0;

// Mixer records: the fields of the system's records that the program fills or
// reads. The shell maps them onto the system's own layouts.
struct TMixerLine {
    uint32_t ComponentType = 0; // in: which destination line
    uint32_t LineID = 0;        // out
    uint32_t Channels = 0;      // out
};

struct TMixerControl {
    uint32_t ControlID = 0;   // out
    uint32_t ControlType = 0; // out
    int64_t Minimum = 0;      // out
    int64_t Maximum = 0;      // out
};

struct TMixerLineControls {
    uint32_t LineID = 0;              // in
    uint32_t ControlType = 0;         // in
    uint32_t Controls = 0;            // in: number of control records
    TMixerControl* Control = nullptr; // out: filled by the call
};

struct TMixerControlDetails {
    uint32_t ControlID = 0;
    uint32_t Channels = 0; // 1: the value applies to all channels alike
    uint32_t MultipleItems = 0;
    uint32_t Value = 0; // one unsigned 32-bit value
};

// PlayResourceSound flags, as the system defines them.
constexpr uint32_t sndSync = 0x0000;
constexpr uint32_t sndAsync = 0x0001;
constexpr uint32_t sndResource = 0x00040004;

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

// Window messages and commands the core looks at.
constexpr uint32_t scMinimize = 0xF020;
constexpr uint32_t scClose = 0xF060;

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

    // ---- Sound output -------------------------------------------------------

    // Number of wave output devices (0 when there is none).
    virtual uint32_t WaveOutDeviceCount() = 0;
    // Reads the packed volume word of a wave output device (low word left,
    // high word right). Returns a multimedia result code; Volume is written
    // only on success.
    virtual uint32_t WaveOutReadVolume(uint32_t Device, uint32_t& Volume) = 0;
    // Writes the packed volume word. Returns a multimedia result code.
    virtual uint32_t WaveOutWriteVolume(uint32_t Device, uint32_t Volume) = 0;
    // Finds a line of a mixer (by component type with
    // mixerGetLineInfoByComponentType) and fills Line. Result code.
    virtual uint32_t MixerGetLineInfo(uint32_t Mixer, TMixerLine& Line, uint32_t Flags) = 0;
    // Finds controls of a line (one by type with
    // mixerGetLineControlsOneByType) and fills Controls.Control. Result code.
    virtual uint32_t MixerGetLineControls(uint32_t Mixer, TMixerLineControls& Controls, uint32_t Flags) = 0;
    // Sets the value of a control. Result code.
    virtual uint32_t MixerSetControlDetails(uint32_t Mixer, const TMixerControlDetails& Details,
                                            uint32_t Flags) = 0;
    // Plays a sound resource of the program by its lower-case name. With
    // sndAsync it starts the sound and returns at once; otherwise it returns
    // when the sound has finished. False when it could not be played.
    virtual bool PlayResourceSound(const std::string& Name, uint32_t Flags) = 0;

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

    // ---- Clock --------------------------------------------------------------

    // The local date and time now.
    virtual TSystemTime LocalTime() = 0;
    // UTC minus local time in minutes, daylight saving included (-480 for
    // UTC+8).
    virtual int32_t TimeZoneBiasMinutes() = 0;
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
