#pragma once
// A scripted datagram transport for the SNTP client: it records what the
// client does and answers each request with the datagrams a script makes
// from it.
#include "net/sntp/SNTPWinshoe.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TSntpScript {
    // The datagrams that answer a request, in order of arrival.
    std::function<std::vector<std::string>(const std::string& Request)> Answer;
    // The address a name resolves to, at each resolution; "192.0.2.1" when
    // not set.
    std::function<std::string(const std::string& Host)> Resolve;
    bool ConnectFails = false;
    bool SendFails = false;
    bool ReceiveFails = false;
    // "Connect(host,123)", "ConnectAddress(address,123)", "Send(48)",
    // "Receive(48)", "Disconnect"
    std::vector<std::string> Calls;
    std::vector<std::string> Requests;
    std::vector<std::string> RequestPeers; // the address each request went to
    std::vector<int> Timeouts;
    int Open = 0; // transports connected and not yet disconnected
    std::deque<std::string> Pending;
};

class TScriptedTransport : public TDatagramTransport {
public:
    explicit TScriptedTransport(TSntpScript& Script) : FScript(Script) {}
    ~TScriptedTransport() override { Disconnect(); }
    void Connect(const std::string& Host, uint16_t Port) override;
    void ConnectAddress(const std::string& Address, uint16_t Port) override;
    std::string PeerAddress() const override { return FConnected ? FPeer : std::string(); }
    void Send(const std::string& Bytes) override;
    std::string Receive(int TimeoutMs, std::size_t MaxSize) override;
    void Disconnect() override;

private:
    TSntpScript& FScript;
    bool FConnected = false;
    std::string FPeer;
    void Open(const std::string& Peer);
};

inline std::function<std::unique_ptr<TDatagramTransport>()> ScriptedTransports(TSntpScript& Script) {
    return [&Script] { return std::make_unique<TScriptedTransport>(Script); };
}

// A server's reply to a request: the first byte (leap indicator, version,
// mode), the stratum, the request's transmit time as originate time, and the
// given transmit time.
std::string ServerReply(const std::string& Request, const TNtpTimestamp& Transmit, uint8_t First = 0x24,
                        uint8_t Stratum = 2);
