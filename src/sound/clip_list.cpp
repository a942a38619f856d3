#include "sound/clip_list.h"

#include "base/errors.h"
#include "base/text.h"

namespace {

// A number said on its own: "t00" (zero) to "t12".
std::string NumberClip(int Value) {
    return Format("t%02d", Value);
}

// A units digit after a tens word: one and two have clips of their own.
std::string UnitsClip(int Units) {
    if (Units == 1) return "t001";
    if (Units == 2) return "t002";
    return NumberClip(Units);
}

const char* PartOfDayClip(int Hour) {
    if (Hour <= 5) return "am0";
    if (Hour <= 11) return "am1";
    if (Hour <= 18) return "pm";
    return "em";
}

} // namespace

std::vector<std::string> TimeClipList(int Hour, int Minute, bool Phrasing24) {
    if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59)
        throw EError(Format("no such time of day: %d:%d", Hour, Minute));
    std::vector<std::string> Clips = {"timenow"};
    if (!Phrasing24) {
        Clips.push_back(PartOfDayClip(Hour));
        Clips.push_back(NumberClip(Hour <= 12 ? Hour : Hour - 12));
    } else if (Hour <= 12) {
        // Eleven and twelve are single clips.
        Clips.push_back(NumberClip(Hour));
    } else {
        Clips.push_back(Hour < 20 ? "t10" : "t20");
        if (Hour % 10 != 0) Clips.push_back(UnitsClip(Hour % 10));
    }
    Clips.push_back("point");
    if (Minute == 0) return Clips;
    // Minutes below ten are said with a leading zero.
    Clips.push_back(Minute < 10 ? std::string("t00") : Format("t%d0", Minute / 10));
    if (Minute % 10 != 0) Clips.push_back(UnitsClip(Minute % 10));
    Clips.push_back("min");
    return Clips;
}
