// A time server that tells each client a different story: it answers request
// N with this machine's clock moved by SHIFT_N seconds (the last shift holds
// for every later request), in a reply that passes every check a client
// makes. Writes "request N SHIFT FROM" to LOG for each request answered.
// usage: sntp_liar ADDRESS PORT LOG SHIFT_1 [SHIFT_2 ...]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint64_t UnixToNtpSeconds = 2208988800ull; // 1900-01-01 to 1970-01-01

void PutBigEndian32(uint8_t* At, uint32_t Value) {
    for (int I = 0; I < 4; ++I)
        At[I] = static_cast<uint8_t>(Value >> (24 - 8 * I));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: sntp_liar ADDRESS PORT LOG SHIFT_1 [SHIFT_2 ...]\n");
        return 2;
    }
    std::vector<long long> Shifts;
    for (int I = 4; I < argc; ++I)
        Shifts.push_back(std::atoll(argv[I]));
    std::FILE* Log = std::fopen(argv[3], "a");
    if (!Log) return 2;

    const int Server = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[2])));
    if (Server < 0 || inet_pton(AF_INET, argv[1], &Address.sin_addr) != 1 ||
        bind(Server, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0) {
        std::perror("sntp_liar: bind");
        return 2;
    }
    for (std::size_t N = 1;; ++N) {
        uint8_t Request[2048];
        sockaddr_in Client{};
        socklen_t Size = sizeof Client;
        const ssize_t Got =
            recvfrom(Server, Request, sizeof Request, 0, reinterpret_cast<sockaddr*>(&Client), &Size);
        if (Got < 48) {
            --N;
            continue;
        }
        const long long Shift = Shifts[N <= Shifts.size() ? N - 1 : Shifts.size() - 1];
        const auto Now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const uint64_t Seconds = static_cast<uint64_t>(Now / 1000000000 + Shift) + UnixToNtpSeconds;
        const uint64_t Fraction = (static_cast<uint64_t>(Now % 1000000000) << 32) / 1000000000;

        uint8_t Reply[48] = {};
        Reply[0] = 0x24; // no leap warning, version 4, server
        Reply[1] = 2;    // stratum
        for (int I = 0; I < 8; ++I)
            Reply[24 + I] = Request[40 + I]; // originate: the request's transmit time
        for (const int At : {16, 32, 40}) {
            PutBigEndian32(Reply + At, static_cast<uint32_t>(Seconds));
            PutBigEndian32(Reply + At + 4, static_cast<uint32_t>(Fraction));
        }
        sendto(Server, Reply, sizeof Reply, 0, reinterpret_cast<const sockaddr*>(&Client), sizeof Client);
        char From[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &Client.sin_addr, From, sizeof From);
        std::fprintf(Log, "request %zu %lld %s\n", N, Shift, From);
        std::fflush(Log);
    }
}
