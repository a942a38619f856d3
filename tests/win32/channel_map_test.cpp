/*
 * Checks that ChannelSides turns a speaker mask and a channel count into one side per channel,
 * using a table of layouts. Each row is compared as a whole list, so the order and the number of
 * sides both count.
 */
#include "platform/win32/audio/channel_map.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <mmreg.h>

namespace {

constexpr auto L = TChannelSide::Left;
constexpr auto R = TChannelSide::Right;
constexpr auto C = TChannelSide::Centre;

constexpr uint32_t Surround51 = 0x3F;      // FL FR FC LFE BL BR
constexpr uint32_t Surround51Side = 0x60F; // FL FR FC LFE SL SR
constexpr uint32_t Surround71 = 0x63F;     // FL FR FC LFE BL BR SL SR

} // namespace

TEST(ChannelMap, SidesFollowTheSpeakerMaskInStreamOrder) {
    struct TCase {
        const char* What;
        uint32_t Mask;
        uint32_t Channels;
        std::vector<TChannelSide> Sides;
    };
    // Sides follow the mask's bits from the lowest up: 0xFF has the two front-of-centre speakers
    // after the back pair, so it ends in L R again. Two bits cannot name four channels, yet that
    // row still expects four sides.
    const TCase Cases[] = {
        {"stereo", SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT, 2, {L, R}},
        {"5.1", Surround51, 6, {L, R, C, C, L, R}},
        {"5.1 with side speakers", Surround51Side, 6, {L, R, C, C, L, R}},
        {"7.1", Surround71, 8, {L, R, C, C, L, R, L, R}},
        {"7.1 wide", 0xFF, 8, {L, R, C, C, L, R, L, R}},
        {"mono", SPEAKER_FRONT_CENTER, 1, {C}},
        {"no mask: the usual layout", 0, 6, {L, R, C, C, L, R}},
        {"mask naming too few channels", SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT, 4, {L, R, L, R}},
        {"unknown layout without mask", 0, 7, {C, C, C, C, C, C, C}},
        {"SPEAKER_ALL is no position", SPEAKER_ALL | 0x3, 2, {L, R}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ChannelSides(Case.Mask, Case.Channels), Case.Sides) << Case.What;
}
