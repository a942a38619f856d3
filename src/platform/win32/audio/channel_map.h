#pragma once
// Where the channels of an audio endpoint sit, from the speaker mask of its
// format; the packed word's arithmetic over the sides is the core's.
#include "sound/channel_sides.h"

#include <cstdint>
#include <vector>

// The usual speaker mask for a channel count (0 when there is none).
uint32_t DefaultChannelMask(uint32_t Channels);

// The side of each of Channels channels, channel i being the i-th set bit of
// ChannelMask (the order of a WAVEFORMATEXTENSIBLE stream). A mask that is 0
// or names fewer positions than there are channels is replaced by the usual
// mask for the count; channels that no position names count as centre.
std::vector<TChannelSide> ChannelSides(uint32_t ChannelMask, uint32_t Channels);
