#pragma once
// TIniFile: the settings file as the Windows private-profile functions see
// it, read once when the object is made and written once by UpdateFile.
//
// - Sections and keys are matched without regard to ASCII case. A value
//   written under an existing section or key keeps the file's spelling of it.
// - Texts read are trimmed of surrounding blanks, lose one pair of matching
//   surrounding quotes ('...' or "...") and are cut after 2047 characters.
// - Integers read are decimal, or hexadecimal after "$", "0x" or "0X", within
//   the signed 32-bit range; anything else gives the caller's default.
// - Keys, sections and comments the program does not know are kept. A new
//   section goes at the end of the file, a new key at the end of its section,
//   so a file written from scratch lists them in the order written.
// - The file is written in UTF-8 without a BOM, with CRLF line ends on every
//   platform. A file that is not UTF-8 (an older one in the system's ANSI code
//   page) is converted when read; a UTF-8 BOM is skipped.
// - Writes are collected in memory. UpdateFile replaces the whole file at
//   once, so a failure never leaves half of the values on disk; writes that
//   were never flushed are dropped with the object.
#include "platform/platform.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr std::size_t IniValueMaxChars = 2047;

class TIniFile {
public:
    // Reads the file through the platform. A missing or unreadable file reads
    // as empty; nothing is created or checked here.
    TIniFile(TPlatform& Platform, std::string FileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }

    // The value of a key; Default when the key is missing (an empty value is
    // returned as the empty text).
    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) const;
    // The value of a key as an integer; Default when it is missing, empty or
    // not a number in range.
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const;

    // Sets a key, creating its section when needed. A line break cannot be
    // stored in the format, so each one in Value is written as a blank. A
    // value with surrounding blanks or quotes is written in quotes, so that
    // it reads back as it was.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    // Sets a key to a decimal integer (a minus sign for negative values).
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);

    // Whether values were written since the file was read or last updated.
    bool Modified() const { return FModified; }
    // The whole file as UpdateFile would write it.
    std::string Text() const;
    // Writes the file when values were written: a temporary file replaces the
    // old one only once it is complete. Throws EIniFileError
    // "Unable to write to %s" (the path) when that fails; the old file is
    // then left as it was and the values stay pending.
    void UpdateFile();

private:
    struct TData;
    TPlatform& FPlatform;
    std::string FFileName;
    std::unique_ptr<TData> FData;
    bool FModified = false;
};
