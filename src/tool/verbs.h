#pragma once
// The verbs of tembrel-tool. Each verb lives in its own file verb_<name>.cpp,
// is declared here and is listed in the table of main.cpp.
#include "ports/clock_port.h"
#include "ports/network_port.h"

#include <iosfwd>
#include <string>
#include <vector>

// Exit codes of the tool.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2; // the tool prints its usage text

// A verb gets the arguments after its name and returns the exit code.
using TVerbProc = int (*)(const std::vector<std::string>& Arguments);

struct TToolVerb {
    const char* Name;
    const char* Arguments;   // for the usage text, e.g. "FILE"
    const char* Description; // for the usage text; lines split by "\n"
    TVerbProc Run;
};

// settings FILE: reads FILE as the program reads its settings at start and
// writes to standard output the whole file it would write back at exit. On
// Linux FILE may be left out: the file the program itself uses.
int RunSettingsVerb(const std::vector<std::string>& Arguments);

// clips HH:MM [--24]: the talking clock's clip names for that time on one
// line, separated by single blanks (12-hour phrasing unless --24).
int RunClipsVerb(const std::vector<std::string>& Args);
int RunClipsVerb(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

// query HOST [--port N]: one SNTP exchange as the time check makes it. Prints
// the server's time as local "yyyy-mm-dd hh:mm:ss.zzz" and the local clock's
// offset from it in seconds; never sets the clock.
int RunQueryVerb(TNetworkPort& Network, TClockPort& Clock, const std::vector<std::string>& Args);
int RunQueryVerb(TNetworkPort& Network, TClockPort& Clock, const std::vector<std::string>& Args,
                 std::ostream& Out, std::ostream& Err);
