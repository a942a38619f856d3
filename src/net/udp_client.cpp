#include "net/udp_client.h"

#include "base/errors.h"

TWinshoeUDPClient::TWinshoeUDPClient(TNetworkPort& Network) : FNetwork(Network) {}

TWinshoeUDPClient::~TWinshoeUDPClient() {
    try {
        Disconnect();
    } catch (...) {
        // A transport that fails to close has nothing left to report to.
    }
}

void TWinshoeUDPClient::Connect() {
    if (FTransport) throw EError("already connected");
    std::unique_ptr<TDatagramTransport> Transport = FNetwork.CreateDatagramTransport();
    if (!Transport) throw EError("no datagram transport");
    FPeerAddress.clear();
    // A failed connect throws here and the transport goes with it.
    if (Address.empty())
        Transport->Connect(Host, Port);
    else
        Transport->ConnectAddress(Address, Port);
    FPeerAddress = Transport->PeerAddress();
    FTransport = std::move(Transport);
}

void TWinshoeUDPClient::Send(const std::string& Bytes) {
    if (!FTransport) throw EError("not connected");
    FTransport->Send(Bytes);
}

std::string TWinshoeUDPClient::ReceiveString() {
    return ReceiveString(ReceiveTimeout);
}

std::string TWinshoeUDPClient::ReceiveString(int TimeoutMs) {
    if (!FTransport) throw EError("not connected");
    return FTransport->Receive(TimeoutMs < 0 ? 0 : TimeoutMs, UDPSize);
}

void TWinshoeUDPClient::Disconnect() {
    if (!FTransport) return;
    // Released even when closing reports a failure.
    const std::unique_ptr<TDatagramTransport> Transport = std::move(FTransport);
    Transport->Disconnect();
}
