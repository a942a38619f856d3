#pragma once
// A datagram transport on Asio: one UDP socket connected to one peer, for
// IPv4 and IPv6, with a deadline on every receive.
#include "ports/network_port.h"

#include <memory>

class TAsioDatagramTransport : public TDatagramTransport {
public:
    TAsioDatagramTransport();
    ~TAsioDatagramTransport() override;
    void Connect(const std::string& Host, uint16_t Port) override;
    void ConnectAddress(const std::string& Address, uint16_t Port) override;
    std::string PeerAddress() const override;
    void Send(const std::string& Bytes) override;
    std::string Receive(int TimeoutMs, std::size_t MaxSize) override;
    void Disconnect() override;

private:
    struct TState; // keeps Asio out of this header
    // Resolves Host (a name, or only a numeric address when NumericOnly) and
    // connects to the first address that takes a connected socket.
    void Open(const std::string& Host, uint16_t Port, bool NumericOnly);
    std::unique_ptr<TState> FState;
};

std::unique_ptr<TDatagramTransport> CreateAsioDatagramTransport();

// The network port of every platform with Asio: the Windows and the Linux
// program and tembrel-tool.
class TAsioNetwork : public TNetworkPort {
public:
    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override {
        return CreateAsioDatagramTransport();
    }
};
