#pragma once
// TWin32Files: the files port over Win32, shared by the Windows program and
// the Windows build of tembrel-tool.
#include "ports/files_port.h"

class TWin32Files : public TFilesPort {
public:
    // The module's file name. Empty when the system does not tell.
    std::string ExecutablePath() override;
    // Reads the file as bytes, sharing it with writers. False when it is
    // missing or cannot be read.
    bool ReadWholeFile(const std::string& Path, std::string& Content) override;
    // Writes the one temporary name Path + ".new" beside Path (a leftover of
    // a run killed while saving is overwritten, never piles up), flushes it
    // and moves it over Path in one step. False, with the temporary file
    // removed and Path untouched, when any step fails or Path is a read-only
    // file or a folder.
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    // From the system's ANSI code page, which maps undefined bytes to U+FFFD
    // by itself.
    std::string AnsiToUtf8(const std::string& Text) override;
    // To the system's ANSI code page, refusing look-alikes (other programs
    // read the file in that code page). A system whose ANSI code page is
    // UTF-8 takes the text as it is.
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    // The fixed file version of the executable's version resource.
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;
};
