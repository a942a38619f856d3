#pragma once
// TWin32Files: the files port over Win32, shared by the Windows program and
// the Windows build of tembrel-tool.
#include "ports/files_port.h"

class TWin32Files : public TFilesPort {
public:
    // The module's file name. Empty when the system does not tell.
    std::string ExecutablePath() override;
    // Reads the file as bytes, sharing it with writers. Anything but a file
    // on a disk (a pipe, a device) is refused, a file over the limit is not
    // read.
    TFileRead ReadWholeFile(const std::string& Path, std::string& Content) override;
    // Writes a temporary file made with a name of its own (Path + ".new-" and
    // six characters) beside Path, flushes it and moves it over Path in one
    // step. Temporary files that a run killed while saving left are removed
    // first, so they never pile up. False, with the temporary file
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
    // Beside the executable, as its settings: "tembrel-sound.journal".
    std::string SoundJournalPath() override;
    // The fixed file version of the executable's version resource.
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;
};
