#pragma once
// The session port's Windows terms: the ExitWindowsEx flags of an end of the
// session, and what the version word says about powering off.
#include "ports/session_port.h"

#include <windows.h>

// Running programs are asked to close; only one that hangs is closed by force.
UINT ExitFlagsOf(TSessionEnd How);
// The 95/98/Me family (top bit of the version word set) cannot power off by
// request; it shuts down.
bool CanPowerOffOf(DWORD VersionWord);
