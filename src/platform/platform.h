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


    // ---- Clock --------------------------------------------------------------

};
