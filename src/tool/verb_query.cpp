/*
 * Asks one time server for the time through TWinshoeSNTP and prints its answer with the local
 * clock's offset. Arguments are checked in full before the client is built, so a bad command line
 * sends nothing. The result is 0 for an answer, 1 when the query throws and 2 for bad arguments.
 */
#include "tool/verbs.h"

#include "base/text.h"
#include "net/sntp/SNTPWinshoe.h"

#include <iostream>

int RunQueryVerb(TNetworkPort& Network, TClockPort& Clock, const std::vector<std::string>& Args) {
    return RunQueryVerb(Network, Clock, Args, std::cout, std::cerr);
}

int RunQueryVerb(TNetworkPort& Network, TClockPort& Clock, const std::vector<std::string>& Args,
                 std::ostream& Out, std::ostream& Err) {
    static const char* const Usage = "usage: tembrel-tool query HOST [--port N]\n";
    std::string Host;
    uint16_t Port = SntpPort;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        // A --port with nothing after it drops to the usage branch; when it is given twice, the
        // later value wins.
        if (Args[I] == "--port" && I + 1 < Args.size()) {
            const std::optional<int32_t> Value = ParseDelphiInt(Args[++I]);
            // The digits-only test refuses forms such as "+123" or "$7B", whatever the parser
            // makes of them.
            if (!Value || *Value < 1 || *Value > 65535 ||
                Args[I].find_first_not_of("0123456789") != std::string::npos) {
                Err << "tembrel-tool query: the port must be a number from 1 to 65535\n" << Usage;
                return 2;
            }
            Port = static_cast<uint16_t>(*Value);
        } else if (Host.empty() && !Args[I].empty() && Args[I][0] != '-') {
            Host = Args[I];
        } else {
            Err << Usage;
            return 2;
        }
    }
    if (Host.empty()) {
        Err << Usage;
        return 2;
    }
    // Exactly the exchange of the time check, with its time-out.
    TWinshoeSNTP Client(Network, Clock);
    Client.Host = Host;
    Client.Port = Port;
    Client.ReceiveTimeout = 5000;
    try {
        const TDateTime ServerTime = Client.QueryDateTime();
        // TDateTime counts in days, so 86400 turns the difference into seconds. It is local minus
        // server: a local clock half a second ahead prints "offset +0.500 s". The clock is read
        // after the query returns, so the time spent waiting for the reply is not counted as
        // offset.
        const double Offset = (SystemTimeToDateTime(Clock.LocalTime()) - ServerTime) * 86400.0;
        Out << FormatDateTimeIso(ServerTime) << "\n" << Format("offset %+.3f s", Offset) << "\n";
        return 0;
    } catch (const std::exception& Failure) {
        Err << "tembrel-tool query: " << Host << ": " << Failure.what() << "\n";
        return 1;
    }
}
