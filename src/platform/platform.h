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

    // Sets the system clock to a local time (enabling the needed privilege).
    // False when the system refuses.
    virtual bool SetSystemLocalTime(const TSystemTime& Time) = 0;
};
