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


// Window messages and commands the core looks at.
constexpr uint32_t scMinimize = 0xF020;
constexpr uint32_t scClose = 0xF060;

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


    // ---- Clock --------------------------------------------------------------

};
