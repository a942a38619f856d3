// Starting at login on Windows: the value "Tembrel" under the user's Run key,
// holding the quoted path of the running executable (of a portable copy too:
// the copy that is running is the one that starts).
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text.h"

#include <windows.h>

#include <string>

namespace {

const wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t ValueName[] = L"Tembrel";

// The system allocates the text, so it is copied first and then given back with LocalFree. The
// line break that system messages end in is cut off. A code without a text still gives a message:
// 5 would become "错误 5".
std::string SystemMessage(LONG Code) {
    wchar_t* Text = nullptr;
    const DWORD Length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(Code), 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
    std::wstring Message = Length && Text ? std::wstring(Text, Length) : std::wstring();
    if (Text) LocalFree(Text);
    while (!Message.empty() && (Message.back() == L'\r' || Message.back() == L'\n' || Message.back() == L' '))
        Message.pop_back();
    std::string Result = WideToUtf8(Message);
    if (Result.empty()) Result = "错误 " + std::to_string(static_cast<long>(Code));
    return Result;
}

} // namespace

// Looks only at the value's presence and type. The path in it is not compared, so an entry written
// by another copy of the program also counts as on.
bool TWin32Platform::StartsAtLogin() {
    HKEY Key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, KEY_QUERY_VALUE, &Key) != ERROR_SUCCESS) return false;
    DWORD Type = 0;
    const LONG Status = RegQueryValueExW(Key, ValueName, nullptr, &Type, nullptr, nullptr);
    RegCloseKey(Key);
    return Status == ERROR_SUCCESS && (Type == REG_SZ || Type == REG_EXPAND_SZ);
}

bool TWin32Platform::SetStartAtLogin(bool On, std::string& Error) {
    HKEY Key = nullptr;
    // Opens the key, or makes it when the user has none yet.
    LONG Status = RegCreateKeyExW(HKEY_CURRENT_USER, RunKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                  nullptr, &Key, nullptr);
    if (Status == ERROR_SUCCESS) {
        if (On) {
            const std::wstring Command = L"\"" + Utf8ToWide(ExecutablePath()) + L"\"";
            // The size is in bytes and counts the closing null: a path of 8 characters is 10 with
            // its quotes and 11 with the null, so 22 bytes.
            Status = RegSetValueExW(Key, ValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(Command.c_str()),
                                    static_cast<DWORD>((Command.size() + 1) * sizeof(wchar_t)));
        } else {
            Status = RegDeleteValueW(Key, ValueName);
            // Switching off what was never on is a success.
            if (Status == ERROR_FILE_NOT_FOUND) Status = ERROR_SUCCESS;
        }
        RegCloseKey(Key);
    }
    if (Status == ERROR_SUCCESS) return true;
    // Error is written on failure only; after a success it keeps what the caller had in it.
    Error = SystemMessage(Status);
    return false;
}
