#include "platform/win32/win32_files.h"

#include "platform/win32/win32_text.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

bool WriteAll(HANDLE File, const std::string& Content) {
    std::size_t Done = 0;
    while (Done < Content.size()) {
        const DWORD Chunk = static_cast<DWORD>(std::min<std::size_t>(Content.size() - Done, 1u << 20));
        DWORD Written = 0;
        if (!WriteFile(File, Content.data() + Done, Chunk, &Written, nullptr) || Written == 0) return false;
        Done += Written;
    }
    return true;
}

} // namespace

std::string TWin32Files::ExecutablePath() {
    std::vector<wchar_t> Buffer(MAX_PATH);
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Buffer.data(), static_cast<DWORD>(Buffer.size()));
        if (Length == 0) return {};
        if (Length < Buffer.size()) return WideToUtf8(std::wstring(Buffer.data(), Length));
        Buffer.resize(Buffer.size() * 2);
    }
}

bool TWin32Files::ReadWholeFile(const std::string& Path, std::string& Content) {
    const HANDLE File =
        CreateFileW(Utf8ToWide(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    std::string Result;
    char Buffer[65536];
    bool Ok = true;
    for (;;) {
        DWORD Read = 0;
        if (!ReadFile(File, Buffer, sizeof Buffer, &Read, nullptr)) {
            Ok = false;
            break;
        }
        if (Read == 0) break;
        Result.append(Buffer, Read);
    }
    CloseHandle(File);
    if (!Ok) return false;
    Content = std::move(Result);
    return true;
}

bool TWin32Files::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    const std::wstring Target = Utf8ToWide(Path);
    if (Target.empty()) return false;
    const std::wstring Temporary = Target + L".new";
    const HANDLE File = CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    bool Ok = WriteAll(File, Content) && FlushFileBuffers(File);
    Ok = CloseHandle(File) && Ok;
    // Moving over a read-only file fails, as the system's own writes would.
    Ok = Ok &&
         MoveFileExW(Temporary.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!Ok) DeleteFileW(Temporary.c_str());
    return Ok;
}

std::string TWin32Files::AnsiToUtf8(const std::string& Text) {
    if (Text.empty()) return {};
    const int Size = static_cast<int>(Text.size());
    const int Length = MultiByteToWideChar(CP_ACP, 0, Text.data(), Size, nullptr, 0);
    if (Length <= 0) return {};
    std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, Text.data(), Size, Wide.data(), Length);
    return WideToUtf8(Wide);
}

bool TWin32Files::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    Ansi.clear();
    if (Text.empty()) return true;
    if (GetACP() == CP_UTF8) {
        Ansi = Text;
        return true;
    }
    const int Bytes = static_cast<int>(Text.size());
    const int WideLength = MultiByteToWideChar(CP_UTF8, 0, Text.data(), Bytes, nullptr, 0);
    if (WideLength <= 0) return false;
    std::wstring Wide(static_cast<std::size_t>(WideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), Bytes, Wide.data(), WideLength);
    BOOL UsedDefault = FALSE;
    const int Length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), WideLength, nullptr, 0,
                                           nullptr, &UsedDefault);
    if (Length <= 0 || UsedDefault) return false;
    Ansi.assign(static_cast<std::size_t>(Length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), WideLength, Ansi.data(), Length, nullptr,
                        &UsedDefault);
    return !UsedDefault;
}

bool TWin32Files::ReadFileVersion(const std::string& Path, TFileVersion& Version) {
    const std::wstring File = Utf8ToWide(Path);
    DWORD Handle = 0;
    const DWORD Size = GetFileVersionInfoSizeW(File.c_str(), &Handle);
    if (Size == 0) return false;
    std::vector<char> Buffer(Size, 0);
    if (!GetFileVersionInfoW(File.c_str(), 0, Size, Buffer.data())) return false;
    VS_FIXEDFILEINFO* Info = nullptr;
    UINT Length = 0;
    if (!VerQueryValueW(Buffer.data(), L"\\", reinterpret_cast<void**>(&Info), &Length) || !Info)
        return false;
    Version.Major = HIWORD(Info->dwFileVersionMS);
    Version.Minor = LOWORD(Info->dwFileVersionMS);
    Version.Release = HIWORD(Info->dwFileVersionLS);
    Version.Build = LOWORD(Info->dwFileVersionLS);
    return true;
}
