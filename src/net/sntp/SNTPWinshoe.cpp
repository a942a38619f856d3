#include "net/sntp/SNTPWinshoe.h"

#include "base/errors.h"
#include "base/text.h"

#include <chrono>
#include <cmath>
#include <random>

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double NtpEpochDay = 2.0; // 1900-01-01 in local date-time values
constexpr uint64_t Era = 0x100000000ull;

void PutBigEndian32(TSntpPacket& Packet, std::size_t Offset, uint32_t Value) {
    for (int I = 0; I < 4; ++I)
        Packet[Offset + I] = static_cast<uint8_t>(Value >> (24 - 8 * I));
}

uint32_t GetBigEndian32(const std::string& Bytes, std::size_t Offset) {
    uint32_t Value = 0;
    for (int I = 0; I < 4; ++I)
        Value = (Value << 8) | static_cast<uint8_t>(Bytes[Offset + I]);
    return Value;
}

TNtpTimestamp GetTimestamp(const std::string& Bytes, std::size_t Offset) {
    return {GetBigEndian32(Bytes, Offset), GetBigEndian32(Bytes, Offset + 4)};
}

// Why a datagram is no answer to our request, or empty when it is one. The
// checks a unicast client makes before it believes a server (RFC 4330, 5).
std::string ReplyFault(const std::string& Reply, const TNtpTimestamp& Sent) {
    if (Reply.size() < SntpPacketSize)
        return "short reply of " + IntToStr(static_cast<long long>(Reply.size())) + " bytes";
    const auto First = static_cast<uint8_t>(Reply[0]);
    const int Leap = First >> 6;
    const int Version = (First >> 3) & 7;
    const int Mode = First & 7;
    const int Stratum = static_cast<uint8_t>(Reply[1]);
    if (Mode != 4) return Format("not a server reply (mode %d)", Mode);
    if (Version != 3 && Version != 4) return Format("unsupported version %d", Version);
    if (Stratum == 0) {
        // The kiss code is four ASCII letters in the reference identifier.
        std::string Code = Reply.substr(12, 4);
        for (char& C : Code)
            if (C < 0x20 || C > 0x7E) C = '?';
        return "kiss-o'-death " + Code;
    }
    if (Stratum > 15) return Format("unsynchronised server (stratum %d)", Stratum);
    if (Leap == 3) return "unsynchronised server (leap indicator 3)";
    const TNtpTimestamp Transmit = GetTimestamp(Reply, 40);
    if (Transmit.Seconds == 0 && Transmit.Fraction == 0) return "no transmit time";
    if (!(GetTimestamp(Reply, 24) == Sent)) return "reply to another request";
    return {};
}

// Random bits for the request, from an engine the system's random source
// seeds once per thread.
uint32_t RandomBits() {
    thread_local std::mt19937 Engine = [] {
        std::random_device Device;
        std::seed_seq Seed{Device(), Device(), Device(), Device(), Device(), Device(), Device(), Device()};
        return std::mt19937(Seed);
    }();
    return static_cast<uint32_t>(Engine());
}

} // namespace

uint32_t SwapBytes32(uint32_t Value) {
    return (Value >> 24) | ((Value >> 8) & 0x0000FF00u) | ((Value << 8) & 0x00FF0000u) | (Value << 24);
}

double TimeZoneBias(TClockPort& Clock) {
    return -Clock.ZoneOffsetMinutes() / 1440.0;
}

TNtpTimestamp DateTimeToNtp(TDateTime Value, double BiasDays) {
    // Whole microseconds first: a date-time value holds no finer time, and
    // rounding there keeps 12:00:00 from turning into 11:59:59.999999.
    const double Seconds = (Value + BiasDays - NtpEpochDay) * SecondsPerDay;
    const auto Micro = static_cast<int64_t>(std::llround(Seconds * 1e6));
    int64_t Whole = Micro / 1000000;
    int64_t Part = Micro % 1000000;
    if (Part < 0) {
        Part += 1000000;
        --Whole;
    }
    TNtpTimestamp Result;
    // Modulo 2^32: from 2036-02-07 06:28:16 UTC the count starts again at 0.
    Result.Seconds = static_cast<uint32_t>(static_cast<uint64_t>(Whole));
    Result.Fraction = static_cast<uint32_t>((static_cast<uint64_t>(Part) << 32) / 1000000);
    return Result;
}

TDateTime NtpToDateTime(const TNtpTimestamp& Timestamp, double BiasDays) {
    // RFC 4330, 3: seconds with the top bit set count from 1900 (up to 2036),
    // seconds with it clear from 2036-02-07 06:28:16 UTC.
    uint64_t Seconds = Timestamp.Seconds;
    if ((Seconds & 0x80000000u) == 0) Seconds += Era;
    const uint64_t MSecs = (static_cast<uint64_t>(Timestamp.Fraction) * 1000) >> 32;
    return static_cast<double>(Seconds * 1000 + MSecs) / (SecondsPerDay * 1000.0) - BiasDays + NtpEpochDay;
}

TSntpPacket BuildSntpRequest(const TNtpTimestamp& Transmit) {
    TSntpPacket Packet{};
    Packet[0] = 0x1B; // leap indicator 0, version 3, mode 3 (client)
    PutBigEndian32(Packet, 40, Transmit.Seconds);
    PutBigEndian32(Packet, 44, Transmit.Fraction);
    return Packet;
}

TWinshoeSNTP::TWinshoeSNTP(TNetworkPort& Network, TClockPort& Clock)
    : TWinshoeUDPClient(Network), FClock(Clock) {
    Port = SntpPort;
}

TDateTime TWinshoeSNTP::QueryDateTime() {
    using namespace std::chrono;
    const double Bias = TimeZoneBias(FClock);
    TNtpTimestamp Sent = DateTimeToNtp(SystemTimeToDateTime(FClock.LocalTime()), Bias);
    Sent.Fraction = (Sent.Fraction & ~SntpRandomFractionMask) | (RandomBits() & SntpRandomFractionMask);
    const TSntpPacket Request = BuildSntpRequest(Sent);
    Connect();
    try {
        UDPSize = SntpPacketSize;
        Send(std::string(Request.begin(), Request.end()));
        // A datagram that fails the checks is dropped as if it had not come:
        // a forged or stale one must neither set the clock nor stop a genuine
        // reply that follows within the time-out.
        const auto Deadline = steady_clock::now() + milliseconds(ReceiveTimeout);
        std::string Dropped;
        for (;;) {
            const auto Left = duration_cast<milliseconds>(Deadline - steady_clock::now()).count();
            const std::string Reply = ReceiveString(static_cast<int>(Left > 0 ? Left : 0));
            if (Reply.empty()) break;
            const std::string Fault = ReplyFault(Reply, Sent);
            if (Fault.empty()) {
                const TDateTime Result = NtpToDateTime(GetTimestamp(Reply, 40), Bias);
                Disconnect();
                return Result;
            }
            Dropped = Fault;
            if (Left <= 0) break;
        }
        if (Dropped.empty()) throw EError(Format("no reply within %d ms", ReceiveTimeout));
        throw EError("no valid reply: " + Dropped);
    } catch (...) {
        Disconnect();
        throw;
    }
}
