// The platform's system services on Windows: dialogs, the shell, files,
// privileges, the utility window that hears device broadcasts, and the clock
// (its readings from the room shared with the tool).
#include "platform/win32/win32_platform.h"

#include "base/errors.h"
#include "base/text.h"
#include "platform/win32/system_time.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_keys.h"
#include "program/program.h"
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

void TWin32Platform::ReportWithoutBox(const std::string& Text) {
    // A windowed program has a standard error only when started with one
    // (from a console, or redirected); the debugger hears it always.
    const std::wstring Line = L"tembrel: " + Utf8ToWide(Text) + L"\n";
    OutputDebugStringW(Line.c_str());
    std::fprintf(stderr, "tembrel: %s\n", Text.c_str());
    std::fflush(stderr);
}

void TWin32Platform::ShowPlainMessage(const std::string& Text) {
    const HWND Owner = FMainWnd && IsWindowVisible(FMainWnd) ? FMainWnd : nullptr;
    MessageBoxW(Owner, Utf8ToWide(Text).c_str(), BoxCaption, MB_OK | (Owner ? 0 : MB_TASKMODAL));
}

HWND TWin32Platform::OwnerForBox(TBoxOwner Owner) const {
    if (Owner == TBoxOwner::None) return nullptr;
    return FMainWnd && IsWindowVisible(FMainWnd) ? FMainWnd : nullptr;
}

TBoxAnswer TWin32Platform::AskMessage(const std::string& Text, const std::string& Caption, TBoxKind Kind,
                                      TBoxOwner Owner) {
    const HWND OwnerWindow = OwnerForBox(Owner);
    // Modal for the whole program unless the box is explicitly ownerless.
    const UINT Modality = Owner == TBoxOwner::Application && !OwnerWindow ? MB_TASKMODAL : 0;
    const UINT Style =
        Kind == TBoxKind::Question ? MB_OKCANCEL | MB_ICONQUESTION : MB_OK | MB_ICONINFORMATION;
    const int Answer =
        MessageBoxW(OwnerWindow, Utf8ToWide(Text).c_str(), Utf8ToWide(Caption).c_str(), Style | Modality);
    return Answer == IDOK ? TBoxAnswer::Ok : TBoxAnswer::Cancel;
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
    std::wstring Target = Utf8ToWide(File);
    // A path that begins like a switch ("-x", "/x") is handed over in full,
    // so that the program it opens in cannot read it as one. Other names are
    // left as they are: the system finds "calc.exe" on its own.
    if (!HasUrlScheme(File) && !Target.empty() && (Target[0] == L'-' || Target[0] == L'/')) {
        const DWORD Length = GetFullPathNameW(Target.c_str(), 0, nullptr, nullptr);
        std::wstring Full(Length, L'\0');
        const DWORD Written = Length ? GetFullPathNameW(Target.c_str(), Length, Full.data(), nullptr) : 0;
        if (Written == 0 || Written >= Length) return;
        Full.resize(Written);
        Target = Full;
    }
    ShellExecuteW(FMainWnd, L"open", Target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TWin32Platform::ShowAboutBox(const std::string& Title, const std::string& Text) {
    ShellAboutW(FMainWnd, Utf8ToWide(Title).c_str(), Utf8ToWide(Text).c_str(), FIconLarge);
}

int TWin32Platform::PrimaryScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

void TWin32Platform::WorkArea(int& Left, int& Top, int& Right, int& Bottom) {
    // The bar shows where the user looks: on the monitor of the foreground
    // window. The core lays it out in its own units; NoticeBarShow places the
    // window on the same area in pixels.
    FBarArea = ForegroundWorkArea();
    const TRect Units = UnscaledFromDpi(FBarArea.Area, FBarArea.Dpi);
    Left = Units.Left;
    Top = Units.Top;
    Right = Units.Right;
    Bottom = Units.Bottom;
}

// ---- Files: the Win32 room the tool shares ------------------------------------

std::string TWin32Platform::ExecutablePath() {
    return FFiles.ExecutablePath();
}

std::string TWin32Platform::SoundJournalPath() {
    return FFiles.SoundJournalPath();
}

TFileRead TWin32Platform::ReadWholeFile(const std::string& Path, std::string& Content) {
    return FFiles.ReadWholeFile(Path, Content);
}

bool TWin32Platform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    return FFiles.ReplaceWholeFile(Path, Content);
}

std::string TWin32Platform::AnsiToUtf8(const std::string& Text) {
    return FFiles.AnsiToUtf8(Text);
}

bool TWin32Platform::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    return FFiles.Utf8ToAnsi(Text, Ansi);
}

bool TWin32Platform::ReadFileVersion(const std::string& Path, TFileVersion& Version) {
    return FFiles.ReadFileVersion(Path, Version);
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
            if (Self->FProgram && Self->FProgram->Alive()) Self->FProgram->DeviceChanged(*Change);
        return 0;
    }
    return DefWindowProcW(Window, Msg, W, L);
}

// ---- The clock's readings: the Win32 room the tool shares ----------------------

TSystemTime TWin32Platform::LocalTime() {
    return Win32LocalTime();
}

int32_t TWin32Platform::ZoneOffsetMinutes() {
    return Win32ZoneOffsetMinutes();
}

bool TWin32Platform::SetSystemLocalTime(const TSystemTime& Time) {
    EnablePrivilege(SE_SYSTEMTIME_NAME);
    const SYSTEMTIME New = ToSystemTime(Time);
    return SetLocalTime(&New) != FALSE;
}

std::string TWin32Platform::DecimalSeparator() {
    return Win32DecimalSeparator();
}
