#pragma once
// SNTP client: one request and one reply over UDP, and the conversions
// between local date-time values and NTP timestamps.
#include "base/date_time.h"
#include "net/udp_client.h"
#include "ports/clock_port.h"

#include <array>
#include <cstdint>

constexpr std::size_t SntpPacketSize = 48;
using TSntpPacket = std::array<uint8_t, SntpPacketSize>;
constexpr uint16_t SntpPort = 123;

// The four bytes of a 32-bit value in reverse order.
uint32_t SwapBytes32(uint32_t Value);

// The local time's offset from UTC in days (UTC minus local: -1/3 for UTC+8),
// daylight saving included.
double TimeZoneBias(TClockPort& Clock);

struct TNtpTimestamp {
    uint32_t Seconds = 0;  // since 1900-01-01 00:00:00 UTC, modulo 2^32
    uint32_t Fraction = 0; // units of 2^-32 s
    bool operator==(const TNtpTimestamp& Other) const {
        return Seconds == Other.Seconds && Fraction == Other.Fraction;
    }
};

// A local date-time value as an NTP timestamp; BiasDays as TimeZoneBias gives it.
TNtpTimestamp DateTimeToNtp(TDateTime Value, double BiasDays);
// An NTP timestamp as a local date-time value, with whole milliseconds
// (truncated). Seconds with the top bit clear belong to the era that begins
// 2036-02-07 06:28:16 UTC.
TDateTime NtpToDateTime(const TNtpTimestamp& Timestamp, double BiasDays);

// The fraction bits of a transmit time below one millisecond (2^22 units of
// 2^-32 s are 0.98 ms). The clock is read in whole milliseconds, so they
// carry no time; a request fills them with random bits, which a reply must
// echo as its originate time, so that a forger off the path cannot guess it.
constexpr uint32_t SntpRandomFractionMask = 0x003FFFFFu;

// The request of one exchange: client mode, version 3, and the transmit time.
TSntpPacket BuildSntpRequest(const TNtpTimestamp& Transmit);

class TWinshoeSNTP : public TWinshoeUDPClient {
public:
    TWinshoeSNTP(TNetworkPort& Network, TClockPort& Clock);
    // One exchange with Host:Port (or Address:Port); the server's transmit
    // time as a local date-time value. The request's transmit time is the
    // local clock with random bits below the millisecond. Datagrams that do not answer our request as a
    // synchronised server (mode, version, stratum, leap indicator, transmit
    // and originate times) are dropped; throws EError on a network failure
    // and when no acceptable reply came within ReceiveTimeout.
    TDateTime QueryDateTime();

private:
    TClockPort& FClock;
};
