#pragma once
// A small UDP server on loopback that answers each request as a script says:
// any bytes, after any delay, from its own port or from another one (a
// forged source). It runs on a thread of its own until destroyed.
#include <asio.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct TFaultAction {
    std::string Bytes;
    int DelayMs = 0;
    bool FromOtherPort = false;
};

using TFaultScript = std::function<std::vector<TFaultAction>(int Index, const std::string& Request)>;

class TFaultServer {
public:
    explicit TFaultServer(TFaultScript Script, bool IPv6 = false);
    ~TFaultServer();
    uint16_t Port() const { return FSocket.local_endpoint().port(); }
    int Requests() const { return FRequests; }

private:
    void ReceiveNext();
    void Perform(const TFaultAction& Action, const asio::ip::udp::endpoint& Client);
    TFaultScript FScript;
    asio::io_context FIo;
    asio::ip::udp::socket FSocket;
    asio::ip::udp::socket FOther;
    asio::ip::udp::endpoint FFrom;
    std::vector<char> FBuffer = std::vector<char>(2048);
    std::atomic<int> FRequests{0};
    std::thread FThread;
};
