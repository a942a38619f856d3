#pragma once
// UTF-8 inside, UTF-16 at the Windows boundary.
#include <string>

std::wstring Utf8ToWide(const std::string& Text);
std::string WideToUtf8(const std::wstring& Text);
std::string WideToUtf8(const wchar_t* Text);
