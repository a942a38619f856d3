#pragma once
// The verbs of tembrel-tool. Each verb lives in its own file verb_<name>.cpp,
// is declared here and is listed in the table of main.cpp.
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
// writes to standard output the whole file it would write back at exit.
int RunSettingsVerb(const std::vector<std::string>& Arguments);
