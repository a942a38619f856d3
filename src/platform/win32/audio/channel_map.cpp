/*
 * Assigns audio channels to left, right or centre by walking the speaker mask from its lowest bit
 * upwards. ChannelSides first settles which mask to use, falling back on DefaultChannelMask, then
 * takes one bit per channel. With six channels and the usual mask the result is left, right,
 * centre, centre, left, right.
 */
#include "platform/win32/audio/channel_map.h"

#include <windows.h>

#include <mmreg.h>


namespace {

constexpr uint32_t LeftPositions = SPEAKER_FRONT_LEFT | SPEAKER_BACK_LEFT | SPEAKER_FRONT_LEFT_OF_CENTER |
                                   SPEAKER_SIDE_LEFT | SPEAKER_TOP_FRONT_LEFT | SPEAKER_TOP_BACK_LEFT;
constexpr uint32_t RightPositions = SPEAKER_FRONT_RIGHT | SPEAKER_BACK_RIGHT | SPEAKER_FRONT_RIGHT_OF_CENTER |
                                    SPEAKER_SIDE_RIGHT | SPEAKER_TOP_FRONT_RIGHT | SPEAKER_TOP_BACK_RIGHT;

// Each round clears the lowest set bit: 1100 becomes 1000, then 0, which counts 2.
int BitCount(uint32_t Mask) {
    int Count = 0;
    for (; Mask; Mask &= Mask - 1)
        ++Count;
    return Count;
}

} // namespace

uint32_t DefaultChannelMask(uint32_t Channels) {
    constexpr uint32_t Stereo = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    constexpr uint32_t Back = SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
    constexpr uint32_t Side = SPEAKER_SIDE_LEFT | SPEAKER_SIDE_RIGHT;
    constexpr uint32_t CentreLfe = SPEAKER_FRONT_CENTER | SPEAKER_LOW_FREQUENCY;
    switch (Channels) {
    case 1:
        return SPEAKER_FRONT_CENTER;
    case 2:
        return Stereo;
    case 3:
        return Stereo | SPEAKER_FRONT_CENTER;
    case 4:
        return Stereo | Back;
    case 5:
        return Stereo | SPEAKER_FRONT_CENTER | Back;
    case 6:
        return Stereo | CentreLfe | Back;
    case 8:
        return Stereo | CentreLfe | Back | Side;
    default:
        return 0;
    }
}

std::vector<TChannelSide> ChannelSides(uint32_t ChannelMask, uint32_t Channels) {
    // SPEAKER_ALL is a flag and not a position; left in, it would be counted and handed to a
    // channel.
    ChannelMask &= ~static_cast<uint32_t>(SPEAKER_ALL);
    if (ChannelMask == 0 || BitCount(ChannelMask) < static_cast<int>(Channels)) {
        const uint32_t Usual = DefaultChannelMask(Channels);
        // Without a usual mask, as for 7 channels, the given one stays and places as many channels
        // as it can.
        if (Usual != 0) ChannelMask = Usual;
    }
    std::vector<TChannelSide> Sides;
    Sides.reserve(Channels);
    uint32_t Rest = ChannelMask;
    for (uint32_t I = 0; I < Channels; ++I) {
        // For Rest 0110 the negation ends in 1010, and the two share just 0010. Positions beyond
        // the channel count are never reached.
        const uint32_t Position = Rest & (~Rest + 1); // lowest set bit, 0 when none is left
        Rest &= ~Position;
        if (Position & LeftPositions)
            Sides.push_back(TChannelSide::Left);
        else if (Position & RightPositions)
            Sides.push_back(TChannelSide::Right);
        else
            Sides.push_back(TChannelSide::Centre);
    }
    return Sides;
}
