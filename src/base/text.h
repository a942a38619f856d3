#pragma once
// Small text helpers. All texts inside the program are UTF-8.
#include <cstdint>
#include <optional>
#include <string>

// printf-style formatting into a std::string.
std::string Format(const char* Pattern, ...) __attribute__((format(printf, 1, 2)));

std::string IntToStr(long long Value);

// Removes blanks, tabs and line breaks at both ends.
std::string Trim(const std::string& Text);

// ASCII letters compared without regard to case; other bytes must match.
bool SameText(const std::string& A, const std::string& B);
std::string LowerCaseAscii(std::string Text);
std::string UpperCaseAscii(std::string Text);

// Whether the bytes form well-formed UTF-8.
bool IsValidUtf8(const std::string& Text);

// UTF-16 little-endian bytes (no byte order mark) to UTF-8 and back. An
// unpaired surrogate or a malformed UTF-8 sequence becomes U+FFFD; an odd
// last byte is dropped.
std::string Utf16LeToUtf8(const std::string& Bytes);
std::string Utf8ToUtf16Le(const std::string& Text);

// Cuts a UTF-8 text after at most MaxChars code points.
std::string TruncateUtf8(const std::string& Text, std::size_t MaxChars);

// Integer in the settings file's notation: optional sign, then decimal digits,
// or hexadecimal digits after "$", "0x" or "0X". The value must fit a signed
// 32-bit integer (hexadecimal up to FFFFFFFF wraps into the negative range).
std::optional<int32_t> ParseProfileInt(const std::string& Text);

// Integer as the colour notation reads it: optional sign, decimal or "$" hex.
std::optional<int32_t> ParseDelphiInt(const std::string& Text);

// Whether a text given to the system to open is a link rather than a path: a
// scheme of at least two characters (a letter, then letters, digits, "+", "-"
// or "."), then ":". A drive ("C:\...") is no scheme.
bool HasUrlScheme(const std::string& Text);
