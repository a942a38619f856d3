/*
 * Picks the paths of the settings file and the sound journal from environment variables, the home
 * folder and the executable's path, and makes the folders above a path on request. The choice
 * between the settings file beside the executable and the one in the user's folder rests on file
 * status alone; no file is opened here.
 */
#include "platform/posix/settings_location.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char FileName[] = "tembrel.ini";

std::string Environment(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value ? std::string(Value) : std::string();
}

} // namespace

// The first failing test names the reason, so a folder is "not a regular file" whoever owns it.
// The texts are literals: the caller frees nothing.
const char* DistrustOf(const struct stat& Info) {
    if (!S_ISREG(Info.st_mode)) return "not a regular file";
    if (Info.st_uid != geteuid()) return "owned by another user";
    if ((Info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by its group or others";
    return nullptr;
}

namespace {

// A user folder of the base directory rules: the variable's absolute path,
// else the default under the home folder; empty when neither is absolute.
std::string UserFolder(const char* Variable, const char* UnderHome) {
    std::string Folder = Environment(Variable);
    if (Folder.empty() || Folder[0] != '/') {
        const std::string Home = Environment("HOME");
        if (Home.empty() || Home[0] != '/') return {};
        Folder = Home + UnderHome;
    }
    // Callers append "/tembrel/...", so "/cfg//" becomes "/cfg"; a lone "/" stays.
    while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
    return Folder;
}

} // namespace

std::string UserConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", "/.config");
}

std::string UserSoundJournalFile() {
    const std::string State = UserFolder("XDG_STATE_HOME", "/.local/state");
    return State.empty() ? State : State + "/tembrel/sound-journal";
}

std::string UserSettingsFile(const std::string& ExecutablePath, std::string& Refused) {
    Refused.clear();
    const std::size_t Separator = ExecutablePath.find_last_of('/');
    const std::string Beside =
        (Separator == std::string::npos ? std::string() : ExecutablePath.substr(0, Separator + 1)) + FileName;
    const std::string Config = UserConfigFolder();
    if (Config.empty()) return Beside;
    const std::string Own = Config + "/tembrel/" + FileName;

    struct stat Link;
    // lstat also finds a link whose target is missing; the stat below then fails, and the link is
    // reported as refused.
    if (lstat(Beside.c_str(), &Link) != 0) return Own;
    // Anyone who may write the folder of a shared executable could have put
    // it there, with a program of theirs for the alarm to run.
    struct stat Info;
    const bool Trusted = (!S_ISLNK(Link.st_mode) || Link.st_uid == geteuid()) && stat(Beside.c_str(), &Info) == 0 &&
                         !DistrustOf(Info);
    if (Trusted) return Beside;
    Refused = Beside;
    std::fprintf(stderr, "tembrel: %s is not the user's own or others may change it: using %s instead.\n",
                 Beside.c_str(), Own.c_str());
    return Own;
}

bool MakeParentFolders(const std::string& Path) {
    const std::size_t Separator = Path.find_last_of('/');
    // A bare name or a file directly under the root needs no folder; this also ends the recursion.
    if (Separator == std::string::npos || Separator == 0) return true;
    const std::string Folder = Path.substr(0, Separator);
    struct stat Info;
    if (stat(Folder.c_str(), &Info) == 0) return S_ISDIR(Info.st_mode);
    // The result can be ignored: if an upper folder is still missing, mkdir below fails too.
    // EEXIST covers a folder that another process made since the stat.
    MakeParentFolders(Folder);
    return mkdir(Folder.c_str(), 0700) == 0 || errno == EEXIST;
}
