// A small Windows helper for the integration tests: it looks at and talks to
// a running Tembrel from outside, as another program would.
//
//   probe wait-window CLASS MS        wait until a top-level window of CLASS exists
//   probe wait-gone CLASS MS          wait until none exists
//   probe count CLASS                 print how many top-level windows of CLASS exist
//   probe visible CLASS               print 1 when the first window of CLASS is visible
//   probe post CLASS MSG W L          post a message to the first window of CLASS
//   probe send CLASS MSG W L          send it and wait for the handler
//   probe rect CLASS                  print left top right bottom of the window
//   probe wait-title TEXT MS          wait for a visible window titled TEXT; print
//                                     left top right bottom foreground(0/1) and the
//                                     milliseconds waited
//   probe wait-prefix TEXT MS        like wait-title for a title that starts with
//                                     TEXT; prints the whole title first
//   probe client-origin CLASS         print the screen position of the client area
//   probe client-size CLASS           print the width and height of the client area
//   probe dpi                         print the desktop's density (LOGPIXELSY)
//   probe wait-untitled TEXT MS       wait until no visible window is titled TEXT;
//                                     print the milliseconds waited
//   probe notice-time CLASS MSG W L TEXT MS
//                                     post the message, then wait for a visible
//                                     window titled TEXT and for its going; print
//                                     left top right bottom foreground(0/1), and
//                                     the milliseconds from the post to its
//                                     appearance and to its going
//   probe answer TITLE ID             press the button ID (1 OK, 2 Cancel) of the
//                                     visible dialog titled TITLE
//   probe workarea                    print the work area
//   probe foreground                  print the foreground window's class
//   probe focus-self MS               show a window of the probe's own, keep it in
//                                     the foreground for MS milliseconds, and print
//                                     each key it receives (for hotkey tests)
//   probe broadcast-device EVENT      broadcast WM_DEVICECHANGE with wParam EVENT
// Texts on the command line and in the output are UTF-8.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const char* Text) {
    const int Length = MultiByteToWideChar(CP_UTF8, 0, Text, -1, nullptr, 0);
    std::wstring Result(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text, -1, Result.data(), Length);
    Result.resize(static_cast<std::size_t>(Length) - 1);
    return Result;
}

std::string Narrow(const std::wstring& Text) {
    const int Length = WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string Result(static_cast<std::size_t>(Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, Result.data(), Length, nullptr, nullptr);
    Result.resize(static_cast<std::size_t>(Length) - 1);
    return Result;
}

struct TSearch {
    std::wstring Class;
    std::wstring Title;
    bool ByTitle = false;
    bool Prefix = false;
    std::vector<HWND> Found;
};

BOOL CALLBACK Collect(HWND Window, LPARAM Param) {
    auto* Search = reinterpret_cast<TSearch*>(Param);
    wchar_t Buffer[512] = {};
    if (Search->ByTitle) {
        if (!IsWindowVisible(Window)) return TRUE;
        GetWindowTextW(Window, Buffer, 512);
        const std::wstring Title = Buffer;
        if (Search->Prefix ? Title.compare(0, Search->Title.size(), Search->Title) == 0
                           : Search->Title == Title)
            Search->Found.push_back(Window);
    } else {
        GetClassNameW(Window, Buffer, 512);
        if (Search->Class == Buffer) Search->Found.push_back(Window);
    }
    return TRUE;
}

std::vector<HWND> ByClass(const char* Class) {
    TSearch Search;
    Search.Class = Wide(Class);
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

std::vector<HWND> ByTitle(const char* Title, bool Prefix = false) {
    TSearch Search;
    Search.Title = Wide(Title);
    Search.ByTitle = true;
    Search.Prefix = Prefix;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

unsigned long Number(const char* Text) {
    return std::strtoul(Text, nullptr, 0);
}

int Usage() {
    std::fprintf(stderr, "usage: probe COMMAND ARGS (see the source)\n");
    return 2;
}

LRESULT CALLBACK KeyWindowProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN) {
        std::printf("key 0x%02x\n", static_cast<unsigned>(W));
        std::fflush(stdout);
    }
    return DefWindowProcW(Window, Msg, W, L);
}

} // namespace

int Run(int Argc, char** Argv) {
    if (Argc < 2) return Usage();
    // The probe sees the screen in its pixels at any density, as the program
    // (which declares itself aware of it) lays its windows out in them.
    SetProcessDPIAware();
    const std::string Command = Argv[1];
    if ((Command == "wait-window" || Command == "wait-gone") && Argc == 4) {
        const DWORD Start = GetTickCount();
        const bool WantPresent = Command == "wait-window";
        while (GetTickCount() - Start < Number(Argv[3])) {
            if (ByClass(Argv[2]).empty() != WantPresent) return 0;
            Sleep(50);
        }
        return 1;
    }
    if (Command == "count" && Argc == 3) {
        std::printf("%zu\n", ByClass(Argv[2]).size());
        return 0;
    }
    if ((Command == "visible" || Command == "rect") && Argc == 3) {
        const auto Windows = ByClass(Argv[2]);
        if (Windows.empty()) return 1;
        if (Command == "visible") {
            std::printf("%d\n", IsWindowVisible(Windows.front()) ? 1 : 0);
        } else {
            RECT R;
            GetWindowRect(Windows.front(), &R);
            std::printf("%ld %ld %ld %ld\n", R.left, R.top, R.right, R.bottom);
        }
        return 0;
    }
    if ((Command == "post" || Command == "send") && Argc == 6) {
        const auto Windows = ByClass(Argv[2]);
        if (Windows.empty()) return 1;
        const UINT Msg = static_cast<UINT>(Number(Argv[3]));
        const WPARAM W = Number(Argv[4]);
        const LPARAM L = static_cast<LPARAM>(Number(Argv[5]));
        if (Command == "post") return PostMessageW(Windows.front(), Msg, W, L) ? 0 : 1;
        DWORD_PTR Result = 0;
        return SendMessageTimeoutW(Windows.front(), Msg, W, L, SMTO_NORMAL, 10000, &Result) ? 0 : 1;
    }
    if ((Command == "wait-title" || Command == "wait-prefix") && Argc == 4) {
        const DWORD Start = GetTickCount();
        while (GetTickCount() - Start < Number(Argv[3])) {
            const auto Windows = ByTitle(Argv[2], Command == "wait-prefix");
            if (!Windows.empty()) {
                if (Command == "wait-prefix") {
                    wchar_t Title[512] = {};
                    GetWindowTextW(Windows.front(), Title, 512);
                    std::printf("%s\n", Narrow(Title).c_str());
                }
                RECT R;
                GetWindowRect(Windows.front(), &R);
                std::printf("%ld %ld %ld %ld %d %lu\n", R.left, R.top, R.right, R.bottom,
                            GetForegroundWindow() == Windows.front() ? 1 : 0, GetTickCount() - Start);
                return 0;
            }
            Sleep(10);
        }
        return 1;
    }
    if (Command == "notice-time" && Argc == 8) {
        const auto Windows = ByClass(Argv[2]);
        if (Windows.empty()) return 1;
        const DWORD Start = GetTickCount();
        if (!PostMessageW(Windows.front(), static_cast<UINT>(Number(Argv[3])), Number(Argv[4]),
                          static_cast<LPARAM>(Number(Argv[5]))))
            return 1;
        const DWORD Limit = Number(Argv[7]);
        HWND Bar = nullptr;
        DWORD Appeared = 0;
        while (GetTickCount() - Start < Limit) {
            const auto Found = ByTitle(Argv[6]);
            if (!Bar && !Found.empty()) {
                Bar = Found.front();
                Appeared = GetTickCount() - Start;
                RECT R;
                GetWindowRect(Bar, &R);
                std::printf("%ld %ld %ld %ld %d ", R.left, R.top, R.right, R.bottom,
                            GetForegroundWindow() == Bar ? 1 : 0);
            } else if (Bar && Found.empty()) {
                std::printf("%lu %lu\n", Appeared, GetTickCount() - Start);
                return 0;
            }
            Sleep(5);
        }
        std::printf("\n");
        return 1;
    }
    if (Command == "wait-untitled" && Argc == 4) {
        const DWORD Start = GetTickCount();
        while (GetTickCount() - Start < Number(Argv[3])) {
            if (ByTitle(Argv[2]).empty()) {
                std::printf("%lu\n", GetTickCount() - Start);
                return 0;
            }
            Sleep(10);
        }
        return 1;
    }
    if (Command == "client-origin" && Argc == 3) {
        const auto Windows = ByClass(Argv[2]);
        if (Windows.empty()) return 1;
        POINT Origin{0, 0};
        ClientToScreen(Windows.front(), &Origin);
        std::printf("%ld %ld\n", Origin.x, Origin.y);
        return 0;
    }
    if (Command == "client-size" && Argc == 3) {
        const auto Windows = ByClass(Argv[2]);
        if (Windows.empty()) return 1;
        RECT R;
        GetClientRect(Windows.front(), &R);
        std::printf("%ld %ld\n", R.right, R.bottom);
        return 0;
    }
    if (Command == "dpi" && Argc == 2) {
        HDC Screen = GetDC(nullptr);
        std::printf("%d\n", GetDeviceCaps(Screen, LOGPIXELSY));
        ReleaseDC(nullptr, Screen);
        return 0;
    }
    if (Command == "answer" && Argc == 4) {
        const auto Windows = ByTitle(Argv[2]);
        if (Windows.empty()) return 1;
        return PostMessageW(Windows.front(), WM_COMMAND, MAKEWPARAM(Number(Argv[3]), BN_CLICKED), 0) ? 0 : 1;
    }
    if (Command == "workarea" && Argc == 2) {
        RECT R;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &R, 0);
        std::printf("%ld %ld %ld %ld\n", R.left, R.top, R.right, R.bottom);
        return 0;
    }
    if (Command == "foreground" && Argc == 2) {
        wchar_t Buffer[256] = {};
        if (HWND Window = GetForegroundWindow()) GetClassNameW(Window, Buffer, 256);
        std::printf("%s\n", Narrow(Buffer).c_str());
        return 0;
    }
    if (Command == "focus-self" && Argc == 3) {
        WNDCLASSW Class{};
        Class.lpfnWndProc = KeyWindowProc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = L"TembrelProbe";
        RegisterClassW(&Class);
        HWND Window = CreateWindowExW(0, L"TembrelProbe", L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                      300, 200, nullptr, nullptr, Class.hInstance, nullptr);
        SetForegroundWindow(Window);
        SetFocus(Window);
        std::printf("ready\n");
        std::fflush(stdout);
        const DWORD Start = GetTickCount();
        MSG Message;
        while (GetTickCount() - Start < Number(Argv[2])) {
            while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&Message);
                DispatchMessageW(&Message);
            }
            Sleep(10);
        }
        DestroyWindow(Window);
        return 0;
    }
    if (Command == "broadcast-device" && Argc == 3) {
        DWORD_PTR Result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, Number(Argv[2]), 0, SMTO_ABORTIFHUNG, 5000,
                            &Result);
        return 0;
    }
    return Usage();
}

// Arguments arrive as UTF-16 whatever the code page; the commands take UTF-8.
int wmain(int Argc, wchar_t** WideArgv) {
    _setmode(_fileno(stdout), _O_BINARY); // plain "\n" line ends for the shell
    std::vector<std::string> Texts;
    for (int I = 0; I < Argc; ++I)
        Texts.push_back(Narrow(WideArgv[I]));
    std::vector<char*> Argv;
    for (std::string& Text : Texts)
        Argv.push_back(Text.data());
    return Run(Argc, Argv.data());
}
