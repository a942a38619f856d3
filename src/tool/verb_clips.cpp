/*
 * Reads a time and an optional --24 from the arguments and prints the clip names from TimeClipList
 * on one line. The shorter overload only supplies the standard streams; the longer one does the
 * work on the streams it is given. Bad arguments write to Err and return 2, leaving Out empty.
 */
#include "tool/verbs.h"

#include "sound/clip_list.h"

#include <iostream>

namespace {

// One or two digits of hour, a colon, two digits of minute.
bool ParseHourMinute(const std::string& Text, int& Hour, int& Minute) {
    const std::size_t Colon = Text.find(':');
    // The length test fixes the minutes at two characters: "7:05" has its colon at 1 and length 4
    // and passes, "7:5" does not.
    if (Colon == std::string::npos || Colon == 0 || Colon > 2 || Text.size() != Colon + 3) return false;
    int Fields[2] = {0, 0};
    const std::string Parts[2] = {Text.substr(0, Colon), Text.substr(Colon + 1)};
    for (int I = 0; I < 2; ++I)
        for (const char C : Parts[I]) {
            // This also refuses signs, blanks and a second colon. With two digits at most, a field
            // cannot exceed 99.
            if (C < '0' || C > '9') return false;
            Fields[I] = Fields[I] * 10 + (C - '0');
        }
    Hour = Fields[0];
    Minute = Fields[1];
    return Hour <= 23 && Minute <= 59;
}

} // namespace

int RunClipsVerb(const std::vector<std::string>& Args) {
    return RunClipsVerb(Args, std::cout, std::cerr);
}

int RunClipsVerb(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    std::string Time;
    bool Phrasing24 = false;
    for (const std::string& Arg : Args) {
        // A repeated --24 fails this test and, starting with a dash, the next one too, so it ends
        // in the usage message.
        if (Arg == "--24" && !Phrasing24) {
            Phrasing24 = true;
        } else if (Time.empty() && !Arg.empty() && Arg[0] != '-') {
            Time = Arg;
        } else {
            Err << "usage: tembrel-tool clips HH:MM [--24]\n";
            return 2;
        }
    }
    int Hour = 0, Minute = 0;
    if (Time.empty() || !ParseHourMinute(Time, Hour, Minute)) {
        Err << "tembrel-tool clips: expected a time HH:MM from 00:00 to 23:59\n"
            << "usage: tembrel-tool clips HH:MM [--24]\n";
        return 2;
    }
    const std::vector<std::string> Clips = TimeClipList(Hour, Minute, Phrasing24);
    for (std::size_t I = 0; I < Clips.size(); ++I)
        Out << (I ? " " : "") << Clips[I];
    Out << "\n";
    return 0;
}
