/*
 * Converts between a packed two-level word and per-channel scalars in both directions, keeping no
 * state between calls. HasSides picks the branch each way: without sides, the low word drives the
 * channels on the way out, and the first scalar fills both halves on the way back. The last two
 * functions work on the word alone: the side that SilentSideOfWord finds is what KeptRoutingWord
 * needs to build a later word with that side still at 0.
 */
#include "sound/channel_sides.h"

#include <algorithm>
#include <cmath>

bool HasSides(const std::vector<TChannelSide>& Sides) {
    return std::any_of(Sides.begin(), Sides.end(),
                       [](TChannelSide Side) { return Side != TChannelSide::Centre; });
}

uint16_t LevelFromScalar(float Scalar) {
    // Clamping before scaling keeps the rounded product within 16 bits, so the cast cannot wrap;
    // 0.5 gives 32767.5, which rounds to 32768. A NaN ends as 0, because std::max keeps its first
    // argument when the comparison fails.
    const float Clamped = std::min(1.0f, std::max(0.0f, Scalar));
    return static_cast<uint16_t>(std::lround(Clamped * 65535.0f));
}

float ScalarFromLevel(uint32_t Level) {
    return static_cast<float>(std::min<uint32_t>(Level, 65535)) / 65535.0f;
}

std::vector<float> ChannelScalars(const std::vector<TChannelSide>& Sides, uint32_t Word) {
    const uint32_t LeftLevel = Word & 0xFFFF;
    const uint32_t RightLevel = Word >> 16;
    const bool Routable = HasSides(Sides);
    std::vector<float> Scalars;
    Scalars.reserve(Sides.size());
    for (TChannelSide Side : Sides) {
        uint32_t Level = LeftLevel;
        if (Side == TChannelSide::Right) Level = RightLevel;
        // For the word 0x4000FFFF a centre channel gets 16384, not 65535. With one side at 0, the
        // centre channels therefore go silent too.
        if (Side == TChannelSide::Centre && Routable) Level = std::min(LeftLevel, RightLevel);
        Scalars.push_back(ScalarFromLevel(Level));
    }
    return Scalars;
}

uint32_t PackedWordFromScalars(const std::vector<TChannelSide>& Sides, const std::vector<float>& Scalars) {
    // The lists may differ in length; entries beyond the shorter one are ignored.
    const size_t Count = std::min(Sides.size(), Scalars.size());
    if (Count == 0) return 0;
    if (!HasSides(Sides)) {
        const uint32_t Level = LevelFromScalar(Scalars[0]);
        return Level | (Level << 16);
    }
    uint32_t Left = 0, Right = 0;
    bool HaveLeft = false, HaveRight = false;
    for (size_t I = 0; I < Count; ++I) {
        if (Sides[I] == TChannelSide::Left && !HaveLeft) {
            Left = LevelFromScalar(Scalars[I]);
            HaveLeft = true;
        } else if (Sides[I] == TChannelSide::Right && !HaveRight) {
            Right = LevelFromScalar(Scalars[I]);
            HaveRight = true;
        }
    }
    // A layout with one side only reads that side's level for the other.
    if (!HaveLeft) Left = Right;
    if (!HaveRight) Right = Left;
    return Left | (Right << 16);
}

TSilentSide SilentSideOfWord(uint32_t Word) {
    const uint32_t Left = Word & 0xFFFF, Right = Word >> 16;
    if (Left == 0 && Right != 0) return TSilentSide::Left;
    if (Right == 0 && Left != 0) return TSilentSide::Right;
    return TSilentSide::None;
}

uint32_t KeptRoutingWord(TSilentSide Silent, uint32_t Level) {
    Level = std::min<uint32_t>(Level, 65535);
    switch (Silent) {
    case TSilentSide::Left:
        return Level << 16;
    case TSilentSide::Right:
        return Level;
    default:
        return Level | (Level << 16);
    }
}
