#pragma once
// TPlatform: all the ports together, as one shell provides them. Every effect
// the program has on the system goes through one of them; the core never
// includes an OS header. A shell implements them all (Win32 under
// platform/win32, Qt and the X11 desktop under platform/linux, a null one for
// the command-line tool), and the tests use a recording fake.
//
// Rules for implementers:
// - All texts are UTF-8; convert at the OS boundary.
// - Calls come on the GUI thread only.
// - Methods must not throw, except where a method says so.
// - Names avoid the Win32 A/W macro names (PlaySound, MessageBox ...), so that
//   a shell can include <windows.h> before this header.
#include "ports/clock_port.h"
#include "ports/files_port.h"
#include "ports/keys_port.h"
#include "ports/network_port.h"
#include "ports/session_port.h"
#include "ports/sound_port.h"
#include "ports/windows_port.h"

class TPlatform;

// The ports one by one, as the program takes them: each part holds only the
// ones it uses. A shell that provides them all in one object hands that.
struct TPorts {
    // Not explicit: a shell's or a test's all-in-one platform is its ports.
    TPorts(TPlatform& Platform);
    TPorts(TSoundPort& SoundPort, TKeysPort& KeysPort, TSessionPort& SessionPort, TWindowsPort& WindowsPort,
           TFilesPort& FilesPort, TClockPort& ClockPort, TNetworkPort& NetworkPort)
        : Sound(SoundPort), Keys(KeysPort), Session(SessionPort), Windows(WindowsPort), Files(FilesPort),
          Clock(ClockPort), Network(NetworkPort) {}
    TSoundPort& Sound;
    TKeysPort& Keys;
    TSessionPort& Session;
    TWindowsPort& Windows;
    TFilesPort& Files;
    TClockPort& Clock;
    TNetworkPort& Network;
};

class TPlatform : public TSoundPort,
                  public TKeysPort,
                  public TSessionPort,
                  public TWindowsPort,
                  public TFilesPort,
                  public TClockPort,
                  public TNetworkPort {
public:
    ~TPlatform() override = default;
};

inline TPorts::TPorts(TPlatform& Platform)
    : TPorts(Platform, Platform, Platform, Platform, Platform, Platform, Platform) {}
