#pragma once
// Where the program keeps its settings file on a POSIX system, shared by the
// Linux program and tembrel-tool.
#include <string>

// A tembrel.ini beside the executable when there is one (portable use);
// otherwise $XDG_CONFIG_HOME/tembrel/tembrel.ini, or
// ~/.config/tembrel/tembrel.ini when that is unset or not an absolute path.
// Beside the executable also when the home folder is not known.
std::string UserSettingsFile(const std::string& ExecutablePath);

// Makes the missing folders above Path, readable by the user only. True when
// the folder of Path exists afterwards.
bool MakeParentFolders(const std::string& Path);
