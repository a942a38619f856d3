#pragma once
// TPosixFiles: the files port over POSIX calls, shared by the Linux program
// and tembrel-tool.
#include "ports/files_port.h"

class TPosixFiles : public TFilesPort {
public:
    // /proc/self/exe. Empty when the system does not tell.
    std::string ExecutablePath() override;
    // UserSettingsFile (see settings_location.h).
    std::string SettingsFilePath() override;
    // Reads the file as bytes. False when it is missing, not a regular file
    // or cannot be read.
    bool ReadWholeFile(const std::string& Path, std::string& Content) override;
    // Writes the one temporary name Path + ".new" beside Path (a leftover of
    // a run killed while saving is overwritten, never piles up), flushes it
    // to the disk and renames it over Path in one step; the new file keeps
    // the old one's permissions. False, with the temporary file removed and
    // Path untouched, when any step fails or Path is read-only or not a
    // regular file. Missing folders are not made.
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    // From GB18030 (a superset of GB2312 and GBK). Bytes that do not convert
    // become U+FFFD.
    std::string AnsiToUtf8(const std::string& Text) override;
    // To GB18030. False when a character has no form there.
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    // False: executables carry no version resource here.
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;
};
