#include "platform/asio/asio_datagram_transport.h"

#include "base/errors.h"

#include <asio.hpp>

#include <chrono>
#include <optional>
#include <vector>

using asio::ip::udp;

struct TAsioDatagramTransport::TState {
    asio::io_context Io;
    udp::socket Socket{Io};
    udp::endpoint Peer;
    // Large enough for any datagram, so that a long one is cut here and not
    // reported as an error by the system.
    std::vector<char> Buffer = std::vector<char>(65536);
};

TAsioDatagramTransport::TAsioDatagramTransport() : FState(std::make_unique<TState>()) {}

TAsioDatagramTransport::~TAsioDatagramTransport() {
    Disconnect();
}

void TAsioDatagramTransport::Connect(const std::string& Host, uint16_t Port) {
    Open(Host, Port, false);
}

void TAsioDatagramTransport::ConnectAddress(const std::string& Address, uint16_t Port) {
    Open(Address, Port, true);
}

std::string TAsioDatagramTransport::PeerAddress() const {
    if (!FState->Socket.is_open()) return {};
    return FState->Peer.address().to_string();
}

void TAsioDatagramTransport::Open(const std::string& Host, uint16_t Port, bool NumericOnly) {
    if (FState->Socket.is_open()) throw EError("already connected");
    asio::error_code Error;
    udp::resolver Resolver(FState->Io);
    const udp::resolver::flags Flags = NumericOnly
                                           ? udp::resolver::numeric_service | udp::resolver::numeric_host
                                           : udp::resolver::numeric_service;
    const udp::resolver::results_type Results = Resolver.resolve(Host, std::to_string(Port), Flags, Error);
    if (Error || Results.empty()) throw EError("cannot resolve " + Host + ": " + Error.message());
    // The first address that takes a connected socket wins; a connected
    // socket is given only the datagrams of its peer.
    for (const auto& Entry : Results) {
        asio::error_code Ignored;
        FState->Socket.open(Entry.endpoint().protocol(), Error);
        if (Error) continue;
        FState->Socket.connect(Entry.endpoint(), Error);
        if (!Error) {
            FState->Peer = Entry.endpoint();
            return;
        }
        FState->Socket.close(Ignored);
    }
    throw EError("cannot connect to " + Host + ": " + Error.message());
}

void TAsioDatagramTransport::Send(const std::string& Bytes) {
    if (!FState->Socket.is_open()) throw EError("not connected");
    asio::error_code Error;
    const std::size_t Sent = FState->Socket.send(asio::buffer(Bytes), 0, Error);
    if (Error) throw EError("send failed: " + Error.message());
    if (Sent != Bytes.size()) throw EError("send cut short");
}

std::string TAsioDatagramTransport::Receive(int TimeoutMs, std::size_t MaxSize) {
    using Clock = std::chrono::steady_clock;
    if (!FState->Socket.is_open()) throw EError("not connected");
    const Clock::time_point Deadline =
        Clock::now() + std::chrono::milliseconds(TimeoutMs < 0 ? 0 : TimeoutMs);
    for (;;) {
        std::optional<asio::error_code> Outcome;
        std::size_t Length = 0;
        udp::endpoint From;
        FState->Io.restart();
        FState->Socket.async_receive_from(asio::buffer(FState->Buffer), From,
                                          [&](const asio::error_code& Error, std::size_t Bytes) {
                                              Outcome = Error;
                                              Length = Bytes;
                                          });
        FState->Io.run_until(Deadline);
        if (!Outcome) {
            // Time is up: withdraw the pending receive and let it finish.
            asio::error_code Ignored;
            FState->Socket.cancel(Ignored);
            FState->Io.restart();
            FState->Io.run();
            if (!Outcome || *Outcome == asio::error::operation_aborted) return {};
        }
        if (*Outcome && *Outcome != asio::error::message_size) {
            // A peer that is not listening answers with an ICMP message that
            // some systems report on the next receive: no reply, as such.
            if (*Outcome == asio::error::connection_refused || *Outcome == asio::error::connection_reset) {
                if (Clock::now() >= Deadline) return {};
                continue;
            }
            throw EError("receive failed: " + Outcome->message());
        }
        // Only the peer's datagrams count, and an empty one is none.
        if (From == FState->Peer && Length > 0)
            return std::string(FState->Buffer.data(), Length < MaxSize ? Length : MaxSize);
        if (Clock::now() >= Deadline) return {};
    }
}

void TAsioDatagramTransport::Disconnect() {
    asio::error_code Ignored;
    if (FState->Socket.is_open()) FState->Socket.close(Ignored);
}

std::unique_ptr<TDatagramTransport> CreateAsioDatagramTransport() {
    return std::make_unique<TAsioDatagramTransport>();
}
