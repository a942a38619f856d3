/*
 * Converts between UTF-8 and UTF-16 by calling the system converter twice, first to measure and
 * then to fill a string of that size. Lengths are passed explicitly, so embedded NULs survive and
 * no terminator is counted.
 */
#include "platform/win32/win32_text.h"

#include <windows.h>

std::wstring Utf8ToWide(const std::string& Text) {
    // The converter treats a length of zero as an error, so empty text returns early.
    if (Text.empty()) return {};
    const int Length =
        MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    std::wstring Result(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(), Length);
    return Result;
}

std::string WideToUtf8(const std::wstring& Text) {
    if (Text.empty()) return {};
    const int Length = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string Result(static_cast<std::size_t>(Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(), Length,
                        nullptr, nullptr);
    return Result;
}

std::string WideToUtf8(const wchar_t* Text) {
    return Text ? WideToUtf8(std::wstring(Text)) : std::string();
}
