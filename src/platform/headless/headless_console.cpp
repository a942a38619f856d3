/*
 * Brings arguments in and sends bytes out of the command line. On Windows PrepareConsole has to
 * run before the first write, since a text-mode stream would turn each "\n" into "\r\n". Both
 * public writers end in WriteBytes, which flushes on every call.
 */
#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

#include "platform/headless/headless_console.h"

#include <cstdio>

namespace {

bool WriteBytes(std::FILE* Stream, const std::string& Bytes) {
    const bool Written = Bytes.empty() || std::fwrite(Bytes.data(), 1, Bytes.size(), Stream) == Bytes.size();
    // The flush stands first so that a short write cannot skip it through short-circuiting.
    return std::fflush(Stream) == 0 && Written;
}

} // namespace

void PrepareConsole() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
#ifdef _WIN32
    int Count = 0;
    LPWSTR* Wide = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (Wide) {
        std::vector<std::string> Result;
        for (int I = 0; I < Count; ++I) {
            // With -1 as the source length the count includes the terminating zero: "ab" gives 3.
            const int Length = WideCharToMultiByte(CP_UTF8, 0, Wide[I], -1, nullptr, 0, nullptr, nullptr);
            // A failed conversion still gets one byte, so the resize below yields an empty
            // argument instead of wrapping below zero.
            std::string Argument(Length > 0 ? static_cast<std::size_t>(Length) : 1u, '\0');
            if (Length > 0)
                WideCharToMultiByte(CP_UTF8, 0, Wide[I], -1, Argument.data(), Length, nullptr, nullptr);
            Argument.resize(Argument.size() - 1); // the terminating zero
            Result.push_back(std::move(Argument));
        }
        LocalFree(Wide);
        return Result;
    }
#endif
    // Also reached on Windows when the wide split fails; the bytes are then passed on unconverted.
    return std::vector<std::string>(argv, argv + argc);
}

bool WriteStdout(const std::string& Bytes) {
    return WriteBytes(stdout, Bytes);
}
bool WriteStderr(const std::string& Bytes) {
    return WriteBytes(stderr, Bytes);
}
