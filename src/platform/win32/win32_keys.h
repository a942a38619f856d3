#pragma once
// The Windows program's keys and system messages in the program's words: the
// virtual-key codes and hotkey modifiers of the program's keys, what a
// WM_HOTKEY or a WM_DEVICECHANGE announces, and the screen-saver request the
// program drops.
#include "ports/key_names.h"
#include "ports/program_events.h"

#include <windows.h>

#include <optional>

// The virtual-key code of a key; 0 for a value that names no key.
UINT VirtualKeyOf(TKey Key);
// The MOD_* flags of the modifier keys.
UINT HotKeyModifiersOf(TModifiers Modifiers);
// The combination a WM_HOTKEY's lParam carries (the modifiers in the low
// word, the virtual key in the high word); none for a key or a modifier flag
// the program does not name.
std::optional<TKeyCombination> CombinationOfHotKey(LPARAM Bits);
// What a WM_DEVICECHANGE's event announces: an arrival or a completed
// removal; none for the other events.
std::optional<TDeviceChange> DeviceChangeOf(WPARAM Event);
// The system's request to start the screen saver, taken from the queue. The
// program drops it whether or not the keep-awake box is checked.
bool IsScreenSaverRequest(UINT Message, WPARAM W);
