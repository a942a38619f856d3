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
