/*
 * Plays the network for the SNTP client: connects, sends, receives and disconnects are logged in a
 * TSntpScript shared by the transports, and its flags decide which of them fail. Send passes the
 * request to the script's Answer and queues the datagrams it returns; each Receive takes one off
 * that queue. Disconnect empties the queue, so an unread reply cannot reach the next connection.
 */
#include "time_sntp_fixture.h"

#include "base/errors.h"
#include "base/text.h"

void TScriptedTransport::Connect(const std::string& Host, uint16_t Port) {
    FScript.Calls.push_back(Format("Connect(%s,%u)", Host.c_str(), Port));
    if (FConnected) throw EError("already connected");
    if (FScript.ConnectFails) throw EError("cannot resolve " + Host);
    Open(FScript.Resolve ? FScript.Resolve(Host) : "192.0.2.1");
}

void TScriptedTransport::ConnectAddress(const std::string& Address, uint16_t Port) {
    FScript.Calls.push_back(Format("ConnectAddress(%s,%u)", Address.c_str(), Port));
    if (FConnected) throw EError("already connected");
    if (FScript.ConnectFails) throw EError("cannot connect to " + Address);
    Open(Address);
}

void TScriptedTransport::Open(const std::string& Peer) {
    FPeer = Peer;
    FConnected = true;
    ++FScript.Open;
}

void TScriptedTransport::Send(const std::string& Bytes) {
    FScript.Calls.push_back("Send(" + std::to_string(Bytes.size()) + ")");
    if (FScript.SendFails) throw EError("send failed");
    // Recorded before Answer runs, so a script can take Requests.size() as the number of the
    // current request, 1 for the first.
    FScript.Requests.push_back(Bytes);
    FScript.RequestPeers.push_back(FPeer);
    if (FScript.Answer)
        for (const std::string& Reply : FScript.Answer(Bytes))
            FScript.Pending.push_back(Reply);
}

std::string TScriptedTransport::Receive(int TimeoutMs, std::size_t MaxSize) {
    FScript.Calls.push_back("Receive(" + std::to_string(MaxSize) + ")");
    FScript.Timeouts.push_back(TimeoutMs);
    if (FScript.ReceiveFails) throw EError("receive failed");
    if (FScript.Pending.empty()) return {}; // the time is up
    const std::string Reply = FScript.Pending.front();
    FScript.Pending.pop_front();
    // A datagram longer than MaxSize loses its tail; no later Receive returns it.
    return Reply.substr(0, MaxSize);
}

void TScriptedTransport::Disconnect() {
    // The destructor disconnects again after an explicit call, and Open must not be counted down
    // twice.
    if (!FConnected) return;
    FScript.Calls.push_back("Disconnect");
    FConnected = false;
    --FScript.Open;
    FScript.Pending.clear();
}

std::string ServerReply(const std::string& Request, const TNtpTimestamp& Transmit, uint8_t First,
                        uint8_t Stratum) {
    std::string Reply(48, '\0');
    Reply[0] = static_cast<char>(First);
    Reply[1] = static_cast<char>(Stratum);
    Reply.replace(24, 8, Request.substr(40, 8));
    for (int I = 0; I < 4; ++I) {
        // Big-endian: I = 0 shifts by 24 and stores the top byte, I = 3 shifts by 0.
        Reply[40 + I] = static_cast<char>(Transmit.Seconds >> (24 - 8 * I));
        Reply[44 + I] = static_cast<char>(Transmit.Fraction >> (24 - 8 * I));
    }
    return Reply;
}
