// The session port of the Windows program: the end of the session, the CD
// door through MCI, injected input, and the version word behind the
// power-off question.
#include "platform/win32/win32_session.h"

#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_platform.h"

#include <mmsystem.h>

namespace {

// The word the old GetVersion call gives, built from the real version so
// that compatibility shims cannot disguise it.
DWORD SystemVersionWord() {
    OSVERSIONINFOW Info{};
    Info.dwOSVersionInfoSize = sizeof Info;
    using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto RtlGetVersion = reinterpret_cast<TRtlGetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    if (!RtlGetVersion || RtlGetVersion(&Info) != 0) return GetVersion();
    return (Info.dwBuildNumber & 0x7FFF) << 16 | (Info.dwMinorVersion & 0xFF) << 8 |
           (Info.dwMajorVersion & 0xFF);
}

} // namespace

UINT ExitFlagsOf(TSessionEnd How) {
    switch (How) {
    case TSessionEnd::Restart:
        return EWX_REBOOT | EWX_FORCEIFHUNG;
    case TSessionEnd::PowerOff:
        return EWX_POWEROFF | EWX_FORCEIFHUNG;
    case TSessionEnd::ShutDown:
        break;
    }
    return EWX_SHUTDOWN | EWX_FORCEIFHUNG;
}

bool CanPowerOffOf(DWORD VersionWord) {
    return (VersionWord & 0x80000000u) == 0;
}

bool TWin32Platform::EndSession(TSessionEnd How) {
    EnablePrivilege(SE_SHUTDOWN_NAME);
    return ExitWindowsEx(ExitFlagsOf(How), SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER |
                                               SHTDN_REASON_FLAG_PLANNED) != FALSE;
}

bool TWin32Platform::CanPowerOff() {
    return CanPowerOffOf(SystemVersionWord());
}

void TWin32Platform::MoveCdDoor(TCdDoor Door) {
    // Returns when the drive reports the movement done; the result is not
    // looked at.
    mciSendStringW(Door == TCdDoor::Open ? L"Set cdaudio door open wait" : L"Set cdaudio door closed wait",
                   nullptr, 0, FMainWnd);
}

void TWin32Platform::PressKey(TKey Key) {
    // A key-down alone, as the subtitle filter expects it.
    if (const UINT VirtualKey = VirtualKeyOf(Key)) keybd_event(static_cast<BYTE>(VirtualKey), 0, 0, 0);
}

void TWin32Platform::NudgeIdleTime() {
    mouse_event(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, 0);
}
