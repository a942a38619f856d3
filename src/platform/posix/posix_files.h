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
    // The file beside the executable that the last SettingsFilePath passed
    // over.
    std::string RefusedSettingsFile() override;
    // Reads the file as bytes, never opening anything but a regular file and
    // never waiting on one. A folder or a file that cannot be opened reads as
    // missing. Refused, with a line on standard error: anything but a
    // regular file, a file whose owner is not the user or that the group or
    // others may write, or a link another user made. A larger file than the
    // limit is reported there too.
    TFileRead ReadWholeFile(const std::string& Path, std::string& Content) override;
    // Writes a temporary file made with a name of its own (Path + ".new-" and
    // six characters) beside the file it replaces, flushes it to the disk and
    // renames it over that file in one step; the new file keeps the old
    // one's permissions. A symbolic link at Path is followed: the file at the
    // end of its chain is replaced, in its own folder. Temporary files of the
    // user's that a run killed while saving left are removed first, so they
    // never pile up. False, with the temporary file removed and the file
    // untouched, when any step fails or the file is read-only or not a
    // regular file. Missing folders are not made.
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    // From GB18030 (a superset of GB2312 and GBK). Bytes that do not convert
    // become U+FFFD.
    std::string AnsiToUtf8(const std::string& Text) override;
    // To GB18030. False when a character has no form there.
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    // Text files here are UTF-8; a file in the old code page is still read
    // and kept in it.
    bool NewTextIsUtf8() override { return true; }
    // UserSoundJournalFile (see settings_location.h), its folders made; empty
    // when they cannot be.
    std::string SoundJournalPath() override;
    // False: executables carry no version resource here.
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;

private:
    std::string FRefusedSettingsFile;
};
