/*
 * Evens out the current output's two sides using the port's own virtual calls.
 */
#include "ports/sound_port.h"

#include <algorithm>

bool TSoundPort::RestoreSides(const std::string& Output) {
    if (Output != OutputName()) return true; // that output is not here any more
    TSideLevels Now;
    if (!ReadLevels(Now)) return false;
    // Left 0 and right 32750 give 32750 for both.
    const uint16_t Level = std::max(Now.Left, Now.Right);
    if (Now.Left == Level && Now.Right == Level) return true;
    return WriteLevels(TSideLevels{Level, Level});
}
