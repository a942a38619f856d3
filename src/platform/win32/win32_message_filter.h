#pragma once
// Messages an elevated copy must still hear from the user's other programs.
// User Interface Privilege Isolation drops messages above WM_USER (and the
// registered ones) that come from a process of lower integrity, such as
// Explorer's "TaskbarCreated" after it restarts and a second start's restore
// request, unless the receiving window lets them in.
#include <windows.h>

#include <vector>

// ChangeWindowMessageFilterEx's shape (Windows 7 and later).
using TChangeMessageFilter = BOOL(WINAPI*)(HWND Window, UINT Message, DWORD Action, void* Info);

// The system's ChangeWindowMessageFilterEx, looked up at run time; nullptr
// where the system has none.
TChangeMessageFilter SystemMessageFilter();

// Lets each of Messages reach Window from a process of lower integrity. False
// when there is no filter to change or it refused a message; the messages
// that could be let in are in all the same. A process that is not elevated
// receives them anyway.
bool LetInFromLowerIntegrity(HWND Window, const std::vector<UINT>& Messages,
                             TChangeMessageFilter Filter = SystemMessageFilter());
