#pragma once
// The packed volume word of a wave output device: the left channel's level in
// the low 16 bits, the right channel's in the high 16 bits, each 0 to 65535.
#include "ports/sound_port.h"

#include <cstdint>

inline uint32_t PackVolume(uint32_t Left, uint32_t Right) {
    return (Left & 0xFFFF) | ((Right & 0xFFFF) << 16);
}
inline uint32_t LeftLevel(uint32_t Word) {
    return Word & 0xFFFF;
}
inline uint32_t RightLevel(uint32_t Word) {
    return Word >> 16;
}

// The word as the levels of the two sides, and back.
inline TSideLevels LevelsOfWord(uint32_t Word) {
    return TSideLevels{static_cast<uint16_t>(LeftLevel(Word)), static_cast<uint16_t>(RightLevel(Word))};
}
inline uint32_t WordOfLevels(const TSideLevels& Levels) {
    return PackVolume(Levels.Left, Levels.Right);
}

// Channel switch positions.
enum TChannelPosition { cpLeftOnly = 0, cpBoth = 1, cpRightOnly = 2 };

// The word that routes level V as the switch position says.
inline uint32_t RoutedVolume(int Position, uint32_t V) {
    switch (Position) {
    case cpLeftOnly:
        return PackVolume(V, 0);
    case cpRightOnly:
        return PackVolume(0, V);
    default:
        return PackVolume(V, V);
    }
}
