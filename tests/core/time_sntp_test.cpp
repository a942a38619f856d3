/*
 * Checks the SNTP client from the inside out: first the conversions between NTP timestamps and
 * local times, then the bytes of a request, then whole queries. The queries run over scripted
 * transports, which the fake platform hands to the client, so no network is touched and an
 * unanswered query ends at once. What the client did is read back from the script: its calls in
 * order, the requests, the time-outs, and the count of transports still open, which must return to
 * zero however a query ends.
 */
#include "time_sntp_fixture.h"

#include "base/errors.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A bias is the part of a day to add to local time to get UTC, so zones east of Greenwich have a
// negative one: eight hours ahead is -480 / 1440 = -1/3.
constexpr double UtcPlus8 = -480 / 1440.0;

TDateTime At(int Y, int Mo, int D, int H, int Mi, int S, int Ms = 0) {
    return EncodeDate(Y, Mo, D) + EncodeTime(H, Mi, S, Ms);
}

std::string Iso(TDateTime Value) {
    return FormatDateTimeIso(Value);
}

} // namespace

TEST(SntpConversions, SwapsBytesAndReadsTheBias) {
    EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
    EXPECT_EQ(SwapBytes32(SwapBytes32(0xDEADBEEFu)), 0xDEADBEEFu);
    TFakePlatform Platform;
    Platform.OffsetMinutes = 480;
    EXPECT_DOUBLE_EQ(TimeZoneBias(Platform), -1.0 / 3);
    Platform.OffsetMinutes = -300; // UTC-5
    EXPECT_DOUBLE_EQ(TimeZoneBias(Platform), 300 / 1440.0);
}

// The top bit of Seconds picks the era: set, the count starts in 1900; clear, it starts at the
// 2036 rollover. Fractions are cut, not rounded. A millisecond is 2^32 / 1000 = 4294967.296 units,
// so 0x418937 (4294967) still reads as .000 and 0x418938 as .001.
TEST(SntpConversions, ReadsServerTimesToTheTruncatedMillisecond) {
    const struct {
        uint32_t Seconds, Fraction;
        double Bias;
        const char* Local;
    } Cases[] = {
        {3000000000u, 0, UtcPlus8, "1995-01-25 13:20:00.000"},
        {3000000000u, 0, 0, "1995-01-25 05:20:00.000"},
        {3000000000u, 0x80000000u, 0, "1995-01-25 05:20:00.500"},
        {3000000000u, 0xFFFFFFFFu, 0, "1995-01-25 05:20:00.999"},
        {3000000000u, 0x418937u, 0, "1995-01-25 05:20:00.000"}, // just under 1 ms
        {3000000000u, 0x418938u, 0, "1995-01-25 05:20:00.001"},
        {0x80000000u, 0, 0, "1968-01-20 03:14:08.000"},            // the first second with the top bit set
        {0xFFFFFFFFu, 0, 0, "2036-02-07 06:28:15.000"},            // the last second of era 0
        {0, 0, 0, "2036-02-07 06:28:16.000"},                      // era 1 begins
        {0x7FFFFFFFu, 0, 0, "2104-02-26 09:42:23.000"},            // the last second read as era 1
        {3976000000u, 0, 300 / 1440.0, "2025-12-29 07:26:40.000"}, // UTC-5
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Iso(NtpToDateTime({Case.Seconds, Case.Fraction}, Case.Bias)), Case.Local)
            << Case.Seconds << "/" << Case.Fraction;
}

// The bias is added before counting: 13:20 at UTC+8 becomes 05:20 UTC, second 3000000000. Seconds
// keep their low 32 bits, so 1900 and the 2036 rollover both give 0. Reading picks 2036 for it,
// which is why the round trips below use later dates only.
TEST(SntpConversions, WritesLocalTimesAsNtpTimestamps) {
    const struct {
        TDateTime Local;
        double Bias;
        uint32_t Seconds, Fraction;
    } Cases[] = {
        {At(1995, 1, 25, 13, 20, 0), UtcPlus8, 3000000000u, 0},
        {At(1995, 1, 25, 5, 20, 0, 500), 0, 3000000000u, 0x80000000u},
        {At(1900, 1, 1, 0, 0, 0), 0, 0, 0},
        {At(2036, 2, 7, 6, 28, 15), 0, 0xFFFFFFFFu, 0},
        {At(2036, 2, 7, 6, 28, 17), 0, 1, 0}, // counted again from 0
        {At(2026, 12, 15, 12, 0, 0), 0, 4006324800u, 0},
    };
    for (const auto& Case : Cases) {
        const TNtpTimestamp Ntp = DateTimeToNtp(Case.Local, Case.Bias);
        EXPECT_EQ(Ntp.Seconds, Case.Seconds) << Iso(Case.Local);
        EXPECT_EQ(Ntp.Fraction, Case.Fraction) << Iso(Case.Local);
    }
    // Both directions agree on either side of the era boundary.
    for (const TDateTime Local :
         {At(2030, 6, 1, 8, 0, 0, 250), At(2040, 1, 1, 0, 0, 1, 999), At(2099, 12, 31, 23, 59, 59)})
        EXPECT_EQ(Iso(NtpToDateTime(DateTimeToNtp(Local, UtcPlus8), UtcPlus8)), Iso(Local));
}

TEST(SntpRequest, IsClientModeVersion3WithTheTransmitTime) {
    const TSntpPacket Packet = BuildSntpRequest({0x01020304u, 0xA0B0C0D0u});
    TSntpPacket Want{};
    // 0x1B is 00 011 011 in binary: leap indicator 0, version 3, mode 3 (client). Bytes 1 to 39
    // must stay zero, and the stamp fills bytes 40 to 47, high byte first.
    Want[0] = 0x1B;
    const uint8_t Transmit[8] = {0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0, 0xC0, 0xD0};
    for (int I = 0; I < 8; ++I)
        Want[40 + I] = Transmit[I];
    EXPECT_EQ(Packet, Want);
}

// ---- One exchange against a scripted server -----------------------------------

namespace {

// A client wired to a fake platform and a script. The transport factory keeps a reference to
// Script, so a TQuery must not be copied or moved. Script is declared before Client and so
// outlives it, which matters because a transport still writes to the script when it is destroyed.
struct TQuery {
    TFakePlatform Platform;
    TSntpScript Script;
    TWinshoeSNTP Client{Platform, Platform};
    // What the server sends: 1995-01-25 13:20:00.500 at UTC+8.
    const TNtpTimestamp ServerTime{3000000000u, 0x80000000u};
    TQuery() {
        Platform.TransportFactory = ScriptedTransports(Script);
        Client.Host = "ntp.example.org";
        Client.ReceiveTimeout = 5000;
        // Far more than a reply needs; the expected "Receive(48)" calls show that a query asks for
        // one bare packet whatever this is set to.
        Client.UDPSize = 65467;
    }
};

} // namespace

TEST(QueryDateTime, SendsTheRequestAndReturnsTheServersTransmitTime) {
    TQuery Q;
    Q.Script.Answer = [&Q](const std::string& Request) {
        return std::vector<std::string>{ServerReply(Request, Q.ServerTime)};
    };
    EXPECT_EQ(Iso(Q.Client.QueryDateTime()), "1995-01-25 13:20:00.500");
    EXPECT_EQ(Q.Script.Calls, (std::vector<std::string>{"Connect(ntp.example.org,123)", "Send(48)",
                                                        "Receive(48)", "Disconnect"}));
    // The request carries the local clock (2026-12-15 10:20:30 at UTC+8) to
    // the millisecond; the fraction's bits below it are the random ones.
    ASSERT_EQ(Q.Script.Requests.size(), 1u);
    const TSntpPacket Want = BuildSntpRequest(DateTimeToNtp(At(2026, 12, 15, 10, 20, 30), UtcPlus8));
    // Of the 32 fraction bits the low 22 are random, which leaves ten to compare: byte 44 whole
    // and the top two bits of byte 45, hence the mask 0xC0. Everything before them must match
    // exactly.
    EXPECT_EQ(Q.Script.Requests[0].substr(0, 45), std::string(Want.begin(), Want.begin() + 45));
    EXPECT_EQ(static_cast<uint8_t>(Q.Script.Requests[0][45]) & 0xC0, Want[45] & 0xC0);
    ASSERT_EQ(Q.Script.Timeouts.size(), 1u);
    // The client passes on what is left of its 5000 ms, so the value may be slightly lower; the
    // margin of 100 ms allows for a slow machine.
    EXPECT_GT(Q.Script.Timeouts[0], 4900);
    EXPECT_LE(Q.Script.Timeouts[0], 5000);
    EXPECT_EQ(Q.Script.Open, 0);
    EXPECT_FALSE(Q.Client.Connected());
}

TEST(QueryDateTime, PutsRandomBitsBelowTheMillisecondOfTheTransmitTime) {
    TQuery Q;
    Q.Platform.Time.Milliseconds = 637; // the clock reads 10:20:30.637
    // The stamp expected without random bits. For .637 the fraction's upper ten bits are
    // 0xA3000000, and they must survive in each request. The 22 bits below them span 2^22 =
    // 4194304 units, just under the 4294967 of a millisecond, so randomness never adds a full one.
    const TNtpTimestamp Clock = DateTimeToNtp(At(2026, 12, 15, 10, 20, 30, 637), UtcPlus8);
    // The reply must echo the request's stamp, random bits included.
    Q.Script.Answer = [&Q](const std::string& Request) {
        return std::vector<std::string>{ServerReply(Request, Q.ServerTime)};
    };
    std::set<uint32_t> Low;
    for (int I = 0; I < 8; ++I) {
        EXPECT_EQ(Iso(Q.Client.QueryDateTime()), "1995-01-25 13:20:00.500");
        const std::string& Request = Q.Script.Requests.back();
        uint32_t Seconds = 0, Fraction = 0;
        // Puts the big-endian stamp together again. The cast to uint8_t is needed because a
        // negative char would otherwise be sign-extended and overwrite the bytes already shifted
        // in.
        for (int B = 0; B < 4; ++B) {
            Seconds = (Seconds << 8) | static_cast<uint8_t>(Request[40 + B]);
            Fraction = (Fraction << 8) | static_cast<uint8_t>(Request[44 + B]);
        }
        EXPECT_EQ(Seconds, Clock.Seconds);
        EXPECT_EQ(Fraction & ~SntpRandomFractionMask, Clock.Fraction & ~SntpRandomFractionMask);
        Low.insert(Fraction & SntpRandomFractionMask);
    }
    // Eight draws of 22 bits: even one repeat is a one-in-150000 chance, two
    // practically never happen; a fixed or clock-made value repeats at once.
    EXPECT_GE(Low.size(), 7u);
}

// The first byte splits into leap indicator, version and mode: 0x1C is 00 011 100, version 3 from
// a server; 0x64 and 0xA4 are version 4 with leap indicators 1 and 2, which announce a leap second
// and do not mean that the server is unsynchronised.
TEST(QueryDateTime, AcceptsWhatASynchronisedServerMaySend) {
    const struct {
        const char* Name;
        uint8_t First, Stratum;
        std::size_t Length;
    } Cases[] = {
        {"version 3", 0x1C, 2, 48},          {"stratum 1", 0x24, 1, 48},
        {"stratum 15", 0x24, 15, 48},        {"leap second ahead", 0x64, 2, 48},
        {"leap second behind", 0xA4, 2, 48}, {"with a key and digest", 0x24, 2, 68},
    };
    for (const auto& Case : Cases) {
        TQuery Q;
        Q.Script.Answer = [&](const std::string& Request) {
            std::string Reply = ServerReply(Request, Q.ServerTime, Case.First, Case.Stratum);
            // Leaves a 48-byte reply as it is and pads the 68-byte one with filler for a 4-byte
            // key number and a 16-byte digest. The client must accept that reply without looking
            // at them.
            Reply.resize(Case.Length, '\x5A');
            return std::vector<std::string>{Reply};
        };
        EXPECT_EQ(Iso(Q.Client.QueryDateTime()), "1995-01-25 13:20:00.500") << Case.Name;
    }
}

// Each case spoils one property of a reply that would otherwise be accepted, so the reason in the
// message can come from that check alone. In the first byte, 0x14 is 00 010 100, version 2, and
// 0xE4 is 11 100 100, leap indicator 3. Stratum 0 marks a kiss-o'-death, whose four-letter code
// stands in bytes 12 to 15.
TEST(QueryDateTime, DropsRepliesThatFailTheChecksAndFailsWithoutAValidOne) {
    const struct {
        const char* Name;
        std::function<std::string(std::string)> Spoil; // takes a valid reply
        const char* Reason;
    } Cases[] = {
        {"client mode", [](std::string R) { return R.replace(0, 1, "\x23"); }, "not a server reply (mode 3)"},
        {"broadcast mode", [](std::string R) { return R.replace(0, 1, "\x25"); },
         "not a server reply (mode 5)"},
        {"version 2", [](std::string R) { return R.replace(0, 1, "\x14"); }, "unsupported version 2"},
        {"version 5", [](std::string R) { return R.replace(0, 1, "\x2C"); }, "unsupported version 5"},
        {"kiss-o'-death", [](std::string R) { return R.replace(1, 1, 1, '\0').replace(12, 4, "RATE"); },
         "kiss-o'-death RATE"},
        {"stratum 16", [](std::string R) { return R.replace(1, 1, "\x10"); },
         "unsynchronised server (stratum 16)"},
        {"leap indicator 3", [](std::string R) { return R.replace(0, 1, "\xE4"); },
         "unsynchronised server (leap indicator 3)"},
        {"zero transmit time", [](std::string R) { return R.replace(40, 8, 8, '\0'); }, "no transmit time"},
        {"wrong originate time", [](std::string R) { return R.replace(31, 1, "\x01"); },
         "reply to another request"},
        {"no originate time", [](std::string R) { return R.replace(24, 8, 8, '\0'); },
         "reply to another request"},
        {"short reply", [](std::string R) { return R.substr(0, 47); }, "short reply of 47 bytes"},
    };
    for (const auto& Case : Cases) {
        TQuery Q;
        Q.Script.Answer = [&](const std::string& Request) {
            return std::vector<std::string>{Case.Spoil(ServerReply(Request, Q.ServerTime))};
        };
        // EXPECT_THROW would not look at the message, and the message matters here: it must name
        // why the reply was dropped, not report a plain time-out.
        try {
            Q.Client.QueryDateTime();
            ADD_FAILURE() << Case.Name << ": accepted";
        } catch (const EError& Failure) {
            EXPECT_EQ(std::string(Failure.what()), std::string("no valid reply: ") + Case.Reason)
                << Case.Name;
        }
        EXPECT_EQ(Q.Script.Calls.back(), "Disconnect") << Case.Name;
        EXPECT_EQ(Q.Script.Open, 0) << Case.Name;
    }
}

TEST(QueryDateTime, WaitsOnPastAForgedReplyForTheGenuineOne) {
    TQuery Q;
    Q.Script.Answer = [&Q](const std::string& Request) {
        std::string Forged = ServerReply(Request, {3100000000u, 0});
        // Byte 27 belongs to the originate time, and flipping a bit always makes it differ from
        // the request's. The forged reply also carries another server time, so accepting it would
        // change the result checked below.
        Forged[27] = static_cast<char>(Forged[27] ^ 1);
        return std::vector<std::string>{Forged, ServerReply(Request, Q.ServerTime)};
    };
    EXPECT_EQ(Iso(Q.Client.QueryDateTime()), "1995-01-25 13:20:00.500");
    EXPECT_EQ(Q.Script.Calls, (std::vector<std::string>{"Connect(ntp.example.org,123)", "Send(48)",
                                                        "Receive(48)", "Receive(48)", "Disconnect"}));
    ASSERT_EQ(Q.Script.Timeouts.size(), 2u);
    EXPECT_LE(Q.Script.Timeouts[1], Q.Script.Timeouts[0]); // within the same time-out
}

// A failure of the transport must reach the caller with its own message, and the transport must be
// closed on the way out. The log for an unknown host has no "Disconnect" because nothing was
// opened. With no Answer set, Receive returns empty at once, so the first case does not wait 5000
// ms.
TEST(QueryDateTime, FailsOnNetworkFailuresAndLeavesNothingOpen) {
    const struct {
        const char* Name;
        std::function<void(TSntpScript&)> Break;
        const char* Message;
        std::vector<std::string> Calls;
    } Cases[] = {
        {"no reply",
         [](TSntpScript&) {},
         "no reply within 5000 ms",
         {"Connect(ntp.example.org,123)", "Send(48)", "Receive(48)", "Disconnect"}},
        {"unknown host",
         [](TSntpScript& S) { S.ConnectFails = true; },
         "cannot resolve ntp.example.org",
         {"Connect(ntp.example.org,123)"}},
        {"send error",
         [](TSntpScript& S) { S.SendFails = true; },
         "send failed",
         {"Connect(ntp.example.org,123)", "Send(48)", "Disconnect"}},
        {"receive error",
         [](TSntpScript& S) { S.ReceiveFails = true; },
         "receive failed",
         {"Connect(ntp.example.org,123)", "Send(48)", "Receive(48)", "Disconnect"}},
    };
    for (const auto& Case : Cases) {
        TQuery Q;
        Case.Break(Q.Script);
        try {
            Q.Client.QueryDateTime();
            ADD_FAILURE() << Case.Name << ": no error";
        } catch (const EError& Failure) {
            EXPECT_EQ(std::string(Failure.what()), Case.Message) << Case.Name;
        }
        EXPECT_EQ(Q.Script.Calls, Case.Calls) << Case.Name;
        EXPECT_EQ(Q.Script.Open, 0) << Case.Name;
        EXPECT_FALSE(Q.Client.Connected()) << Case.Name;
    }
}

TEST(UdpClient, RefusesASecondConnectAndDisconnectsOnDestruction) {
    TFakePlatform Platform;
    TSntpScript Script;
    Platform.TransportFactory = ScriptedTransports(Script);
    {
        TWinshoeUDPClient Client(Platform);
        Client.Host = "localhost";
        Client.Port = 9;
        EXPECT_THROW(Client.Send("x"), EError);
        Client.Connect();
        EXPECT_TRUE(Client.Connected());
        // The refused second connect must leave the first connection alone, so the count of open
        // transports stays at 1 until the scope ends.
        EXPECT_THROW(Client.Connect(), EError);
        EXPECT_EQ(Script.Open, 1);
    }
    EXPECT_EQ(Script.Open, 0);
    TWinshoeUDPClient NoNetwork(Platform);
    // Taken away after the client was built, so the error has to come from Connect and not from
    // the constructor.
    Platform.TransportFactory = nullptr;
    EXPECT_THROW(NoNetwork.Connect(), EError);
}
