#pragma once
// UTF-8 to the system's ANSI code page, refusing look-alikes: for files that
// other programs read in that code page.
#include <windows.h>

#include <string>

// False when a character has no form in the code page (Ansi is then
// unspecified). A system whose ANSI code page is UTF-8 takes the text as it is.
inline bool Utf8ToAnsiCodePage(const std::string& Text, std::string& Ansi) {
    Ansi.clear();
    if (Text.empty()) return true;
    if (GetACP() == CP_UTF8) {
        Ansi = Text;
        return true;
    }
    const int Bytes = static_cast<int>(Text.size());
    const int WideLength = MultiByteToWideChar(CP_UTF8, 0, Text.data(), Bytes, nullptr, 0);
    if (WideLength <= 0) return false;
    std::wstring Wide(static_cast<std::size_t>(WideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), Bytes, Wide.data(), WideLength);
    BOOL UsedDefault = FALSE;
    const int Length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), WideLength, nullptr, 0, nullptr, &UsedDefault);
    if (Length <= 0 || UsedDefault) return false;
    Ansi.assign(static_cast<std::size_t>(Length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), WideLength, Ansi.data(), Length, nullptr,
                        &UsedDefault);
    return !UsedDefault;
}
