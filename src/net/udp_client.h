#pragma once
// Datagram client: a host and port, a receive time-out and a receive size,
// over one datagram transport of the network port per connection.
#include "base/object.h"
#include "ports/network_port.h"

#include <cstdint>
#include <memory>
#include <string>

class TWinshoeUDPClient : public TObject {
public:
    explicit TWinshoeUDPClient(TNetworkPort& Network);
    ~TWinshoeUDPClient() override;

    std::string Host;
    // A numeric address as PeerAddress gave it: when set, Connect goes there
    // and resolves no name, so that a name that resolves anew cannot lead
    // elsewhere.
    std::string Address;
    uint16_t Port = 0;
    int ReceiveTimeout = 0;     // milliseconds
    std::size_t UDPSize = 8192; // largest datagram received, in bytes

    bool Connected() const { return FTransport != nullptr; }
    // The numeric address of the latest connect's peer (kept after the
    // disconnect); empty before the first.
    const std::string& PeerAddress() const { return FPeerAddress; }
    // Resolves Host (or takes Address) and connects to it at Port. Throws
    // EError; fails when already connected; a failed connect leaves nothing
    // open.
    void Connect();
    // Sends the bytes as one datagram. Throws EError.
    void Send(const std::string& Bytes);
    // One datagram from the peer of at most UDPSize bytes, or no bytes after
    // ReceiveTimeout (or TimeoutMs). Throws EError on a socket error.
    std::string ReceiveString();
    std::string ReceiveString(int TimeoutMs);
    // Closes the socket; harmless when not connected.
    void Disconnect();

protected:
    TNetworkPort& FNetwork;

private:
    std::unique_ptr<TDatagramTransport> FTransport;
    std::string FPeerAddress;
};
