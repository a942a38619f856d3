/*
 * Checks the conversion between a packed 32-bit volume word, with the left level in the low 16
 * bits and the right in the high 16, and one scalar from 0 to 1 per channel. A list of
 * TChannelSide values tells which level a channel takes. ChannelScalars spreads the word over such
 * a list and PackedWordFromScalars reads it back; the last test covers the word that keeps one
 * side silent when the level changes elsewhere.
 */
#include "sound/channel_sides.h"

#include <gtest/gtest.h>

namespace {

constexpr auto L = TChannelSide::Left;
constexpr auto R = TChannelSide::Right;
constexpr auto C = TChannelSide::Centre;

// LFE counts as a centre channel, so it too falls silent when one side is at 0.
const std::vector<TChannelSide> Surround51 = {L, R, C, C, L, R};       // FL FR FC LFE BL BR
const std::vector<TChannelSide> Surround71 = {L, R, C, C, L, R, L, R}; // ... SL SR

} // namespace

TEST(ChannelSides, PackedWordSpreadsOverSidesAndCentreTakesTheLowerLevel) {
    // The same levels as in the words below: 0x7FEE is 32750 and 0x5555 is 21845, each out of
    // 65535.
    const float Full = 1.0f, Half = 32750 / 65535.0f, Third = 21845 / 65535.0f;
    struct TCase {
        const char* What;
        std::vector<TChannelSide> Sides;
        uint32_t Word;
        std::vector<float> Scalars;
    };
    // In 0x5555FFFF the left level is full and the right a third, so FC and LFE follow the right
    // one.
    const TCase Cases[] = {
        {"stereo, left only", {L, R}, 0x00007FEE, {Half, 0}},
        {"stereo, right only", {L, R}, 0x7FEE0000, {0, Half}},
        {"stereo, both", {L, R}, 0xFFFFFFFF, {Full, Full}},
        {"5.1, left only", Surround51, 0x00007FEE, {Half, 0, 0, 0, Half, 0}},
        {"5.1, unequal", Surround51, 0x5555FFFF, {Full, Third, Third, Third, Full, Third}},
        {"7.1, right only", Surround71, 0xFFFF0000, {0, Full, 0, 0, 0, Full, 0, Full}},
        {"mono takes the low word", {C}, 0xFFFF7FEE, {Half}},
    };
    for (const TCase& Case : Cases) {
        const std::vector<float> Scalars = ChannelScalars(Case.Sides, Case.Word);
        // A wrong length must end the test here, before the loop indexes past the shorter list.
        ASSERT_EQ(Scalars.size(), Case.Scalars.size()) << Case.What;
        for (size_t I = 0; I < Scalars.size(); ++I)
            EXPECT_NEAR(Scalars[I], Case.Scalars[I], 1e-6) << Case.What << ", channel " << I;
    }
}

TEST(ChannelSides, WordReadBackIsTheWordWritten) {
    // Mono is left out because its one channel cannot hold two different levels. The layout that
    // starts with the centre shows that sides are found by kind, not by position.
    const std::vector<std::vector<TChannelSide>> Layouts = {
        {L, R}, Surround51, Surround71, {C, L, R}};
    const uint32_t Words[] = {0, 0x00007FEE, 0x7FEE0000, 0xFFDCFFDC, 0x0001FFFF, 0x028F028F, 0xFFFFFFFF};
    for (const auto& Sides : Layouts)
        for (uint32_t Word : Words)
            EXPECT_EQ(PackedWordFromScalars(Sides, ChannelScalars(Sides, Word)), Word);
}

// Levels round to the nearest: 0.5 * 65535 is 32767.5 and becomes 32768, 0.25 gives 16383.75 and
// becomes 16384.
TEST(ChannelSides, ReadingUsesTheFirstChannelOfEachSide) {
    // Rear channels changed by someone else do not count.
    EXPECT_EQ(PackedWordFromScalars(Surround51, {0.5f, 0.25f, 1, 1, 1, 1}),
              (uint32_t(16384) << 16) | 32768);
    // Mono reports its one level on both sides.
    EXPECT_EQ(PackedWordFromScalars({C}, {0.5f}), (uint32_t(32768) << 16) | 32768);
    // No channels read as silence on both sides.
    EXPECT_EQ(PackedWordFromScalars({}, {}), 0u);
}

TEST(ChannelSides, LevelsAndScalarsConvertWithRoundingAndClamping) {
    EXPECT_EQ(LevelFromScalar(0.0f), 0);
    EXPECT_EQ(LevelFromScalar(1.0f), 65535);
    EXPECT_EQ(LevelFromScalar(1.5f), 65535);
    EXPECT_EQ(LevelFromScalar(-0.1f), 0);
    // A level must survive the trip through float exactly, or the volume read back would differ
    // from the one written.
    for (uint32_t Level : {0u, 1u, 655u, 32750u, 65500u, 65535u})
        EXPECT_EQ(LevelFromScalar(ScalarFromLevel(Level)), Level);
    EXPECT_FLOAT_EQ(ScalarFromLevel(70000), 1.0f);
}

// One zero half marks that side as silent. With both halves zero no side is singled out, so after
// complete silence the level comes back on both.
TEST(ChannelSides, RoutingKeptAfterAChangeElsewhere) {
    struct TCase {
        uint32_t Written;
        TSilentSide Silent;
        uint32_t KeptAt45875; // the word that puts the routing back at level 45875
    };
    const TCase Cases[] = {
        {0x00007FEE, TSilentSide::Right, 45875},
        {0x7FEE0000, TSilentSide::Left, uint32_t(45875) << 16},
        {0x7FEE7FEE, TSilentSide::None, (uint32_t(45875) << 16) | 45875},
        {0, TSilentSide::None, (uint32_t(45875) << 16) | 45875},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(SilentSideOfWord(Case.Written), Case.Silent) << std::hex << Case.Written;
        EXPECT_EQ(KeptRoutingWord(Case.Silent, 45875), Case.KeptAt45875) << std::hex << Case.Written;
    }
    // 70000 is 0x11170; without the limit its top bit would spill into the right half, which has
    // to stay silent.
    EXPECT_EQ(KeptRoutingWord(TSilentSide::Right, 70000), 65535u);
}
