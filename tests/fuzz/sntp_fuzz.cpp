// The SNTP client's reply check and conversion. The input is a run of
// datagrams that answer one request; a flag lets a datagram carry the
// request's own transmit time as its originate time, so that the fuzzer can
// reach the replies that pass. A reply is taken only when it passes every
// check (decided here independently of the client), the first such one is
// the one taken, and its time is a valid date.
#include "base/errors.h"
#include "core/time_sntp_fixture.h"
#include "fuzz_check.h"
#include "support/fake_platform.h"

#include <cmath>

namespace {

uint32_t BigEndian32(const std::string& Bytes, std::size_t At) {
    uint32_t Value = 0;
    for (std::size_t I = 0; I < 4; ++I)
        Value = (Value << 8) | static_cast<uint8_t>(Bytes[At + I]);
    return Value;
}

bool Acceptable(const std::string& Reply, const std::string& Request) {
    if (Reply.size() < 48) return false;
    const auto First = static_cast<uint8_t>(Reply[0]);
    const int Leap = First >> 6, Version = (First >> 3) & 7, Mode = First & 7;
    const int Stratum = static_cast<uint8_t>(Reply[1]);
    if (Mode != 4 || (Version != 3 && Version != 4) || Stratum < 1 || Stratum > 15 || Leap == 3) return false;
    if (BigEndian32(Reply, 40) == 0 && BigEndian32(Reply, 44) == 0) return false;
    return Reply.compare(24, 8, Request, 40, 8) == 0;
}

bool ValidDate(const TSystemTime& T) {
    return T.Year >= 1900 && T.Year <= 2200 && T.Month >= 1 && T.Month <= 12 && T.Day >= 1 &&
           T.Day <= DaysInMonth(T.Year, T.Month) && T.Hour < 24 && T.Minute < 60 && T.Second < 60 &&
           T.Milliseconds < 1000 && T.DayOfWeek < 7;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    TFuzzInput Input(Data, Size);
    TFakePlatform Platform;
    // The local zone's offset: anything up to a day either way.
    Platform.OffsetMinutes = 1440 - static_cast<int32_t>(Input.Byte() % 241) * 12;
    std::vector<std::pair<std::string, bool>> Datagrams; // bytes, whether to answer the request
    while (!Input.Empty() && Datagrams.size() < 8) {
        const uint8_t Head = Input.Byte();
        Datagrams.emplace_back(Input.Bytes(Head & 0x7F), (Head & 0x80) != 0);
    }

    TSntpScript Script;
    Script.Answer = [&](const std::string& Request) {
        std::vector<std::string> Replies;
        for (auto [Bytes, Answers] : Datagrams) {
            if (Answers && Bytes.size() >= 32) Bytes.replace(24, 8, Request.substr(40, 8));
            Replies.push_back(Bytes);
        }
        return Replies;
    };
    Platform.TransportFactory = ScriptedTransports(Script);
    TWinshoeSNTP Client(Platform, Platform);
    Client.Host = "127.0.0.1";
    Client.ReceiveTimeout = 5000; // as the program sets it; the script answers at once

    TDateTime Time = 0;
    bool Taken = true;
    try {
        Time = Client.QueryDateTime();
    } catch (const EError&) {
        Taken = false;
    }
    FUZZ_CHECK(Script.Open == 0, "the socket was left open");
    FUZZ_CHECK(Script.Requests.size() == 1, "one request");
    const std::string& Request = Script.Requests.front();

    // The client reads at most a packet's size of each datagram.
    std::string Expected;
    for (const std::string& Reply : Script.Answer(Request)) {
        const std::string Read = Reply.substr(0, 48);
        if (Read.empty()) break; // an empty read is the end of the wait
        if (Acceptable(Read, Request)) {
            Expected = Read;
            break;
        }
    }
    FUZZ_CHECK(Taken == !Expected.empty(), Taken ? "a bad reply was taken" : "a good reply was dropped");
    if (!Taken) return 0;

    const TNtpTimestamp Transmit{BigEndian32(Expected, 40), BigEndian32(Expected, 44)};
    FUZZ_CHECK(std::isfinite(Time), "time not finite");
    FUZZ_CHECK(Time == NtpToDateTime(Transmit, -Platform.OffsetMinutes / 1440.0), "not the first good reply's time");
    const TSystemTime Decoded = DecodeDateTime(Time);
    FUZZ_CHECK(ValidDate(Decoded), FormatDateTimeIso(Time));
    // Back to the wire format within a millisecond.
    const TNtpTimestamp Back = DateTimeToNtp(Time, -Platform.OffsetMinutes / 1440.0);
    const double Difference = (static_cast<double>(Back.Seconds) - Transmit.Seconds) +
                              (static_cast<double>(Back.Fraction) - Transmit.Fraction) / 4294967296.0;
    FUZZ_CHECK(std::fabs(Difference) < 0.002, FormatDateTimeIso(Time));
    return 0;
}
