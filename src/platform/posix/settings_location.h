#pragma once
// Where the program keeps its settings file on a POSIX system, shared by the
// Linux program and tembrel-tool.
#include <string>

// A tembrel.ini beside the executable when there is one that the user may
// trust (portable use): a regular file of the user's that neither the group
// nor others may write, reached by no link of someone else's. Otherwise
// $XDG_CONFIG_HOME/tembrel/tembrel.ini, or ~/.config/tembrel/tembrel.ini when
// that is unset or not an absolute path; a file beside the executable that
// is there but not trusted is then named in Refused and on standard error.
// Beside the executable also when the home folder is not known.
std::string UserSettingsFile(const std::string& ExecutablePath, std::string& Refused);

// Makes the missing folders above Path, readable by the user only. True when
// the folder of Path exists afterwards.
bool MakeParentFolders(const std::string& Path);
