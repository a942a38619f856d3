// A client of a local socket for the single-instance tests: connects COUNT
// times (as another user with --uid), sends TEXT or BYTES bytes on each
// connection, holds the connections for SECONDS and prints how many of them
// the server closed in that time.
// Usage: socket_peer PATH [--uid N] [--count K] [--text T] [--bytes N] [--hold S]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::signal(SIGPIPE, SIG_IGN);
    const std::string Path = argv[1];
    long Uid = -1, Count = 1, Bytes = 0;
    double Hold = 0;
    std::string Text;
    for (int I = 2; I + 1 < argc; I += 2) {
        const std::string Flag = argv[I];
        if (Flag == "--uid") Uid = std::atol(argv[I + 1]);
        else if (Flag == "--count") Count = std::atol(argv[I + 1]);
        else if (Flag == "--text") Text = argv[I + 1];
        else if (Flag == "--bytes") Bytes = std::atol(argv[I + 1]);
        else if (Flag == "--hold") Hold = std::atof(argv[I + 1]);
        else return 2;
    }
    if (Uid >= 0 && (setgid(static_cast<gid_t>(Uid)) != 0 || setuid(static_cast<uid_t>(Uid)) != 0)) {
        std::perror("socket_peer: setuid");
        return 2;
    }
    std::string Payload = Text;
    for (std::size_t Pos; (Pos = Payload.find("\\n")) != std::string::npos;)
        Payload.replace(Pos, 2, "\n");
    Payload.append(static_cast<std::size_t>(Bytes), 'x');

    std::vector<pollfd> Sockets;
    int Refused = 0;
    for (long I = 0; I < Count; ++I) {
        const int S = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::strncpy(Address.sun_path, Path.c_str(), sizeof Address.sun_path - 1);
        if (connect(S, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) {
            ++Refused;
            close(S);
            continue;
        }
        // A write the server refuses to read to the end fails; that is an
        // answer too.
        std::size_t Sent = 0;
        while (Sent < Payload.size()) {
            pollfd Out{S, POLLOUT, 0};
            if (poll(&Out, 1, 3000) <= 0) break;
            const ssize_t N = send(S, Payload.data() + Sent, Payload.size() - Sent, MSG_DONTWAIT);
            if (N <= 0 && errno != EAGAIN) break;
            if (N > 0) Sent += static_cast<std::size_t>(N);
        }
        Sockets.push_back({S, POLLIN, 0});
    }
    int Closed = 0;
    const auto End = std::chrono::steady_clock::now() + std::chrono::duration<double>(Hold);
    while (!Sockets.empty() && std::chrono::steady_clock::now() < End) {
        if (poll(Sockets.data(), Sockets.size(), 50) <= 0) continue;
        for (auto It = Sockets.begin(); It != Sockets.end();) {
            char Byte;
            const ssize_t R = It->revents ? recv(It->fd, &Byte, 1, MSG_DONTWAIT) : -1;
            if (It->revents && (R == 0 || (R < 0 && errno != EAGAIN))) {
                close(It->fd);
                It = Sockets.erase(It);
                ++Closed;
            } else {
                ++It;
            }
        }
    }
    for (auto& S : Sockets)
        close(S.fd);
    std::printf("refused %d closed %d open %zu\n", Refused, Closed, Sockets.size());
    return 0;
}
