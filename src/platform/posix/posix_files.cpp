#include "platform/posix/posix_files.h"

#include "platform/posix/settings_location.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char ReplacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD
// A temporary file is the target's name, this, and six characters of its own.
const char TemporaryInfix[] = ".new-";
const std::size_t TemporaryUniqueChars = 6;
// As the system gives up on a chain of links.
const int MaxLinkHops = 40;

// The folder part of Path with its slash; empty for a bare name.
std::string FolderPrefix(const std::string& Path) {
    const std::size_t Separator = Path.find_last_of('/');
    return Separator == std::string::npos ? std::string() : Path.substr(0, Separator + 1);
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

TFileRead Refuse(const std::string& Path, const char* Why) {
    std::fprintf(stderr, "tembrel: %s is %s: it is neither read nor written.\n", Path.c_str(), Why);
    return TFileRead::frRefused;
}

// What a file's status says about reading it as the user's own: a folder
// cannot be read (as a missing file); anything but a regular file, a file of
// someone else's or one that others may change is refused.
TFileRead Judge(const std::string& Path, const struct stat& Info) {
    if (S_ISDIR(Info.st_mode)) return TFileRead::frMissing;
    if (const char* Why = DistrustOf(Info)) return Refuse(Path, Why);
    if (static_cast<unsigned long long>(Info.st_size) > SettingsFileMaxBytes) {
        std::fprintf(stderr, "tembrel: %s is larger than %zu bytes: it is neither read nor written.\n",
                     Path.c_str(), SettingsFileMaxBytes);
        return TFileRead::frTooLarge;
    }
    return TFileRead::frRead;
}

// The file a save of Path writes: Path, or the end of the chain of symbolic
// links that starts there (which need not exist yet). Empty for a chain
// too long or unreadable.
std::string SaveTarget(std::string Path) {
    for (int Hop = 0; Hop < MaxLinkHops; ++Hop) {
        struct stat Info;
        if (lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Path;
        std::vector<char> Buffer(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 255) + 1);
        const ssize_t Length = readlink(Path.c_str(), Buffer.data(), Buffer.size());
        if (Length <= 0 || static_cast<std::size_t>(Length) >= Buffer.size()) return {};
        const std::string Link(Buffer.data(), static_cast<std::size_t>(Length));
        Path = Link[0] == '/' ? Link : FolderPrefix(Path) + Link;
    }
    return {};
}

// Removes the temporary files that saves killed before their rename left
// beside Target, so they never pile up. Only the user's own regular files of
// that name pattern go; anything else is not ours to remove.
void RemoveLeftovers(const std::string& Target) {
    const std::string Folder = FolderPrefix(Target);
    const std::string Prefix = Target.substr(Folder.size()) + TemporaryInfix;
    DIR* Listing = opendir(Folder.empty() ? "." : Folder.c_str());
    if (!Listing) return;
    const int FolderHandle = dirfd(Listing);
    while (const dirent* Entry = readdir(Listing)) {
        const std::string Name = Entry->d_name;
        if (Name.size() != Prefix.size() + TemporaryUniqueChars || Name.compare(0, Prefix.size(), Prefix) != 0)
            continue;
        struct stat Info;
        if (fstatat(FolderHandle, Name.c_str(), &Info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(Info.st_mode) &&
            Info.st_uid == geteuid())
            unlinkat(FolderHandle, Name.c_str(), 0);
    }
    closedir(Listing);
}

} // namespace

std::string TPosixFiles::ExecutablePath() {
    std::error_code Error;
    const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
    return Error ? std::string() : Path.string();
}

std::string TPosixFiles::SoundJournalPath() {
    const std::string Path = UserSoundJournalFile();
    return !Path.empty() && MakeParentFolders(Path) ? Path : std::string();
}

std::string TPosixFiles::SettingsFilePath() {
    FRefusedSettingsFile.clear();
    return UserSettingsFile(ExecutablePath(), FRefusedSettingsFile);
}

std::string TPosixFiles::RefusedSettingsFile() {
    return FRefusedSettingsFile;
}

TFileRead TPosixFiles::ReadWholeFile(const std::string& Path, std::string& Content) {
    // A link someone else made may point anywhere, a file of the user's
    // included, which the next save would then overwrite.
    struct stat Info;
    if (lstat(Path.c_str(), &Info) != 0) return TFileRead::frMissing;
    if (S_ISLNK(Info.st_mode) && Info.st_uid != geteuid()) return Refuse(Path, "a link of another user's");
    // Judged before it is opened, so that a device is never opened; and again
    // once open, in case it was swapped in between. Opening without waiting
    // keeps a pipe from holding the start up.
    if (stat(Path.c_str(), &Info) != 0) return TFileRead::frMissing;
    const TFileRead Before = Judge(Path, Info);
    if (Before != TFileRead::frRead) return Before;
    const int File = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (File < 0) return TFileRead::frMissing;
    TFileRead Result = fstat(File, &Info) == 0 ? Judge(Path, Info) : TFileRead::frMissing;
    std::string Bytes;
    char Buffer[65536];
    while (Result == TFileRead::frRead) {
        const ssize_t Read = read(File, Buffer, sizeof Buffer);
        if (Read < 0) {
            if (errno == EINTR) continue;
            Result = TFileRead::frMissing;
        } else if (Read == 0) {
            break;
        } else {
            Bytes.append(Buffer, static_cast<std::size_t>(Read));
            // It grew since it was judged.
            if (Bytes.size() > SettingsFileMaxBytes) Result = TFileRead::frTooLarge;
        }
    }
    close(File);
    if (Result == TFileRead::frRead) Content = std::move(Bytes);
    return Result;
}

bool TPosixFiles::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    const std::string Target = SaveTarget(Path);
    if (Target.empty()) return false;
    // The new file takes the old one's permissions; a read-only file is
    // refused rather than silently replaced.
    mode_t Mode = 0644;
    struct stat Old;
    if (stat(Target.c_str(), &Old) == 0) {
        if (!S_ISREG(Old.st_mode) || access(Target.c_str(), W_OK) != 0) return false;
        Mode = Old.st_mode & 07777;
    }
    RemoveLeftovers(Target);
    // A name of its own, made only when nobody has it: a file someone
    // prepared under a name known in advance is never written into.
    std::string Temporary = Target + TemporaryInfix + std::string(TemporaryUniqueChars, 'X');
    const int File = mkostemp(Temporary.data(), O_CLOEXEC);
    if (File < 0) return false;
    bool Ok = fchmod(File, Mode) == 0 && WriteAll(File, Content) && fsync(File) == 0;
    Ok = close(File) == 0 && Ok;
    Ok = Ok && rename(Temporary.c_str(), Target.c_str()) == 0;
    if (!Ok) {
        unlink(Temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string Folder = FolderPrefix(Target);
    const int FolderHandle = open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderHandle >= 0) {
        fsync(FolderHandle);
        close(FolderHandle);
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
