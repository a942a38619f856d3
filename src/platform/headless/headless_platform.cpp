#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "platform/win32/ansi_code_page.h"
#include "platform/win32/system_time.h"

#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/headless/headless_platform.h"

#include "platform/headless/headless_console.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

#ifdef _WIN32

std::wstring Widen(const std::string& Text, UINT CodePage) {
    if (Text.empty()) return {};
    const int Size = static_cast<int>(Text.size());
    const int Length = MultiByteToWideChar(CodePage, 0, Text.data(), Size, nullptr, 0);
    if (Length <= 0) return {};
    std::wstring Result(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CodePage, 0, Text.data(), Size, Result.data(), Length);
    return Result;
}

std::string Narrow(const std::wstring& Text) {
    if (Text.empty()) return {};
    const int Size = static_cast<int>(Text.size());
    const int Length = WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, nullptr, 0, nullptr, nullptr);
    if (Length <= 0) return {};
    std::string Result(static_cast<std::size_t>(Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, Result.data(), Length, nullptr, nullptr);
    return Result;
}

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

#else

const char ReplacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD

std::string FolderOf(const std::string& Path) {
    const std::size_t Separator = Path.find_last_of('/');
    return Separator == std::string::npos ? std::string(".") : Path.substr(0, Separator + 1);
}

bool WriteAll(int File, const std::string& Content) {
    std::size_t Done = 0;
    while (Done < Content.size()) {
        const ssize_t Written = write(File, Content.data() + Done, Content.size() - Done);
        if (Written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Done += static_cast<std::size_t>(Written);
    }
    return true;
}

#endif

} // namespace

// ---- Sound output -------------------------------------------------------------

bool THeadlessPlatform::HasSoundOutput() {
    return false;
}
bool THeadlessPlatform::ReadLevels(TSideLevels&) {
    return false;
}
bool THeadlessPlatform::WriteLevels(const TSideLevels&) {
    return false;
}
uint32_t THeadlessPlatform::WriteMasterLevel(uint16_t) {
    return 2; // the system's number for "no such device"
}
bool THeadlessPlatform::PlayClip(const std::string&, bool) {
    return false;
}

// ---- Application, windows and dialogs -----------------------------------------

void THeadlessPlatform::ProcessMessages() {}
void THeadlessPlatform::ShowMainWindow() {}
void THeadlessPlatform::HideMainWindow() {}
void THeadlessPlatform::TerminateApplication() {}
void THeadlessPlatform::HideApplicationWindow() {}
bool THeadlessPlatform::IsApplicationMinimized() {
    return false;
}
void THeadlessPlatform::RestoreApplication() {}
void THeadlessPlatform::BringApplicationToFront() {}
void THeadlessPlatform::DefaultSystemCommand(uint32_t) {}
void THeadlessPlatform::ShowException(const std::string& Text) {
    WriteStderr("Error: " + Text + "\n");
}
void THeadlessPlatform::ShowPlainMessage(const std::string& Text) {
    WriteStderr(Text + "\n");
}
int THeadlessPlatform::AskMessage(const std::string&, const std::string&, uint32_t, TBoxOwner) {
    return idCancel;
}
bool THeadlessPlatform::ChooseColorDialog(TColor&) {
    return false;
}
bool THeadlessPlatform::ChooseOpenFile(const std::string&, std::string&) {
    return false;
}
void THeadlessPlatform::ShellOpen(const std::string&) {}
void THeadlessPlatform::ShowAboutBox(const std::string&, const std::string&) {}
int THeadlessPlatform::PrimaryScreenWidth() {
    return 1024;
}
void THeadlessPlatform::WorkArea(int& Left, int& Top, int& Right, int& Bottom) {
    Left = 0;
    Top = 0;
    Right = 1024;
    Bottom = 768;
}

// ---- Notification bar -------------------------------------------------------

void THeadlessPlatform::NoticeBarShow() {}
void THeadlessPlatform::NoticeBarHide() {}
void THeadlessPlatform::NoticeBarSetTopmost(bool) {}

// ---- Files ----------------------------------------------------------------------

std::string THeadlessPlatform::ExecutablePath() {
#ifdef _WIN32
    std::wstring Buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Buffer.data(), static_cast<DWORD>(Buffer.size()));
        if (Length == 0) return {};
        if (Length < Buffer.size()) {
            Buffer.resize(Length);
            return Narrow(Buffer);
        }
        Buffer.resize(Buffer.size() * 2);
    }
#else
    std::error_code Error;
    const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
    return Error ? std::string() : Path.string();
#endif
}

bool THeadlessPlatform::ReadWholeFile(const std::string& Path, std::string& Content) {
#ifdef _WIN32
    const HANDLE File =
        CreateFileW(Widen(Path, CP_UTF8).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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
#else
    const int File = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (File < 0) return false;
    struct stat Info;
    bool Ok = fstat(File, &Info) == 0 && S_ISREG(Info.st_mode);
    std::string Result;
    char Buffer[65536];
    while (Ok) {
        const ssize_t Read = read(File, Buffer, sizeof Buffer);
        if (Read < 0) {
            if (errno == EINTR) continue;
            Ok = false;
        } else if (Read == 0) {
            break;
        } else {
            Result.append(Buffer, static_cast<std::size_t>(Read));
        }
    }
    close(File);
#endif
    if (!Ok) return false;
    Content = std::move(Result);
    return true;
}

bool THeadlessPlatform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
#ifdef _WIN32
    const std::wstring Target = Widen(Path, CP_UTF8);
    if (Target.empty()) return false;
    // A name of our own beside the target; one left behind by a crash is
    // stepped over, never reused.
    std::wstring Temporary;
    HANDLE File = INVALID_HANDLE_VALUE;
    for (int Attempt = 0; Attempt < 100 && File == INVALID_HANDLE_VALUE; ++Attempt) {
        Temporary = Target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(Attempt) +
                    L".tmp";
        File = CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (File == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (File == INVALID_HANDLE_VALUE) return false;
    bool Ok = WriteAll(File, Content) && FlushFileBuffers(File);
    Ok = CloseHandle(File) && Ok;
    // Moving over a read-only file fails, as the system's own writes would.
    Ok = Ok &&
         MoveFileExW(Temporary.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!Ok) DeleteFileW(Temporary.c_str());
    return Ok;
#else
    // The new file takes the old one's permissions; a read-only file is
    // refused rather than silently replaced.
    mode_t Mode = 0644;
    struct stat Old;
    if (stat(Path.c_str(), &Old) == 0) {
        if (!S_ISREG(Old.st_mode) || access(Path.c_str(), W_OK) != 0) return false;
        Mode = Old.st_mode & 07777;
    }
    // One temporary name beside the file: one left by a run that was killed
    // while saving is overwritten by the next save instead of piling up.
    const std::string Temporary = Path + ".new";
    const int File = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (File < 0) return false;
    bool Ok = fchmod(File, Mode) == 0 && WriteAll(File, Content) && fsync(File) == 0;
    Ok = close(File) == 0 && Ok;
    Ok = Ok && rename(Temporary.c_str(), Path.c_str()) == 0;
    if (!Ok) {
        unlink(Temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int Folder = open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Folder >= 0) {
        fsync(Folder);
        close(Folder);
    }
    return true;
#endif
}

std::string THeadlessPlatform::AnsiToUtf8(const std::string& Text) {
#ifdef _WIN32
    // The system's code page maps undefined bytes to U+FFFD by itself.
    return Narrow(Widen(Text, CP_ACP));
#else
    const iconv_t Converter = iconv_open("UTF-8", "GB18030");
    if (Converter == reinterpret_cast<iconv_t>(-1)) return Text;
    std::string Result;
    std::vector<char> Input(Text.begin(), Text.end());
    char* In = Input.data();
    std::size_t InLeft = Input.size();
    char Buffer[4096];
    while (InLeft > 0) {
        char* Out = Buffer;
        std::size_t OutLeft = sizeof Buffer;
        const std::size_t Done = iconv(Converter, &In, &InLeft, &Out, &OutLeft);
        Result.append(Buffer, static_cast<std::size_t>(Out - Buffer));
        if (Done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: mark one byte and go on.
            Result += ReplacementCharacter;
            ++In;
            --InLeft;
        }
    }
    iconv_close(Converter);
    return Result;
#endif
}

bool THeadlessPlatform::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
#ifdef _WIN32
    return Utf8ToAnsiCodePage(Text, Ansi);
#else
    Ansi.clear();
    if (Text.empty()) return true;
    const iconv_t Converter = iconv_open("GB18030", "UTF-8");
    if (Converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> Input(Text.begin(), Text.end());
    char* In = Input.data();
    std::size_t InLeft = Input.size();
    bool Converted = true;
    char Buffer[4096];
    while (InLeft > 0 && Converted) {
        char* Out = Buffer;
        std::size_t OutLeft = sizeof Buffer;
        const std::size_t Done = iconv(Converter, &In, &InLeft, &Out, &OutLeft);
        Ansi.append(Buffer, static_cast<std::size_t>(Out - Buffer));
        if (Done == static_cast<std::size_t>(-1) && errno != E2BIG) Converted = false;
    }
    iconv_close(Converter);
    return Converted;
#endif
}

bool THeadlessPlatform::ReadFileVersion(const std::string&, uint32_t&, uint32_t&) {
    return false;
}

// ---- System actions ---------------------------------------------------------------

uint32_t THeadlessPlatform::SystemVersionWord() {
    return 0x23F00206;
}
void THeadlessPlatform::EnableShutdownPrivilege() {}
bool THeadlessPlatform::ExitSystem(uint32_t, uint32_t) {
    return false;
}
uint32_t THeadlessPlatform::MciCommand(const std::string&) {
    return mmError;
}
void THeadlessPlatform::InjectKey(uint8_t, uint8_t, uint32_t, uintptr_t) {}
void THeadlessPlatform::InjectMouse(uint32_t, int32_t, int32_t, uint32_t, uintptr_t) {}
uint16_t THeadlessPlatform::AddGlobalAtom(const std::string&) {
    return 0;
}
bool THeadlessPlatform::RegisterGlobalHotKey(uint32_t, uint32_t, uint32_t) {
    return false;
}
void THeadlessPlatform::UnregisterGlobalHotKey(uint32_t) {}
THandle THeadlessPlatform::AllocateUtilityWindow(std::function<void(TMessage&)>) {
    return 0;
}
void THeadlessPlatform::DeallocateUtilityWindow(THandle) {}
intptr_t THeadlessPlatform::DefaultWindowProc(THandle, const TMessage&) {
    return 0;
}
void THeadlessPlatform::SetApplicationMessageHook(std::function<void(TMsg&, bool&)>) {}

// ---- Clock ------------------------------------------------------------------------

TSystemTime THeadlessPlatform::LocalTime() {
    TSystemTime Result;
#ifdef _WIN32
    SYSTEMTIME Now;
    GetLocalTime(&Now);
    Result = FromSystemTime(Now);
#else
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    tm Local{};
    localtime_r(&Now.tv_sec, &Local);
    Result.Year = static_cast<uint16_t>(Local.tm_year + 1900);
    Result.Month = static_cast<uint16_t>(Local.tm_mon + 1);
    Result.DayOfWeek = static_cast<uint16_t>(Local.tm_wday);
    Result.Day = static_cast<uint16_t>(Local.tm_mday);
    Result.Hour = static_cast<uint16_t>(Local.tm_hour);
    Result.Minute = static_cast<uint16_t>(Local.tm_min);
    // A leap second reads as the last second of its minute.
    Result.Second = static_cast<uint16_t>(std::min(Local.tm_sec, 59));
    Result.Milliseconds = static_cast<uint16_t>(Now.tv_nsec / 1000000);
#endif
    return Result;
}

int32_t THeadlessPlatform::TimeZoneBiasMinutes() {
#ifdef _WIN32
    TIME_ZONE_INFORMATION Zone;
    const DWORD Id = GetTimeZoneInformation(&Zone);
    LONG Bias = Zone.Bias;
    if (Id == TIME_ZONE_ID_DAYLIGHT)
        Bias += Zone.DaylightBias;
    else if (Id == TIME_ZONE_ID_STANDARD)
        Bias += Zone.StandardBias;
    else if (Id == TIME_ZONE_ID_INVALID)
        return 0;
    return static_cast<int32_t>(Bias);
#else
    const time_t Now = time(nullptr);
    tm Local{};
    localtime_r(&Now, &Local);
    return static_cast<int32_t>(-Local.tm_gmtoff / 60);
#endif
}

bool THeadlessPlatform::SetSystemLocalTime(const TSystemTime&) {
    return false;
}
// The tool runs no message loop, so no clock timer ever elapses.
void THeadlessPlatform::SetClockTimer(int32_t) {}

std::string THeadlessPlatform::DecimalSeparator() {
    return ".";
}
