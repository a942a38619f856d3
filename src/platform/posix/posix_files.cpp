#include "platform/posix/posix_files.h"

#include "platform/posix/settings_location.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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

} // namespace

std::string TPosixFiles::ExecutablePath() {
    std::error_code Error;
    const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
    return Error ? std::string() : Path.string();
}

std::string TPosixFiles::SettingsFilePath() {
    return UserSettingsFile(ExecutablePath());
}

bool TPosixFiles::ReadWholeFile(const std::string& Path, std::string& Content) {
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
    if (!Ok) return false;
    Content = std::move(Result);
    return true;
}

bool TPosixFiles::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    // The new file takes the old one's permissions; a read-only file is
    // refused rather than silently replaced.
    mode_t Mode = 0644;
    struct stat Old;
    if (stat(Path.c_str(), &Old) == 0) {
        if (!S_ISREG(Old.st_mode) || access(Path.c_str(), W_OK) != 0) return false;
        Mode = Old.st_mode & 07777;
    }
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
}

std::string TPosixFiles::AnsiToUtf8(const std::string& Text) {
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
}

bool TPosixFiles::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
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
}

bool TPosixFiles::ReadFileVersion(const std::string&, TFileVersion&) {
    return false;
}
