#include "platform/win32/win32_files.h"

#include "platform/win32/win32_text.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// WriteFile may take fewer bytes than offered, so the loop advances by what was really written.
// Pieces are at most 1 MiB, which keeps the count within a DWORD: 2.5 MiB goes out in three writes
// if each is taken whole. A write of zero bytes counts as failure, or the loop would never end.
// Empty content succeeds without a write.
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

// A temporary file is the target's name, this, and six characters of its own.
const wchar_t TemporaryInfix[] = L".new-";
// Naming and clean-up both use this length; if they disagreed, leftovers would no longer be
// recognised.
const std::size_t TemporaryUniqueChars = 6;

// The array holds 36 characters and a terminating null; the subtraction below keeps the null from
// being drawn.
std::wstring UniqueChars(std::random_device& Random) {
    static const wchar_t Letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring Chars;
    for (std::size_t Index = 0; Index < TemporaryUniqueChars; ++Index)
        Chars += Letters[Random() % (sizeof Letters / sizeof Letters[0] - 1)];
    return Chars;
}

// Removes the temporary files that saves killed before their move left
// beside Target, so they never pile up; only plain files of that pattern.
void RemoveLeftovers(const std::wstring& Target) {
    const std::size_t Separator = Target.find_last_of(L"\\/");
    const std::wstring Folder = Separator == std::wstring::npos ? std::wstring() : Target.substr(0, Separator + 1);
    const std::wstring Prefix = Target.substr(Folder.size()) + TemporaryInfix;
    WIN32_FIND_DATAW Found;
    const HANDLE Search = FindFirstFileW((Target + TemporaryInfix + L"*").c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring Name = Found.cFileName;
        const DWORD Skip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        // The wildcard alone is too loose, since it accepts any ending. A leftover of b.ini has
        // exactly 10 + 6 = 16 characters; the prefix is compared without regard to case, as
        // Windows file names are.
        if (Name.size() == Prefix.size() + TemporaryUniqueChars && (Found.dwFileAttributes & Skip) == 0 &&
            _wcsnicmp(Name.c_str(), Prefix.c_str(), Prefix.size()) == 0)
            DeleteFileW((Folder + Name).c_str());
    } while (FindNextFileW(Search, &Found));
    FindClose(Search);
}

} // namespace

std::string TWin32Files::ExecutablePath() {
    std::vector<wchar_t> Buffer(MAX_PATH);
    for (;;) {
        // A truncated name is reported as a length equal to the buffer size, so only a smaller
        // length is complete. Otherwise the buffer doubles: 260, 520, 1040 and so on.
        const DWORD Length = GetModuleFileNameW(nullptr, Buffer.data(), static_cast<DWORD>(Buffer.size()));
        if (Length == 0) return {};
        if (Length < Buffer.size()) return WideToUtf8(std::wstring(Buffer.data(), Length));
        Buffer.resize(Buffer.size() * 2);
    }
}

std::string TWin32Files::SoundJournalPath() {
    const std::string Exe = ExecutablePath();
    const std::size_t Separator = Exe.find_last_of("\\/");
    if (Separator == std::string::npos) return {};
    return Exe.substr(0, Separator + 1) + "tembrel-sound.journal";
}

TFileRead TWin32Files::ReadWholeFile(const std::string& Path, std::string& Content) {
    const HANDLE File =
        CreateFileW(Utf8ToWide(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Every failure to open counts as missing, a denied access included.
    if (File == INVALID_HANDLE_VALUE) return TFileRead::frMissing;
    // Only a file on a disk: a pipe or a device of that name would make the
    // read wait.
    if (GetFileType(File) != FILE_TYPE_DISK) {
        CloseHandle(File);
        return TFileRead::frRefused;
    }
    LARGE_INTEGER Size{};
    TFileRead Result = TFileRead::frRead;
    if (!GetFileSizeEx(File, &Size))
        Result = TFileRead::frMissing;
    else if (static_cast<unsigned long long>(Size.QuadPart) > SettingsFileMaxBytes)
        Result = TFileRead::frTooLarge;
    std::string Bytes;
    char Buffer[65536];
    // Entered only when the size check passed. An empty file ends at the first read and still
    // counts as read.
    while (Result == TFileRead::frRead) {
        DWORD Read = 0;
        if (!ReadFile(File, Buffer, sizeof Buffer, &Read, nullptr)) {
            Result = TFileRead::frMissing;
            break;
        }
        if (Read == 0) break;
        Bytes.append(Buffer, Read);
        // It grew since its size was taken.
        if (Bytes.size() > SettingsFileMaxBytes) Result = TFileRead::frTooLarge;
    }
    CloseHandle(File);
    // Content changes only after a complete read; on any other result the caller's string keeps
    // its old value.
    if (Result == TFileRead::frRead) Content = std::move(Bytes);
    return Result;
}

bool TWin32Files::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    const std::wstring Target = Utf8ToWide(Path);
    if (Target.empty()) return false;
    RemoveLeftovers(Target);
    // A name of its own, made only when nobody has it: a file someone
    // prepared under a name known in advance is never written into.
    std::wstring Temporary;
    HANDLE File = INVALID_HANDLE_VALUE;
    std::random_device Random;
    // Only a name already taken leads to another try; any other error ends the save at once, with
    // no temporary file to remove.
    for (int Attempt = 0; Attempt < 100 && File == INVALID_HANDLE_VALUE; ++Attempt) {
        Temporary = Target + TemporaryInfix + UniqueChars(Random);
        File = CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (File == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (File == INVALID_HANDLE_VALUE) return false;
    // The bytes are flushed before the move, so the target's name is not given to data still
    // waiting in the cache.
    bool Ok = WriteAll(File, Content) && FlushFileBuffers(File);
    // CloseHandle stands first so that it runs even after a failed write. The file was opened
    // without sharing, so the handle must be closed before the move or the delete.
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
    // The first call only measures, the second converts. With the size passed explicitly, no
    // terminating null is counted.
    const int Length = MultiByteToWideChar(CP_ACP, 0, Text.data(), Size, nullptr, 0);
    if (Length <= 0) return {};
    std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, Text.data(), Size, Wide.data(), Length);
    return WideToUtf8(Wide);
}

bool TWin32Files::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    Ansi.clear();
    if (Text.empty()) return true;
    // WideCharToMultiByte does not accept a used-default flag for UTF-8, so this case must not
    // reach the calls below.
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
    // The measuring call already reports a character the code page lacks, so such text is refused
    // before Ansi is filled.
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
    // Info points into Buffer and is valid only as long as Buffer lives.
    if (!VerQueryValueW(Buffer.data(), L"\\", reinterpret_cast<void**>(&Info), &Length) || !Info)
        return false;
    // Each DWORD packs two 16-bit numbers: 0x00010002 gives Major 1 and Minor 2.
    Version.Major = HIWORD(Info->dwFileVersionMS);
    Version.Minor = LOWORD(Info->dwFileVersionMS);
    Version.Release = HIWORD(Info->dwFileVersionLS);
    Version.Build = LOWORD(Info->dwFileVersionLS);
    return true;
}
