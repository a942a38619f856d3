#pragma once
// Files: the settings file read whole and written atomically, its code page,
// and the program's paths.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.
#include <cstddef>
#include <cstdint>
#include <string>

// The four numbers of a program's version, most significant first.
struct TFileVersion {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};

// The largest settings file read: anything bigger is no settings file of
// the program's, and reading it would only cost time and memory.
constexpr std::size_t SettingsFileMaxBytes = std::size_t(1) << 20;

// What reading a whole file found.
enum class TFileRead {
    frRead,     // read whole
    frMissing,  // missing, or it cannot be read (a folder, no permission)
    frRefused,  // not a regular file, or one that someone other than the user
                // owns or may write: nobody else's file steers the program
    frTooLarge, // more than SettingsFileMaxBytes
};

class TFilesPort {
public:
    virtual ~TFilesPort() = default;

    // Full path of the running executable; empty when the system does not
    // tell.
    virtual std::string ExecutablePath() = 0;
    // Where the program keeps its settings. By default a tembrel.ini beside
    // the executable; a platform with a place of its own for a user's
    // settings names that.
    virtual std::string SettingsFilePath();
    // A settings file passed over in favour of the user's own because it
    // could not be trusted (one beside the executable that someone else owns
    // or may write); empty when none was. Valid once SettingsFilePath ran.
    virtual std::string RefusedSettingsFile() { return {}; }

    // Reads a whole file of at most SettingsFileMaxBytes, without waiting on
    // whatever sits at Path (a pipe is refused, not opened for reading);
    // Content is changed only when the result is frRead.
    virtual TFileRead ReadWholeFile(const std::string& Path, std::string& Content) = 0;
    // Writes a whole file atomically: a temporary file of a name of its own,
    // made only if no file has it, is filled and then replaces Path. A
    // symbolic link at Path stays a link: its target is replaced. False on
    // any failure (a read-only file included); the old file is then left as
    // it was.
    virtual bool ReplaceWholeFile(const std::string& Path, const std::string& Content) = 0;

    // Converts text in the code page a settings file without a byte-order
    // mark is written in (the system's ANSI code page) to UTF-8. Bytes that
    // do not convert become U+FFFD.
    virtual std::string AnsiToUtf8(const std::string& Text) = 0;
    // Converts UTF-8 text to that code page. False when some character has
    // no form in it (no look-alike is substituted); Ansi is then unspecified.
    virtual bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) = 0;
    // Whether a settings file that shows no encoding of its own (a new one,
    // or one of plain ASCII) is written in UTF-8, as the system's editors
    // expect, rather than in the ANSI code page.
    virtual bool NewTextIsUtf8() { return false; }

    // Where the program keeps the journal of what it changed in the sound
    // system, so that a start after an end that did not clean up can undo
    // it; its folder exists once this answered. Empty: no journal is kept.
    virtual std::string SoundJournalPath() { return {}; }

    // The version of an executable. False when it carries none.
    virtual bool ReadFileVersion(const std::string& Path, TFileVersion& Version) = 0;
};
