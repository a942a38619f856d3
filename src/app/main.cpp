// The program entry of the Windows program.
#include "platform/win32/win32_platform.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int) {
    TWin32Platform Program(Instance);
    return Program.Run();
}
