// A time server on loopback that floods its client with forged replies: each
// request that comes to 127.0.0.1:PORT is held for HOLD_MS while forged
// datagrams go to the client, then passed to the genuine server at
// 127.0.0.1:UPSTREAM, whose reply goes back unchanged; the flood goes on for
// TAIL_MS after it. Every forged datagram that could pass for a reply says
// the time is a day later than it is, so one taken shows at once.
// The forgeries: from the server's own address a wrong originate time, a
// wrong mode, version, stratum or leap indicator, no transmit time, a short
// datagram, an empty one and garbage; from a wrong port and from a wrong
// address, replies that would pass every check of their content.
// The flood keeps the client's receive queue below a bound, so the genuine
// reply always finds room: what is tested is the client's handling of
// forged datagrams, not the kernel dropping datagrams on a full queue.
// Writes to LOG, one line each: "flood N PORT" when the flood for request N
// begins, "reply N FORGED_BEFORE FORGED_AFTER DROPS WAITING MS" once it ends
// (DROPS: datagrams the kernel dropped on full receive queues meanwhile;
// WAITING: "waiting" when the client's socket was still open for the genuine
// reply, "gone" when it had given up or taken something else before; MS: when
// the genuine reply was sent, in milliseconds since 1970).
// usage: sntp_flood PORT UPSTREAM HOLD_MS TAIL_MS LOG
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TBytes = std::vector<uint8_t>;

sockaddr_in Loopback(const char* Address, uint16_t Port) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(Port);
    inet_pton(AF_INET, Address, &A.sin_addr);
    return A;
}

int BoundSocket(const char* Address, uint16_t Port) {
    const int S = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in A = Loopback(Address, Port);
    if (S < 0 || bind(S, reinterpret_cast<const sockaddr*>(&A), sizeof A) != 0) {
        std::perror("sntp_flood: bind");
        std::exit(2);
    }
    return S;
}

void Put32(TBytes& P, std::size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I)
        P[At + I] = static_cast<uint8_t>(V >> (24 - 8 * I));
}

// The NTP time of now plus Offset seconds.
void PutNtpNow(TBytes& P, std::size_t At, int64_t Offset) {
    const auto Since = std::chrono::system_clock::now().time_since_epoch();
    const auto Micro = std::chrono::duration_cast<std::chrono::microseconds>(Since).count();
    Put32(P, At, static_cast<uint32_t>(Micro / 1000000 + 2208988800LL + Offset));
    Put32(P, At + 4, static_cast<uint32_t>((static_cast<uint64_t>(Micro % 1000000) << 32) / 1000000));
}

// A server's reply to Request that passes every content check, a day late.
TBytes DayLateReply(const TBytes& Request) {
    TBytes P(48, 0);
    P[0] = 0x1C; // leap 0, version 3, mode 4
    P[1] = 2;    // stratum
    std::memcpy(&P[24], &Request[40], 8);
    PutNtpNow(P, 32, 86400);
    PutNtpNow(P, 40, 86400);
    return P;
}

// The queued bytes of the receive queue of the loopback socket bound to Port
// (this network's sockets only), or -1 when it is gone.
long ReceiveQueue(uint16_t Port) {
    std::ifstream Table("/proc/net/udp");
    std::string Line;
    char Wanted[16];
    std::snprintf(Wanted, sizeof Wanted, ":%04X", Port);
    std::getline(Table, Line);
    while (std::getline(Table, Line)) {
        std::istringstream Fields(Line);
        std::string Slot, Local, Remote, State, Queues;
        Fields >> Slot >> Local >> Remote >> State >> Queues;
        if (Local.size() >= 5 && Local.compare(Local.size() - 5, 5, Wanted) == 0)
            return std::strtol(Queues.substr(Queues.find(':') + 1).c_str(), nullptr, 16);
    }
    return -1;
}

// Datagrams the kernel dropped for full receive queues in this network.
long ReceiveBufferErrors() {
    std::ifstream Snmp("/proc/net/snmp");
    std::string Line, Names;
    while (std::getline(Snmp, Line)) {
        if (Line.rfind("Udp:", 0) != 0) continue;
        if (Names.empty()) {
            Names = Line;
            continue;
        }
        std::istringstream N(Names), V(Line);
        std::string Name, Value;
        while (N >> Name && V >> Value)
            if (Name == "RcvbufErrors") return std::atol(Value.c_str());
    }
    return 0;
}

class TFlood {
public:
    TFlood(int Server, int WrongPort, int WrongAddress, const sockaddr_in& Client, const TBytes& Request)
        : FServer(Server), FWrongPort(WrongPort), FWrongAddress(WrongAddress), FClient(Client), FRequest(Request) {}

    // Sends forged datagrams for Ms milliseconds; returns how many.
    long For(int Ms) {
        long Sent = 0;
        const auto End = Clock::now() + std::chrono::milliseconds(Ms);
        const uint16_t Port = ntohs(FClient.sin_port);
        while (Clock::now() < End) {
            if (ReceiveQueue(Port) > QueueBound) {
                usleep(200);
                continue;
            }
            int From = FServer;
            const TBytes Bytes = Next(From);
            sendto(From, Bytes.data(), Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&FClient), sizeof FClient);
            ++Sent;
        }
        return Sent;
    }

    // Waits until the client's queue has room.
    void Drained() {
        const auto End = Clock::now() + std::chrono::seconds(2);
        while (ReceiveQueue(ntohs(FClient.sin_port)) > QueueBound && Clock::now() < End)
            usleep(200);
    }

private:
    static constexpr long QueueBound = 64 * 1024;

    TBytes Next(int& From) {
        TBytes P = DayLateReply(FRequest);
        switch (FKind++ % 13) {
        case 0: // an answer to another request
            P[31] ^= 1;
            break;
        case 1: // a client's request
            P[0] = 0x1B;
            break;
        case 2: // a broadcast
            P[0] = 0x1D;
            break;
        case 3: // version 2
            P[0] = 0x14;
            break;
        case 4: // kiss-o'-death
            P[1] = 0;
            std::memcpy(&P[12], "RATE", 4);
            break;
        case 5: // unsynchronised
            P[1] = 16;
            break;
        case 6: // leap indicator 3
            P[0] = 0xDC;
            break;
        case 7: // no transmit time
            std::memset(&P[40], 0, 8);
            break;
        case 8: // short
            P.resize(47);
            break;
        case 9: // empty
            P.clear();
            break;
        case 10: { // garbage of any length
            P.resize(1 + FRandom() % 1400);
            for (uint8_t& B : P)
                B = static_cast<uint8_t>(FRandom());
            break;
        }
        case 11: // a whole reply from another port
            From = FWrongPort;
            return P;
        default: // a whole reply from another address, the server's port
            From = FWrongAddress;
            return P;
        }
        From = FServer;
        return P;
    }

    int FServer, FWrongPort, FWrongAddress;
    sockaddr_in FClient;
    TBytes FRequest;
    unsigned FKind = 0;
    std::minstd_rand FRandom{12345};
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: sntp_flood PORT UPSTREAM HOLD_MS TAIL_MS LOG\n");
        return 2;
    }
    const auto Port = static_cast<uint16_t>(std::atoi(argv[1]));
    const auto Upstream = static_cast<uint16_t>(std::atoi(argv[2]));
    const int HoldMs = std::atoi(argv[3]), TailMs = std::atoi(argv[4]);
    std::FILE* Log = std::fopen(argv[5], "a");
    if (!Log) return 2;

    const int Server = BoundSocket("127.0.0.1", Port);
    const int WrongPort = BoundSocket("127.0.0.1", 0);
    const int WrongAddress = BoundSocket("127.0.0.2", Port);
    const int Genuine = BoundSocket("127.0.0.1", 0);
    const sockaddr_in UpstreamAddress = Loopback("127.0.0.1", Upstream);
    if (connect(Genuine, reinterpret_cast<const sockaddr*>(&UpstreamAddress), sizeof UpstreamAddress) != 0) return 2;

    for (int N = 1;; ++N) {
        TBytes Request(2048);
        sockaddr_in Client{};
        socklen_t Size = sizeof Client;
        const ssize_t Got =
            recvfrom(Server, Request.data(), Request.size(), 0, reinterpret_cast<sockaddr*>(&Client), &Size);
        if (Got < 48) {
            --N;
            continue;
        }
        Request.resize(static_cast<std::size_t>(Got));
        const long DropsBefore = ReceiveBufferErrors();
        std::fprintf(Log, "flood %d %d\n", N, ntohs(Client.sin_port));
        std::fflush(Log);

        TFlood Flood(Server, WrongPort, WrongAddress, Client, Request);
        const long Before = Flood.For(HoldMs);
        // The genuine server answers now, so that its time is fresh.
        send(Genuine, Request.data(), Request.size(), 0);
        TBytes Reply(2048);
        pollfd Wait{Genuine, POLLIN, 0};
        ssize_t Length = poll(&Wait, 1, 2000) > 0 ? recv(Genuine, Reply.data(), Reply.size(), 0) : -1;
        bool Waiting = false;
        long long SentMs = 0;
        if (Length > 0) {
            Flood.Drained();
            Waiting = ReceiveQueue(ntohs(Client.sin_port)) >= 0;
            sendto(Server, Reply.data(), static_cast<std::size_t>(Length), 0,
                   reinterpret_cast<const sockaddr*>(&Client), sizeof Client);
            SentMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
        }
        const long After = Flood.For(TailMs);
        std::fprintf(Log, "reply %d %ld %ld %ld %s %lld\n", N, Before, After, ReceiveBufferErrors() - DropsBefore,
                     Length <= 0 ? "no-genuine-reply" : Waiting ? "waiting" : "gone", SentMs);
        std::fflush(Log);
    }
}
