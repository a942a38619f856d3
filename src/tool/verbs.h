#pragma once
// Verbs of tembrel-tool. Args holds the words after the verb. Each returns
// the exit code: 0 on success, 1 when the work failed, 2 for wrong usage.
#include "platform/platform.h"

#include <iosfwd>
#include <string>
#include <vector>

// clips HH:MM [--24]: the talking clock's clip names for that time on one
// line, separated by single blanks (12-hour phrasing unless --24).
int RunClipsVerb(const std::vector<std::string>& Args);
int RunClipsVerb(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

// query HOST [--port N]: one SNTP exchange as the time check makes it. Prints
// the server's time as local "yyyy-mm-dd hh:mm:ss.zzz" and the local clock's
// offset from it in seconds; never sets the clock.
int RunQueryVerb(TPlatform& Platform, const std::vector<std::string>& Args);
int RunQueryVerb(TPlatform& Platform, const std::vector<std::string>& Args, std::ostream& Out,
                 std::ostream& Err);
