#pragma once
// Where the channels of an audio endpoint sit, and how the packed volume word
// (low word left level, high word right level, 0 to 65535 each) spreads over
// them and is read back from them.
#include <cstdint>
#include <vector>

enum class TChannelSide {
    Left,  // any channel on the listener's left: front, side, back, top
    Right, // any channel on the right
    Centre // centre, LFE, back and top centre, and positions not known
};

// The usual speaker mask for a channel count (0 when there is none).
uint32_t DefaultChannelMask(uint32_t Channels);

// The side of each of Channels channels, channel i being the i-th set bit of
// ChannelMask (the order of a WAVEFORMATEXTENSIBLE stream). A mask that is 0
// or names fewer positions than there are channels is replaced by the usual
// mask for the count; channels that no position names count as centre.
std::vector<TChannelSide> ChannelSides(uint32_t ChannelMask, uint32_t Channels);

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
