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
// - The file is read in any encoding the profile functions read: the system's
//   ANSI code page, UTF-8 with a BOM, UTF-16LE with a BOM (Notepad's
//   "Unicode"), and UTF-8 without a BOM as earlier versions of this program
//   wrote it. It is written back in the encoding it had, with CRLF line ends
//   on every platform; a new file (or one of plain ASCII) in the ANSI code
//   page, as the profile functions write it, or in UTF-8 with a BOM when a
//   text in it has no form in that code page, or when the bytes written would
//   read back as other text (a file read as ANSI because of bytes in lines
//   that are not kept may be valid UTF-8 without them). NUL bytes are left
//   out: they are no text.
// - Writes are collected in memory. UpdateFile replaces the whole file at
//   once, so a failure never leaves half of the values on disk; writes that
//   were never flushed are dropped with the object.
#include "ports/files_port.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr std::size_t IniValueMaxChars = 2047;

// How the file's bytes hold its text.
enum class TIniEncoding { ieAnsi, ieUtf8, ieUtf8Bom, ieUtf16Le };

class TIniFile {
public:
    // Reads the file through the files port. A file not read (missing,
    // unreadable, refused or too large: see ReadResult) reads as empty;
    // nothing is created here.
    TIniFile(TFilesPort& Files, std::string FileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    // What reading the file found.
    TFileRead ReadResult() const { return FReadResult; }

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
    // The whole file's text (UTF-8) as UpdateFile would write it.
    std::string Text() const;
    // The encoding the file is written in.
    TIniEncoding Encoding() const { return FEncoding; }
    // Writes the file when values were written: a temporary file replaces the
    // old one only once it is complete. Throws EIniFileError
    // "Unable to write to %s" (the path) when that fails; the old file is
    // then left as it was and the values stay pending.
    void UpdateFile();

private:
    // Text() in the file's encoding.
    std::string EncodedText();
    struct TData;
    TFilesPort& FFiles;
    std::string FFileName;
    std::unique_ptr<TData> FData;
    bool FModified = false;
    TFileRead FReadResult = TFileRead::frMissing;
    TIniEncoding FEncoding = TIniEncoding::ieAnsi;
};
