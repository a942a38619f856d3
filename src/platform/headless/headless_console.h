#pragma once
// The console of the command-line tool: arguments and output as UTF-8 bytes
// on every system.
#include <string>
#include <vector>

// Puts standard output and standard error in binary mode, so that the bytes
// written arrive unchanged (no line-end translation on Windows).
void PrepareConsole();

// The program's arguments, the program name first, in UTF-8 (on Windows
// taken from the wide command line, so that any file name comes through).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes the bytes and flushes. False when they could not all be written.
bool WriteStdout(const std::string& Bytes);
bool WriteStderr(const std::string& Bytes);
