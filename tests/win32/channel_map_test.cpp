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

TEST(ChannelMap, PackedWordSpreadsOverSidesAndCentreTakesTheLowerLevel) {
    const float Full = 1.0f, Half = 32750 / 65535.0f, Third = 21845 / 65535.0f;
    struct TCase {
        const char* What;
        std::vector<TChannelSide> Sides;
        uint32_t Word;
        std::vector<float> Scalars;
    };
    const TCase Cases[] = {
        {"stereo, left only", {L, R}, 0x00007FEE, {Half, 0}},
        {"stereo, right only", {L, R}, 0x7FEE0000, {0, Half}},
        {"stereo, both", {L, R}, 0xFFFFFFFF, {Full, Full}},
        {"5.1, left only", ChannelSides(Surround51, 6), 0x00007FEE, {Half, 0, 0, 0, Half, 0}},
        {"5.1, unequal", ChannelSides(Surround51, 6), 0x5555FFFF, {Full, Third, Third, Third, Full, Third}},
        {"7.1, right only", ChannelSides(Surround71, 8), 0xFFFF0000, {0, Full, 0, 0, 0, Full, 0, Full}},
        {"mono takes the low word", {C}, 0xFFFF7FEE, {Half}},
    };
    for (const TCase& Case : Cases) {
        const std::vector<float> Scalars = ChannelScalars(Case.Sides, Case.Word);
        ASSERT_EQ(Scalars.size(), Case.Scalars.size()) << Case.What;
        for (size_t I = 0; I < Scalars.size(); ++I)
            EXPECT_NEAR(Scalars[I], Case.Scalars[I], 1e-6) << Case.What << ", channel " << I;
    }
}

TEST(ChannelMap, WordReadBackIsTheWordWritten) {
    const std::vector<std::vector<TChannelSide>> Layouts = {
        {L, R}, ChannelSides(Surround51, 6), ChannelSides(Surround71, 8), {C, L, R}};
    const uint32_t Words[] = {0, 0x00007FEE, 0x7FEE0000, 0xFFDCFFDC, 0x0001FFFF, 0x028F028F, 0xFFFFFFFF};
    for (const auto& Sides : Layouts)
        for (uint32_t Word : Words)
            EXPECT_EQ(PackedWordFromScalars(Sides, ChannelScalars(Sides, Word)), Word);
}

TEST(ChannelMap, ReadingUsesTheFirstChannelOfEachSide) {
    // Rear channels changed by someone else do not count.
    EXPECT_EQ(PackedWordFromScalars(ChannelSides(Surround51, 6), {0.5f, 0.25f, 1, 1, 1, 1}),
              (uint32_t(16384) << 16) | 32768);
    // Mono reports its one level on both sides.
    EXPECT_EQ(PackedWordFromScalars({C}, {0.5f}), (uint32_t(32768) << 16) | 32768);
    EXPECT_EQ(PackedWordFromScalars({}, {}), 0u);
}

TEST(ChannelMap, LevelsAndScalarsConvertWithRoundingAndClamping) {
    EXPECT_EQ(LevelFromScalar(0.0f), 0);
    EXPECT_EQ(LevelFromScalar(1.0f), 65535);
    EXPECT_EQ(LevelFromScalar(1.5f), 65535);
    EXPECT_EQ(LevelFromScalar(-0.1f), 0);
    for (uint32_t Level : {0u, 1u, 655u, 32750u, 65500u, 65535u})
        EXPECT_EQ(LevelFromScalar(ScalarFromLevel(Level)), Level);
    EXPECT_FLOAT_EQ(ScalarFromLevel(70000), 1.0f);
}
