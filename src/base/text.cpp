/*
 * Provides the string helpers: formatting, trimming, ASCII case, UTF-8 and UTF-16 conversion,
 * integer parsing and a URL scheme test. Strings are plain bytes, normally UTF-8, and the UTF-16
 * functions keep two bytes per unit in the same string type. Everything that walks UTF-8 relies on
 * DecodeUtf8, whose result 0 marks a malformed sequence; each caller decides whether to reject it,
 * replace it or step over one byte.
 */
#include "base/text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

// Arguments must fit the pattern as for printf, so strings are passed with c_str().
std::string Format(const char* Pattern, ...) {
    va_list Args;
    va_start(Args, Pattern);
    va_list Copy;
    // Measuring uses up an argument list, so it runs on a copy and leaves Args for the real
    // output.
    va_copy(Copy, Args);
    const int Length = std::vsnprintf(nullptr, 0, Pattern, Copy);
    va_end(Copy);
    std::string Result;
    // An empty result and a formatting error (negative length) both return an empty string.
    if (Length > 0) {
        std::vector<char> Buffer(static_cast<std::size_t>(Length) + 1);
        std::vsnprintf(Buffer.data(), Buffer.size(), Pattern, Args);
        Result.assign(Buffer.data(), static_cast<std::size_t>(Length));
    }
    va_end(Args);
    return Result;
}

std::string IntToStr(long long Value) {
    return std::to_string(Value);
}

static bool IsBlank(char C) {
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

std::string Trim(const std::string& Text) {
    std::size_t First = 0;
    std::size_t Last = Text.size();
    while (First < Last && IsBlank(Text[First]))
        ++First;
    while (Last > First && IsBlank(Text[Last - 1]))
        --Last;
    return Text.substr(First, Last - First);
}

// Touches A to Z alone, so the bytes of multi-byte UTF-8 characters stay intact and the locale has
// no influence.
static char LowerAscii(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}
static char UpperAscii(char C) {
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

bool SameText(const std::string& A, const std::string& B) {
    // Case folding here never changes the length, so different sizes settle the answer.
    if (A.size() != B.size()) return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
    return true;
}

std::string LowerCaseAscii(std::string Text) {
    for (char& C : Text)
        C = LowerAscii(C);
    return Text;
}

std::string UpperCaseAscii(std::string Text) {
    for (char& C : Text)
        C = UpperAscii(C);
    return Text;
}

// Length of the UTF-8 sequence that starts at Text[Pos], or 0 when malformed;
// CodePoint receives its value.
static std::size_t DecodeUtf8(const std::string& Text, std::size_t Pos, uint32_t& CodePoint) {
    const auto Lead = static_cast<unsigned char>(Text[Pos]);
    std::size_t Length;
    CodePoint = Lead;
    if (Lead < 0x80) return 1;
    // The lead byte's high bits give the length and its low bits start the value: E2 82 AC has
    // length 3 and yields 0x20AC.
    if ((Lead & 0xE0) == 0xC0) {
        Length = 2;
        CodePoint = Lead & 0x1F;
    } else if ((Lead & 0xF0) == 0xE0) {
        Length = 3;
        CodePoint = Lead & 0x0F;
    } else if ((Lead & 0xF8) == 0xF0) {
        Length = 4;
        CodePoint = Lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed, and the loop below must not read
    // past it.
    if (Pos + Length > Text.size()) return 0;
    for (std::size_t I = 1; I < Length; ++I) {
        const auto Next = static_cast<unsigned char>(Text[Pos + I]);
        if ((Next & 0xC0) != 0x80) return 0;
        CodePoint = (CodePoint << 6) | (Next & 0x3F);
    }
    // Smallest value that needs each length, indexed by Length. It rejects overlong forms such as
    // C0 80, which would decode to 0; surrogates and values past 0x10FFFF are refused too.
    static const uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (CodePoint < Smallest[Length] || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
        return 0;
    return Length;
}

static std::size_t Utf8SequenceLength(const std::string& Text, std::size_t Pos) {
    uint32_t CodePoint;
    return DecodeUtf8(Text, Pos, CodePoint);
}

static const uint32_t ReplacementCodePoint = 0xFFFD;

static void AppendUtf8(std::string& Out, uint32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

static void AppendUtf16Le(std::string& Out, uint32_t Unit) {
    Out += static_cast<char>(Unit & 0xFF);
    Out += static_cast<char>(Unit >> 8);
}

std::string Utf16LeToUtf8(const std::string& Bytes) {
    std::string Result;
    // An odd byte at the end is dropped.
    const std::size_t Units = Bytes.size() / 2;
    const auto UnitAt = [&](std::size_t I) {
        return static_cast<uint32_t>(static_cast<unsigned char>(Bytes[2 * I])) |
               static_cast<uint32_t>(static_cast<unsigned char>(Bytes[2 * I + 1])) << 8;
    };
    for (std::size_t I = 0; I < Units; ++I) {
        const uint32_t Unit = UnitAt(I);
        if (Unit >= 0xD800 && Unit <= 0xDBFF && I + 1 < Units && UnitAt(I + 1) >= 0xDC00 &&
            UnitAt(I + 1) <= 0xDFFF) {
            AppendUtf8(Result, 0x10000 + ((Unit - 0xD800) << 10) + (UnitAt(I + 1) - 0xDC00));
            ++I;
        } else {
            // A surrogate without its partner is replaced, because its encoded form would not be
            // valid UTF-8.
            AppendUtf8(Result, Unit >= 0xD800 && Unit <= 0xDFFF ? ReplacementCodePoint : Unit);
        }
    }
    return Result;
}

std::string Utf8ToUtf16Le(const std::string& Text) {
    std::string Result;
    for (std::size_t Pos = 0; Pos < Text.size();) {
        uint32_t C;
        const std::size_t Length = DecodeUtf8(Text, Pos, C);
        if (Length == 0) C = ReplacementCodePoint;
        // Skipping a single byte after an error lets decoding resume at the next possible lead
        // byte; it also guarantees that the loop advances.
        Pos += Length == 0 ? 1 : Length;
        if (C >= 0x10000) {
            // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
            // lower ten bits DE00.
            AppendUtf16Le(Result, 0xD800 + ((C - 0x10000) >> 10));
            AppendUtf16Le(Result, 0xDC00 + ((C - 0x10000) & 0x3FF));
        } else {
            AppendUtf16Le(Result, C);
        }
    }
    return Result;
}

bool IsValidUtf8(const std::string& Text) {
    for (std::size_t Pos = 0; Pos < Text.size();) {
        const std::size_t Length = Utf8SequenceLength(Text, Pos);
        if (Length == 0) return false;
        Pos += Length;
    }
    return true;
}

// MaxChars counts code points, not bytes, so a valid sequence is never split: two characters of
// "aéb" are three bytes. A malformed byte counts as one character and is kept.
std::string TruncateUtf8(const std::string& Text, std::size_t MaxChars) {
    std::size_t Pos = 0;
    for (std::size_t Count = 0; Pos < Text.size() && Count < MaxChars; ++Count) {
        const std::size_t Length = Utf8SequenceLength(Text, Pos);
        Pos += Length == 0 ? 1 : Length;
    }
    return Text.substr(0, Pos);
}

static int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Shared by both notations: Text is already known to be non-empty.
static std::optional<int32_t> ParseInt(const std::string& Text, bool AllowZeroX) {
    std::size_t Pos = 0;
    bool Negative = false;
    if (Pos < Text.size() && (Text[Pos] == '-' || Text[Pos] == '+')) {
        Negative = Text[Pos] == '-';
        ++Pos;
    }
    bool Hex = false;
    if (Pos < Text.size() && Text[Pos] == '$') {
        Hex = true;
        ++Pos;
    } else if (AllowZeroX && Pos + 1 < Text.size() && Text[Pos] == '0' &&
               (Text[Pos + 1] == 'x' || Text[Pos + 1] == 'X')) {
        Hex = true;
        Pos += 2;
    }
    // A sign or a prefix with no digits after it is not a number.
    if (Pos >= Text.size()) return std::nullopt;
    uint64_t Magnitude = 0;
    for (; Pos < Text.size(); ++Pos) {
        const int Digit =
            Hex ? HexDigit(Text[Pos]) : (Text[Pos] >= '0' && Text[Pos] <= '9' ? Text[Pos] - '0' : -1);
        if (Digit < 0) return std::nullopt;
        Magnitude = Magnitude * (Hex ? 16 : 10) + static_cast<uint64_t>(Digit);
        // Checking after every digit keeps Magnitude far below the 64-bit limit, however long the
        // text is.
        if (Magnitude > 0xFFFFFFFFull) return std::nullopt;
    }
    if (Hex) {
        // Eight hexadecimal digits give the full 32-bit pattern.
        const auto Bits = static_cast<uint32_t>(Magnitude);
        const auto Value = static_cast<int32_t>(Bits);
        // Negation wraps in unsigned arithmetic, so "-$1" gives -1, as does "$FFFFFFFF".
        return Negative ? static_cast<int32_t>(0u - Bits) : Value;
    }
    if (Negative) {
        // The negative range reaches one further than the positive one: -2147483648 is accepted,
        // and the 64-bit negation keeps it from overflowing.
        if (Magnitude > 0x80000000ull) return std::nullopt;
        return static_cast<int32_t>(-static_cast<int64_t>(Magnitude));
    }
    if (Magnitude > 0x7FFFFFFFull) return std::nullopt;
    return static_cast<int32_t>(Magnitude);
}

// Blanks are not trimmed, so " 5" fails; both "$10" and "0x10" give 16.
std::optional<int32_t> ParseProfileInt(const std::string& Text) {
    if (Text.empty()) return std::nullopt;
    return ParseInt(Text, true);
}

// Trims first and knows "$" as the sole hexadecimal prefix; "0x10" fails at the x.
std::optional<int32_t> ParseDelphiInt(const std::string& Text) {
    const std::string Trimmed = Trim(Text);
    if (Trimmed.empty()) return std::nullopt;
    return ParseInt(Trimmed, false);
}

bool HasUrlScheme(const std::string& Text) {
    const std::size_t Colon = Text.find(':');
    // At least two characters must precede the colon, so a drive path such as "C:\x" does not
    // count as a URL.
    if (Colon == std::string::npos || Colon < 2) return false;
    const auto IsLetter = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); };
    if (!IsLetter(Text[0])) return false;
    // Only the part before the colon is examined, so "localhost:80" passes as well.
    for (std::size_t Index = 1; Index < Colon; ++Index) {
        const char C = Text[Index];
        if (!IsLetter(C) && !(C >= '0' && C <= '9') && C != '+' && C != '-' && C != '.') return false;
    }
    return true;
}
