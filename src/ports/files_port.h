#pragma once
// Files: the settings file read whole and written atomically, its code page,
// and the program's paths.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.
#include <cstdint>
#include <string>

// The four numbers of a program's version, most significant first.
struct TFileVersion {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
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

    // Reads a whole file. False when it is missing or cannot be read; Content
    // is then left alone.
    virtual bool ReadWholeFile(const std::string& Path, std::string& Content) = 0;
    // Writes a whole file atomically: a temporary file beside it, once
    // complete, replaces Path. False on any failure (a read-only file
    // included); the old file is then left as it was.
    virtual bool ReplaceWholeFile(const std::string& Path, const std::string& Content) = 0;

    // Converts text in the code page a settings file without a byte-order
    // mark is written in (the system's ANSI code page) to UTF-8. Bytes that
    // do not convert become U+FFFD.
    virtual std::string AnsiToUtf8(const std::string& Text) = 0;
    // Converts UTF-8 text to that code page. False when some character has
    // no form in it (no look-alike is substituted); Ansi is then unspecified.
    virtual bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) = 0;

    // The version of an executable. False when it carries none.
    virtual bool ReadFileVersion(const std::string& Path, TFileVersion& Version) = 0;
};
