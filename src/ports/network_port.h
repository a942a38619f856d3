#pragma once
// The network: datagram transports to one peer.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One datagram socket connected to one peer. Every failure is thrown as an
// EError whose text names it (these texts never reach the user).
class TDatagramTransport {
public:
    virtual ~TDatagramTransport() = default;
    // Resolves Host and connects a datagram socket to Host:Port. Fails when
    // the name cannot be resolved or the transport is already connected; a
    // failed connect leaves nothing open.
    virtual void Connect(const std::string& Host, uint16_t Port) = 0;
    // Connects to an address as PeerAddress gave it, resolving no name; fails
    // as Connect does.
    virtual void ConnectAddress(const std::string& Address, uint16_t Port) = 0;
    // The numeric address of the connected peer, the one a name resolved to;
    // empty when not connected.
    virtual std::string PeerAddress() const = 0;
    // Sends the bytes as one datagram; fails unless all were sent.
    virtual void Send(const std::string& Bytes) = 0;
    // Waits up to TimeoutMs for one datagram from the connected peer (others
    // are not delivered) and returns at most MaxSize of its bytes; returns no
    // bytes when the time is up. Fails on a socket error.
    virtual std::string Receive(int TimeoutMs, std::size_t MaxSize) = 0;
    // Closes the socket; harmless when not connected.
    virtual void Disconnect() = 0;
};

class TNetworkPort {
public:
    virtual ~TNetworkPort() = default;

    // A new, unconnected datagram transport.
    virtual std::unique_ptr<TDatagramTransport> CreateDatagramTransport() = 0;
};
