/*
 * Starts child processes, captures command output and builds silent WAVE data. A TChild passes the
 * write end of a pipe to its child by number and blocks until a line or end of file arrives.
 * TXvfbSuite shares one such child across a suite through a static pointer, and deleting it ends
 * the server.
 */
#include "private_servers.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

TChild::TChild(std::vector<std::string> Argv, std::string& Line) {
    Line.clear();
    int Pipe[2];
    if (pipe(Pipe) != 0) return;
    for (std::string& Argument : Argv)
        for (size_t At; (At = Argument.find("{fd}")) != std::string::npos;)
            Argument.replace(At, 4, std::to_string(Pipe[1]));
    FPid = fork();
    if (FPid == 0) {
        close(Pipe[0]);
        const int Null = open("/dev/null", O_WRONLY);
        dup2(Null, 1);
        dup2(Null, 2);
        std::vector<char*> Args;
        for (std::string& Argument : Argv)
            Args.push_back(Argument.data());
        Args.push_back(nullptr);
        execvp(Args[0], Args.data());
        _exit(127);
    }
    // While the parent kept this end open, a child that exits without writing would never give end
    // of file, and the read below would block forever.
    close(Pipe[1]);
    char C;
    while (read(Pipe[0], &C, 1) == 1 && C != '\n')
        Line += C;
    close(Pipe[0]);
}

TChild::~TChild() {
    Stop();
}

void TChild::Stop() {
    // After a failed fork FPid is -1, and kill(-1) would signal every process this user may
    // signal.
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
    FPid = 0;
}

std::string Capture(const std::string& Command) {
    std::string Out;
    if (FILE* Pipe = popen(Command.c_str(), "r")) {
        char Buffer[4096];
        for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
            Out.append(Buffer, N);
        pclose(Pipe);
    }
    return Out;
}

TChild* TXvfbSuite::Xvfb = nullptr;
std::string TXvfbSuite::Display;

void TXvfbSuite::SetUpTestSuite() {
    std::string Number;
    Xvfb = new TChild(XvfbArguments(), Number);
    Display = ":" + Number;
}

void TXvfbSuite::TearDownTestSuite() {
    delete Xvfb;
    Xvfb = nullptr;
}

std::string Wave(uint32_t Rate, uint32_t Frames, uint16_t Channels) {
    auto Le = [](uint32_t Value, int Bytes) {
        std::string Out;
        for (int I = 0; I < Bytes; ++I)
            Out += char((Value >> (8 * I)) & 0xFF);
        return Out;
    };
    const std::string Samples(Frames * 2 * Channels, '\0');
    const std::string Fmt = Le(1, 2) + Le(Channels, 2) + Le(Rate, 4) + Le(Rate * 2 * Channels, 4) +
                            Le(2 * Channels, 2) + Le(16, 2);
    const std::string Chunks = "fmt " + Le(16, 4) + Fmt + "data" + Le(uint32_t(Samples.size()), 4) + Samples;
    // The size leaves out "RIFF" and itself: 800 mono frames make 1600 sample bytes, 1632 in
    // Chunks, so 1636 here.
    return "RIFF" + Le(uint32_t(Chunks.size() + 4), 4) + "WAVE" + Chunks;
}
