#include "platform/posix/settings_location.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

const char FileName[] = "tembrel.ini";

std::string Environment(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value ? std::string(Value) : std::string();
}

} // namespace

std::string UserSettingsFile(const std::string& ExecutablePath) {
    const std::size_t Separator = ExecutablePath.find_last_of('/');
    const std::string Beside =
        (Separator == std::string::npos ? std::string() : ExecutablePath.substr(0, Separator + 1)) + FileName;
    struct stat Info;
    if (stat(Beside.c_str(), &Info) == 0 && S_ISREG(Info.st_mode)) return Beside;
    std::string Config = Environment("XDG_CONFIG_HOME");
    if (Config.empty() || Config[0] != '/') {
        const std::string Home = Environment("HOME");
        if (Home.empty() || Home[0] != '/') return Beside;
        Config = Home + "/.config";
    }
    while (Config.size() > 1 && Config.back() == '/')
        Config.pop_back();
    return Config + "/tembrel/" + FileName;
}

bool MakeParentFolders(const std::string& Path) {
    const std::size_t Separator = Path.find_last_of('/');
    if (Separator == std::string::npos || Separator == 0) return true;
    const std::string Folder = Path.substr(0, Separator);
    struct stat Info;
    if (stat(Folder.c_str(), &Info) == 0) return S_ISDIR(Info.st_mode);
    MakeParentFolders(Folder);
    return mkdir(Folder.c_str(), 0700) == 0 || errno == EEXIST;
}
