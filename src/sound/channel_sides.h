#pragma once
// Where the channels of an output sit, and how the packed volume word (low
// word left level, high word right level, 0 to 65535 each) spreads over them
// and is read back from them. Each shell maps its system's channel positions
// onto the three sides; the arithmetic is shared.
#include <cstdint>
#include <vector>

enum class TChannelSide {
    Left,  // any channel on the listener's left: front, side, back, top
    Right, // any channel on the right
    Centre // centre, LFE, mono, back and top centre, and positions not known
};

// True when at least one channel is on the left or the right: only then does
// routing mean anything. A layout without (mono) is driven like a one-channel
// wave device: by the low word.
bool HasSides(const std::vector<TChannelSide>& Sides);

// The scalar (0.0 to 1.0) of each channel for a packed word: left-side
// channels take the left level, right-side ones the right level, centre ones
// the lower of the two.
std::vector<float> ChannelScalars(const std::vector<TChannelSide>& Sides, uint32_t Word);

// The packed word that the channels hold: the first left-side channel's level
// in the low word, the first right-side channel's in the high word (a layout
// without sides gives its first channel's level in both).
uint32_t PackedWordFromScalars(const std::vector<TChannelSide>& Sides, const std::vector<float>& Scalars);

// A scalar as a 16-bit level, rounded, and back.
uint16_t LevelFromScalar(float Scalar);
float ScalarFromLevel(uint32_t Level);

// Routing that stays put: after a write that silenced one side, a volume
// change made elsewhere is answered by putting that side back to silence, the
// other side taking the output's loudest channel's level.
enum class TSilentSide { None, Left, Right };

// The side that a written word silences (None when both or neither are 0).
TSilentSide SilentSideOfWord(uint32_t Word);

// The word that keeps Silent at 0 and gives the other side Level.
uint32_t KeptRoutingWord(TSilentSide Silent, uint32_t Level);
