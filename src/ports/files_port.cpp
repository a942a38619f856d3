/*
 * Swaps the file name in the executable's path for the settings file's.
 */
#include "ports/files_port.h"

namespace {

const char SettingsFileName[] = "tembrel.ini";

} // namespace

std::string TFilesPort::SettingsFilePath() {
    const std::string Exe = ExecutablePath();
    const std::size_t Separator = Exe.find_last_of("\\/");
    // Keeps the trailing separator; an empty executable path leaves a bare, relative name.
    const std::string Folder = Separator == std::string::npos ? std::string() : Exe.substr(0, Separator + 1);
    return Folder + SettingsFileName;
}
