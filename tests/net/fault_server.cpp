/*
 * Each datagram received on a background thread goes to the script, whose actions become timers
 * that send their bytes from that thread, so replies may overlap and overtake one another.
 */
#include "fault_server.h"

using asio::ip::udp;

static udp::endpoint Loopback(bool IPv6) {
    return {IPv6 ? asio::ip::address(asio::ip::address_v6::loopback())
                 : asio::ip::address(asio::ip::address_v4::loopback()),
            0};
}

TFaultServer::TFaultServer(TFaultScript Script, bool IPv6)
    : FScript(std::move(Script)), FSocket(FIo, Loopback(IPv6)), FOther(FIo, Loopback(IPv6)) {
    // Queued before the thread starts, because run() returns at once when it has no work.
    ReceiveNext();
    FThread = std::thread([this] { FIo.run(); });
}

TFaultServer::~TFaultServer() {
    // Replies still waiting on their timers are never sent.
    FIo.stop();
    FThread.join();
}

void TFaultServer::ReceiveNext() {
    FSocket.async_receive_from(asio::buffer(FBuffer), FFrom,
                               [this](const asio::error_code& Error, std::size_t Length) {
                                   if (Error == asio::error::operation_aborted) return;
                                   if (!Error) {
                                       const std::string Request(FBuffer.data(), Length);
                                       for (const TFaultAction& Action : FScript(FRequests++, Request))
                                           Perform(Action, FFrom);
                                   }
                                   ReceiveNext();
                               });
}

void TFaultServer::Perform(const TFaultAction& Action, const udp::endpoint& Client) {
    auto Timer = std::make_shared<asio::steady_timer>(FIo, std::chrono::milliseconds(Action.DelayMs));
    auto Bytes = std::make_shared<std::string>(Action.Bytes);
    udp::socket& From = Action.FromOtherPort ? FOther : FSocket;
    // The handler owns Timer, since destroying it cancels the wait, and a copy of Client, since
    // the next request overwrites FFrom.
    Timer->async_wait([Timer, Bytes, &From, Client](const asio::error_code& Error) {
        if (Error) return;
        // A throwing send would escape run() and terminate the program.
        asio::error_code Ignored;
        From.send_to(asio::buffer(*Bytes), Client, 0, Ignored);
    });
}
