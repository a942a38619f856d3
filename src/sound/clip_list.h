#pragma once
// The voice clips that speak a time of day, apart from playing them, so that
// the phrasing can be checked without any sound output.
#include <string>
#include <vector>

// The lower-case clip names for Hour (0..23) and Minute (0..59), in playing
// order, "timenow" first. Phrasing24 selects the 24-hour phrasing; otherwise
// a part-of-day word precedes an hour from 0 to 12. Throws EError for a time
// out of range.
std::vector<std::string> TimeClipList(int Hour, int Minute, bool Phrasing24);
