// The SNTP client over real sockets: against chronyd on loopback (started by
// the test fixture) and against a fault-injecting server of the test's own.
#include "fault_server.h"

#include "base/errors.h"
#include "base/text.h"
#include "net/sntp/SNTPWinshoe.h"
#include "platform/asio/asio_datagram_transport.h"
#include "support/fake_platform.h"
#include "tool/verbs.h"
#include "ui/main_window/uwavvolume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// The fake platform with real datagram sockets and the real clock, read as
// UTC so that the test needs no time zone.
class TNetPlatform : public TFakePlatform {
public:
    TNetPlatform() {
        OffsetMinutes = 0;
        TransportFactory = CreateAsioDatagramTransport;
    }
    TSystemTime LocalTime() override { return DecodeDateTime(UtcNow()); }
    static TDateTime UtcNow() {
        const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        return 25569.0 + static_cast<double>(Ms) / MSecsPerDay; // 1970-01-01 is day 25569
    }
};

// 1995-01-25 05:20:00.500 UTC.
const TNtpTimestamp ServerTime{3000000000u, 0x80000000u};
const char* const ServerTimeText = "1995-01-25 05:20:00.500";

std::string Reply(const std::string& Request, const TNtpTimestamp& Transmit = ServerTime,
                  uint8_t First = 0x24, uint8_t Stratum = 2) {
    std::string Bytes(48, '\0');
    Bytes[0] = static_cast<char>(First);
    Bytes[1] = static_cast<char>(Stratum);
    if (Request.size() >= 48) Bytes.replace(24, 8, Request.substr(40, 8));
    for (int I = 0; I < 4; ++I) {
        Bytes[40 + I] = static_cast<char>(Transmit.Seconds >> (24 - 8 * I));
        Bytes[44 + I] = static_cast<char>(Transmit.Fraction >> (24 - 8 * I));
    }
    return Bytes;
}

struct TOutcome {
    std::string Time;   // the result, or empty
    std::string Error;  // the failure, or empty
    double Seconds = 0; // how long the exchange took
};

TOutcome Query(TPlatform& Platform, const std::string& Host, uint16_t Port, int TimeoutMs) {
    TWinshoeSNTP Client(Platform, Platform);
    Client.Host = Host;
    Client.Port = Port;
    Client.ReceiveTimeout = TimeoutMs;
    TOutcome Outcome;
    const Clock::time_point Start = Clock::now();
    try {
        Outcome.Time = FormatDateTimeIso(Client.QueryDateTime());
    } catch (const EError& Failure) {
        Outcome.Error = Failure.what();
    }
    Outcome.Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
    EXPECT_FALSE(Client.Connected());
    return Outcome;
}

uint16_t ChronydPort() {
    const char* Port = std::getenv("TEMBREL_CHRONYD_PORT");
    return Port ? static_cast<uint16_t>(std::atoi(Port)) : 0;
}

} // namespace

// ---- chronyd ------------------------------------------------------------------

TEST(Chronyd, ServesTheTimeOfThisMachine) {
    if (!ChronydPort()) GTEST_SKIP() << "TEMBREL_CHRONYD_PORT not set: run through ctest";
    TNetPlatform Platform;
    TWinshoeSNTP Client(Platform, Platform);
    Client.Host = "127.0.0.1";
    Client.Port = ChronydPort();
    Client.ReceiveTimeout = 5000;
    const TDateTime Before = TNetPlatform::UtcNow();
    const TDateTime Server = Client.QueryDateTime();
    const TDateTime After = TNetPlatform::UtcNow();
    // chronyd serves the clock that this machine keeps.
    EXPECT_GT(Server, Before - 1.0 / 86400);
    EXPECT_LT(Server, After + 1.0 / 86400);
    EXPECT_FALSE(Client.Connected());
}

TEST(Chronyd, QueryVerbPrintsTheTimeAndOffset) {
    if (!ChronydPort()) GTEST_SKIP() << "TEMBREL_CHRONYD_PORT not set: run through ctest";
    TNetPlatform Platform;
    std::ostringstream Out, Err;
    const std::vector<std::string> Args = {"127.0.0.1", "--port", std::to_string(ChronydPort())};
    EXPECT_EQ(RunQueryVerb(Platform, Platform, Args, Out, Err), 0);
    EXPECT_EQ(Err.str(), "");
    const std::string Text = Out.str();
    // "yyyy-mm-dd hh:mm:ss.zzz", then the offset, well below a second here.
    EXPECT_TRUE(std::regex_match(Text, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\n"
                                                  "offset [+-]0\\.\\d{3} s\n")))
        << Text;
    EXPECT_EQ(Text.substr(0, 10), FormatDateTimeIso(TNetPlatform::UtcNow()).substr(0, 10));
    EXPECT_TRUE(Platform.TimesSet.empty());
}

// ---- A server that misbehaves ---------------------------------------------------

TEST(FaultServer, AGoodReplyIsRead) {
    TNetPlatform Platform;
    TFaultServer Server(
        [](int, const std::string& Request) { return std::vector<TFaultAction>{{Reply(Request)}}; });
    const TOutcome Outcome = Query(Platform, "127.0.0.1", Server.Port(), 2000);
    EXPECT_EQ(Outcome.Time, ServerTimeText);
    EXPECT_EQ(Outcome.Error, "");
}

TEST(FaultServer, RepliesThatFailTheChecksAreDroppedUntilTheTimeOut) {
    const struct {
        const char* Name;
        std::function<std::string(const std::string&)> Make;
        const char* Error;
    } Cases[] = {
        {"mode 3", [](const std::string& R) { return Reply(R, ServerTime, 0x23); },
         "no valid reply: not a server reply (mode 3)"},
        {"kiss-o'-death",
         [](const std::string& R) { return Reply(R, ServerTime, 0x24, 0).replace(12, 4, "DENY"); },
         "no valid reply: kiss-o'-death DENY"},
        {"stratum 16", [](const std::string& R) { return Reply(R, ServerTime, 0x24, 16); },
         "no valid reply: unsynchronised server (stratum 16)"},
        {"stale originate", [](const std::string&) { return Reply(std::string(48, '\x11')); },
         "no valid reply: reply to another request"},
        {"short", [](const std::string& R) { return Reply(R).substr(0, 40); },
         "no valid reply: short reply of 40 bytes"},
    };
    for (const auto& Case : Cases) {
        TNetPlatform Platform;
        TFaultServer Server([&Case](int, const std::string& Request) {
            return std::vector<TFaultAction>{{Case.Make(Request)}};
        });
        const TOutcome Outcome = Query(Platform, "127.0.0.1", Server.Port(), 300);
        EXPECT_EQ(Outcome.Time, "") << Case.Name;
        EXPECT_EQ(Outcome.Error, Case.Error) << Case.Name;
        EXPECT_GE(Outcome.Seconds, 0.28) << Case.Name;
        EXPECT_LT(Outcome.Seconds, 2.0) << Case.Name;
    }
}

TEST(FaultServer, DatagramsFromAnotherPortNeverArrive) {
    TNetPlatform Platform;
    // A perfect reply, but from a port the client did not ask.
    TFaultServer Forger([](int, const std::string& Request) {
        return std::vector<TFaultAction>{{Reply(Request), 0, true}};
    });
    const TOutcome Outcome = Query(Platform, "127.0.0.1", Forger.Port(), 300);
    EXPECT_EQ(Outcome.Error, "no reply within 300 ms");

    // A forged reply first, then the server's own: the server's counts.
    TFaultServer Both([](int, const std::string& Request) {
        return std::vector<TFaultAction>{{Reply(Request, {3100000000u, 0}), 0, true},
                                         {Reply(Request, {3100000000u, 0}, 0x23), 20},
                                         {Reply(Request), 60}};
    });
    EXPECT_EQ(Query(Platform, "127.0.0.1", Both.Port(), 2000).Time, ServerTimeText);
}

TEST(FaultServer, ALateReplyIsNotTakenForTheNextOne) {
    TNetPlatform Platform;
    TFaultServer Server([](int Index, const std::string& Request) {
        // The first request is answered after its time-out, the second at once.
        if (Index == 0) return std::vector<TFaultAction>{{Reply(Request, {3100000000u, 0}), 600}};
        return std::vector<TFaultAction>{{Reply(Request)}};
    });
    EXPECT_EQ(Query(Platform, "127.0.0.1", Server.Port(), 300).Error, "no reply within 300 ms");
    EXPECT_EQ(Query(Platform, "127.0.0.1", Server.Port(), 2000).Time, ServerTimeText);
    // The late reply reaches the first socket's port after it was closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(Server.Requests(), 2);
}

TEST(FaultServer, NothingListeningIsATimeOut) {
    TNetPlatform Platform;
    uint16_t Port;
    {
        TFaultServer Gone([](int, const std::string&) { return std::vector<TFaultAction>{}; });
        Port = Gone.Port();
    }
    const TOutcome Outcome = Query(Platform, "127.0.0.1", Port, 300);
    EXPECT_EQ(Outcome.Error, "no reply within 300 ms");
    EXPECT_GE(Outcome.Seconds, 0.28);
}

TEST(FaultServer, ServesOverIPv6Too) {
    std::unique_ptr<TFaultServer> Server;
    try {
        Server = std::make_unique<TFaultServer>(
            [](int, const std::string& Request) { return std::vector<TFaultAction>{{Reply(Request)}}; },
            true);
    } catch (const std::exception&) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    TNetPlatform Platform;
    EXPECT_EQ(Query(Platform, "::1", Server->Port(), 2000).Time, ServerTimeText);
}

TEST(FaultServer, QueryVerbReportsFailuresOnStandardError) {
    TNetPlatform Platform;
    TFaultServer Server([](int, const std::string& Request) {
        return std::vector<TFaultAction>{{Reply(Request, ServerTime, 0xE4)}};
    });
    std::ostringstream Out, Err;
    const Clock::time_point Start = Clock::now();
    const std::vector<std::string> Args = {"127.0.0.1", "--port", std::to_string(Server.Port())};
    EXPECT_EQ(RunQueryVerb(Platform, Platform, Args, Out, Err), 1);
    // The verb waits the time check's own 5 s for a valid reply.
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - Start).count(), 4.9);
    EXPECT_EQ(Out.str(), "");
    EXPECT_EQ(Err.str(),
              "tembrel-tool query: 127.0.0.1: no valid reply: unsynchronised server (leap indicator 3)\n");

    for (const std::vector<std::string>& Bad :
         std::vector<std::vector<std::string>>{{},
                                               {"--port", "123"},
                                               {"host", "--port"},
                                               {"host", "--port", "0"},
                                               {"host", "--port", "70000"},
                                               {"host", "--port", "12x"},
                                               {"a", "b"}}) {
        std::ostringstream BadOut, BadErr;
        EXPECT_EQ(RunQueryVerb(Platform, Platform, Bad, BadOut, BadErr), 2);
        EXPECT_NE(BadErr.str().find("usage: tembrel-tool query HOST [--port N]"), std::string::npos);
    }
}

TEST(AsioTransport, ConnectsOnceCutsLongDatagramsAndSkipsEmptyOnes) {
    TFaultServer Server([](int, const std::string& Request) {
        return std::vector<TFaultAction>{{""}, {std::string(100, 'x') + Request, 20}};
    });
    TAsioDatagramTransport Transport;
    EXPECT_THROW(Transport.Send("x"), EError);
    Transport.Connect("localhost", Server.Port());
    EXPECT_THROW(Transport.Connect("localhost", Server.Port()), EError);
    Transport.Send("hello");
    EXPECT_EQ(Transport.Receive(2000, 48), std::string(48, 'x'));
    EXPECT_EQ(Transport.Receive(100, 48), "");
    Transport.Disconnect();
    Transport.Disconnect();
    EXPECT_THROW(Transport.Receive(10, 48), EError);
}

// ---- a flood of forged datagrams during a time check -------------------------

TEST(FaultServer, AFloodOfForgedRepliesNeverSetsTheClockAndTheGenuineOneIsTaken) {
    // 160 datagrams from the server's own address and port around each
    // genuine reply, spread over 300 ms: every way a reply can fail the
    // checks, each with a time of its own that must never reach the clock.
    // No more than the kernel queues for a slow reader (about 80 wait before
    // the genuine reply): a flood that overflows the receive buffer drops the
    // genuine reply with the forged ones, and no client could take it then.
    // The end-to-end flood on the Linux program sends tens of thousands while
    // it watches the queue.
    const TNtpTimestamp Forged{3100000000u, 0};
    const std::function<std::string(const std::string&, int)> Fakes[] = {
        [&](const std::string&, int I) { return Reply(std::string(48, static_cast<char>(I)), Forged); },
        [&](const std::string& R, int) { return Reply(R, Forged, 0x23); },
        [&](const std::string& R, int) { return Reply(R, Forged, 0x24, 0); },
        [&](const std::string& R, int) { return Reply(R, Forged, 0x24, 16); },
        [&](const std::string& R, int) { return Reply(R, Forged, 0xE4); },
        [&](const std::string& R, int) { return Reply(R, Forged, 0x14); },
        [&](const std::string& R, int) { return Reply(R, Forged).substr(0, 47); },
        [&](const std::string& R, int) { return Reply(R, TNtpTimestamp{0, 0}); },
    };
    const int Flood = 160;
    TFaultServer Server([&](int, const std::string& Request) {
        std::vector<TFaultAction> Actions;
        for (int I = 0; I < Flood; ++I)
            Actions.push_back({Fakes[I % std::size(Fakes)](Request, I), I % 300});
        Actions.push_back({Reply(Request), 150});
        return Actions;
    });

    TNetPlatform Platform;
    TForm1 Form(Platform);
    Form.FlatComboBoxServer.Items.push_back("127.0.0.1");
    Form.FlatComboBoxServer.SetItemIndex(static_cast<int>(Form.FlatComboBoxServer.Items.size()) - 1);
    Form.WinshoeSNTP1.Port = Server.Port();
    const Clock::time_point Start = Clock::now();
    Form.FlatSpeedButtonSyne.Click();
    const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();

    EXPECT_EQ(Server.Requests(), 2); // the offset's exchange, then the one that sets the clock
    ASSERT_EQ(Platform.TimesSet.size(), 1u);
    EXPECT_EQ(FormatDateTimeIso(SystemTimeToDateTime(Platform.TimesSet[0])), ServerTimeText);
    ASSERT_FALSE(Platform.Asked.empty());
    EXPECT_EQ(Platform.Asked.back().Text, "网络校时成功完成!");
    // Each exchange ends with the genuine reply, not at the time-out.
    EXPECT_LT(Seconds, 2.0);
}
