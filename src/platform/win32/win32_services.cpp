// The platform's system services on Windows: dialogs, the shell, files,
// privileges, the utility window that hears device broadcasts, and the clock.
#include "platform/win32/win32_platform.h"

#include "base/errors.h"
#include "platform/win32/ansi_code_page.h"
#include "platform/win32/system_time.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_text.h"
#include "ui/main_window/uwavvolume.h"

#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <vector>

namespace {

const wchar_t* const BoxCaption = L"lumora声道控制";

} // namespace

void TWin32Platform::ShowException(const std::string& Text) {
    const HWND Owner = FMainWnd && IsWindowVisible(FMainWnd) ? FMainWnd : nullptr;
    MessageBoxW(Owner, Utf8ToWide(Text).c_str(), BoxCaption,
                MB_OK | MB_ICONERROR | (Owner ? 0 : MB_TASKMODAL));
}

void TWin32Platform::ShowPlainMessage(const std::string& Text) {
    const HWND Owner = FMainWnd && IsWindowVisible(FMainWnd) ? FMainWnd : nullptr;
    MessageBoxW(Owner, Utf8ToWide(Text).c_str(), BoxCaption, MB_OK | (Owner ? 0 : MB_TASKMODAL));
}

HWND TWin32Platform::OwnerForBox(TBoxOwner Owner) const {
    if (Owner == TBoxOwner::None) return nullptr;
    return FMainWnd && IsWindowVisible(FMainWnd) ? FMainWnd : nullptr;
}

int TWin32Platform::AskMessage(const std::string& Text, const std::string& Caption, uint32_t Flags,
                               TBoxOwner Owner) {
    const HWND OwnerWindow = OwnerForBox(Owner);
    // Modal for the whole program unless the box is explicitly ownerless.
    const UINT Modality = Owner == TBoxOwner::Application && !OwnerWindow ? MB_TASKMODAL : 0;
    return MessageBoxW(OwnerWindow, Utf8ToWide(Text).c_str(), Utf8ToWide(Caption).c_str(), Flags | Modality);
}

bool TWin32Platform::ChooseColorDialog(TColor& Color) {
    static COLORREF Custom[16] = {};
    CHOOSECOLORW Choose{};
    Choose.lStructSize = sizeof Choose;
    Choose.hwndOwner = FMainWnd;
    Choose.rgbResult = static_cast<COLORREF>(Color) & 0x00FFFFFF;
    Choose.lpCustColors = Custom;
    Choose.Flags = CC_RGBINIT | CC_ANYCOLOR;
    if (!ChooseColorW(&Choose)) return false;
    Color = static_cast<TColor>(Choose.rgbResult & 0x00FFFFFF);
    return true;
}

bool TWin32Platform::ChooseOpenFile(const std::string& Filter, std::string& FileName) {
    // "name|patterns|name|patterns" becomes the system's NUL-separated list.
    std::wstring WideFilter = Utf8ToWide(Filter);
    for (wchar_t& C : WideFilter)
        if (C == L'|') C = L'\0';
    WideFilter.push_back(L'\0');
    WideFilter.push_back(L'\0');
    std::vector<wchar_t> Buffer(32768, L'\0');
    OPENFILENAMEW Open{};
    Open.lStructSize = sizeof Open;
    Open.hwndOwner = FMainWnd;
    Open.lpstrFilter = WideFilter.c_str();
    Open.nFilterIndex = 1;
    Open.lpstrFile = Buffer.data();
    Open.nMaxFile = static_cast<DWORD>(Buffer.size());
    Open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&Open)) return false;
    FileName = WideToUtf8(Buffer.data());
    return true;
}

void TWin32Platform::ShellOpen(const std::string& File) {
    ShellExecuteW(FMainWnd, L"open", Utf8ToWide(File).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TWin32Platform::ShowAboutBox(const std::string& Title, const std::string& Text) {
    ShellAboutW(FMainWnd, Utf8ToWide(Title).c_str(), Utf8ToWide(Text).c_str(), FIconLarge);
}

int TWin32Platform::PrimaryScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

void TWin32Platform::WorkArea(int& Left, int& Top, int& Right, int& Bottom) {
    RECT Area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Area, 0);
    Left = Area.left;
    Top = Area.top;
    Right = Area.right;
    Bottom = Area.bottom;
}

std::string TWin32Platform::ExecutablePath() {
    std::vector<wchar_t> Buffer(MAX_PATH);
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Buffer.data(), static_cast<DWORD>(Buffer.size()));
        if (Length < Buffer.size()) return WideToUtf8(std::wstring(Buffer.data(), Length));
        Buffer.resize(Buffer.size() * 2);
    }
}

bool TWin32Platform::ReadWholeFile(const std::string& Path, std::string& Content) {
    HANDLE File = CreateFileW(Utf8ToWide(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    std::string Data;
    char Buffer[16384];
    DWORD Read = 0;
    bool Ok = true;
    while ((Ok = ReadFile(File, Buffer, sizeof Buffer, &Read, nullptr)) && Read > 0)
        Data.append(Buffer, Read);
    CloseHandle(File);
    if (!Ok) return false;
    Content = std::move(Data);
    return true;
}

bool TWin32Platform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    const std::wstring Target = Utf8ToWide(Path);
    const std::wstring Temporary = Target + L".tmp" + std::to_wstring(GetCurrentProcessId());
    HANDLE File = CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    DWORD Written = 0;
    const bool Ok = WriteFile(File, Content.data(), static_cast<DWORD>(Content.size()), &Written, nullptr) &&
                    Written == Content.size() && FlushFileBuffers(File);
    CloseHandle(File);
    if (Ok &&
        MoveFileExW(Temporary.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(Temporary.c_str());
    return false;
}

std::string TWin32Platform::AnsiToUtf8(const std::string& Text) {
    if (Text.empty()) return {};
    const int Length = MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()), Wide.data(), Length);
    return WideToUtf8(Wide);
}

bool TWin32Platform::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    return Utf8ToAnsiCodePage(Text, Ansi);
}

bool TWin32Platform::ReadFileVersion(const std::string& Path, uint32_t& VersionMS, uint32_t& VersionLS) {
    const std::wstring File = Utf8ToWide(Path);
    DWORD Handle = 0;
    const DWORD Size = GetFileVersionInfoSizeW(File.c_str(), &Handle);
    if (Size == 0) return false;
    std::vector<char> Buffer(Size, 0);
    if (!GetFileVersionInfoW(File.c_str(), 0, Size, Buffer.data())) return false;
    VS_FIXEDFILEINFO* Info = nullptr;
    UINT Length = 0;
    if (!VerQueryValueW(Buffer.data(), L"\\", reinterpret_cast<void**>(&Info), &Length) || !Info)
        return false;
    VersionMS = Info->dwFileVersionMS;
    VersionLS = Info->dwFileVersionLS;
    return true;
}

void TWin32Platform::EnablePrivilege(const wchar_t* Name) {
    HANDLE Token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &Token)) return;
    TOKEN_PRIVILEGES Privileges{};
    Privileges.PrivilegeCount = 1;
    if (LookupPrivilegeValueW(nullptr, Name, &Privileges.Privileges[0].Luid)) {
        Privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(Token, FALSE, &Privileges, 0, nullptr, nullptr);
    }
    CloseHandle(Token);
}

void TWin32Platform::CreateUtilityWindow() {
    // A hidden top-level window (not a message-only one), so that broadcasts
    // such as device arrivals reach it.
    FUtilityWnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"TembrelUtilityWindow", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, FInstance, this);
}

void TWin32Platform::DestroyUtilityWindow() {
    if (FUtilityWnd) DestroyWindow(FUtilityWnd);
    FUtilityWnd = nullptr;
}

LRESULT CALLBACK TWin32Platform::StaticUtilityProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    auto* Self = OfWindow(Window, Msg, L);
    if (Self && Msg == WM_DEVICECHANGE) {
        if (const auto Change = DeviceChangeOf(W))
            if (TProgramEvents* Program = Self->FForm1.get())
                Self->Guarded([&] { Program->DeviceChanged(*Change); });
        return 0;
    }
    return DefWindowProcW(Window, Msg, W, L);
}

TSystemTime TWin32Platform::LocalTime() {
    SYSTEMTIME Now;
    GetLocalTime(&Now);
    return FromSystemTime(Now);
}

int32_t TWin32Platform::TimeZoneBiasMinutes() {
    TIME_ZONE_INFORMATION Zone{};
    const DWORD State = GetTimeZoneInformation(&Zone);
    int32_t Bias = Zone.Bias;
    if (State == TIME_ZONE_ID_DAYLIGHT)
        Bias += Zone.DaylightBias;
    else if (State == TIME_ZONE_ID_STANDARD)
        Bias += Zone.StandardBias;
    return Bias;
}

bool TWin32Platform::SetSystemLocalTime(const TSystemTime& Time) {
    EnablePrivilege(SE_SYSTEMTIME_NAME);
    const SYSTEMTIME New = ToSystemTime(Time);
    return SetLocalTime(&New) != FALSE;
}

std::string TWin32Platform::DecimalSeparator() {
    wchar_t Buffer[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Buffer, 8) <= 1) return ".";
    return WideToUtf8(Buffer);
}
