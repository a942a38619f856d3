#pragma once
// Where the program keeps its settings file on a POSIX system, shared by the
// Linux program and tembrel-tool.
#include <string>

struct stat;

// Why a file of this status is not one the user may take for their own:
// "not a regular file", "owned by another user" or "writable by its group or
// others"; nullptr when it is.
const char* DistrustOf(const struct stat& Info);

// The user's folder for settings: $XDG_CONFIG_HOME, or ~/.config when that
// is unset or not an absolute path; without a trailing slash. Empty when the
// home folder is not known either.
std::string UserConfigFolder();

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

// Where the program keeps its journal of the changes it made to the sound
// system: $XDG_STATE_HOME/tembrel/sound-journal, or
// ~/.local/state/tembrel/sound-journal when that is unset or not an absolute
// path. Empty when the home folder is not known.
std::string UserSoundJournalFile();
