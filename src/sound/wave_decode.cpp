/*
 * Turns the bytes of a RIFF WAVE file into 16-bit samples and can write them back out as a plain
 * PCM file. ReadLayout walks the chunks and fixes where the format and samples lie, and DecodeWave
 * then picks a PCM or IMA ADPCM path from that format. WaveAsPcm peeks at the layout first, so
 * only ADPCM input is decoded and rebuilt. Failures travel as EError out of DecodeWave, while
 * WaveAsPcm turns them into the unchanged input.
 */
#include "sound/wave_decode.h"

#include "base/errors.h"

#include <algorithm>
#include <cstdint>

namespace {

// Reads a little-endian number of up to 4 bytes, last byte first: 34 12 (hex) gives 0x1234. The
// cast to uint8_t stops a negative char from filling the upper bits. Nothing checks the range
// here, so callers must have done so.
uint32_t Le(const std::string& Bytes, std::size_t At, int Size) {
    uint32_t Value = 0;
    for (int I = Size - 1; I >= 0; --I)
        Value = (Value << 8) | static_cast<uint8_t>(Bytes[At + I]);
    return Value;
}

struct TFormat {
    uint16_t Tag = 0, Channels = 0, BlockAlign = 0, Bits = 0;
    uint32_t Rate = 0;
};

// The IMA ADPCM step sizes and how each 4-bit code moves the step index.
const int16_t StepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int8_t IndexTable[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Running state of one channel. Each code builds on the result of the one before, so codes must go
// through Next in stream order.
struct TImaChannel {
    int Predictor = 0;
    int Index = 0;
    int16_t Next(int Code) {
        const int Step = StepTable[Index];
        // With Index 0 (step 7), code 7 adds 0 + 1 + 3 + 7 = 11 to the predictor and moves Index
        // to 8, where the step is 16. Bit 3 of a code is the sign.
        int Diff = Step >> 3;
        if (Code & 1) Diff += Step >> 2;
        if (Code & 2) Diff += Step >> 1;
        if (Code & 4) Diff += Step;
        Predictor = std::clamp(Code & 8 ? Predictor - Diff : Predictor + Diff, -32768, 32767);
        // The clamp keeps the next StepTable lookup inside its 89 entries.
        Index = std::clamp(Index + IndexTable[Code & 7], 0, 88);
        return static_cast<int16_t>(Predictor);
    }
};

// One block: per channel a header (first sample, step index), then groups of
// 4 bytes per channel in turn, each byte two codes, the low nibble first.
void DecodeImaBlock(const std::string& Bytes, std::size_t At, std::size_t Size, int Channels,
                    std::vector<int16_t>& Out) {
    // Too short for its headers: the block yields nothing, and the header reads below stay in
    // bounds.
    if (Size < 4u * Channels) return;
    std::vector<TImaChannel> State(Channels);
    for (int C = 0; C < Channels; ++C) {
        State[C].Predictor = static_cast<int16_t>(Le(Bytes, At + 4 * C, 2));
        State[C].Index = std::min<int>(static_cast<uint8_t>(Bytes[At + 4 * C + 2]), 88);
        // The header's sample is itself output, so a mono block of 256 bytes gives 1 + 63 * 8 =
        // 505 samples.
        Out.push_back(static_cast<int16_t>(State[C].Predictor));
    }
    const std::size_t Groups = (Size - 4u * Channels) / (4u * Channels);
    // Eight frames, used to interleave codes that are stored channel by channel. In stereo, the
    // low nibble of the second channel's byte 1 lands at index 5, the right side of frame 2.
    std::vector<int16_t> Group(8u * Channels);
    for (std::size_t G = 0; G < Groups; ++G) {
        for (int C = 0; C < Channels; ++C) {
            const std::size_t From = At + 4u * Channels + (G * Channels + C) * 4;
            for (int B = 0; B < 4; ++B) {
                const uint8_t Byte = static_cast<uint8_t>(Bytes[From + B]);
                Group[(2 * B) * Channels + C] = State[C].Next(Byte & 0x0F);
                Group[(2 * B + 1) * Channels + C] = State[C].Next(Byte >> 4);
            }
        }
        Out.insert(Out.end(), Group.begin(), Group.end());
    }
}

} // namespace

namespace {

// Where a file's format, samples and sample count are.
struct TLayout {
    TFormat Format;
    std::size_t DataAt = 0, DataSize = 0;
    std::size_t Frames = SIZE_MAX; // from the "fact" chunk: ADPCM blocks end padded
};

// Stops at the first data chunk, so a format or fact chunk counts only when it comes before that.
TLayout ReadLayout(const std::string& Bytes) {
    if (Bytes.size() < 12 || Bytes.compare(0, 4, "RIFF") != 0 || Bytes.compare(8, 4, "WAVE") != 0)
        throw EError("not a WAVE file");
    TLayout Layout;
    bool HaveFormat = false;
    std::size_t At = 12;
    while (At + 8 <= Bytes.size()) {
        const std::string Id = Bytes.substr(At, 4);
        // A size beyond the end of the file is cut to the bytes left, so samples cut short are
        // still decoded as far as they go.
        const std::size_t Size = std::min<std::size_t>(Le(Bytes, At + 4, 4), Bytes.size() - At - 8);
        const std::size_t Body = At + 8;
        if (Id == "fmt " && Size >= 16) {
            Layout.Format = {static_cast<uint16_t>(Le(Bytes, Body, 2)),
                             static_cast<uint16_t>(Le(Bytes, Body + 2, 2)),
                             static_cast<uint16_t>(Le(Bytes, Body + 12, 2)),
                             static_cast<uint16_t>(Le(Bytes, Body + 14, 2)), Le(Bytes, Body + 4, 4)};
            // Zero channels would make DecodeImaBlock divide by zero, so such a format counts as
            // missing.
            HaveFormat = Layout.Format.Channels > 0 && Layout.Format.Rate > 0;
        } else if (Id == "fact" && Size >= 4) {
            Layout.Frames = Le(Bytes, Body, 4);
        } else if (Id == "data") {
            if (!HaveFormat) throw EError("WAVE data before its format");
            Layout.DataAt = Body;
            Layout.DataSize = Size;
            return Layout;
        }
        // Chunks start at even distances: a body of 5 bytes is followed by one pad byte.
        At = Body + Size + (Size & 1);
    }
    throw EError("WAVE file without data");
}

} // namespace

TWaveSound DecodeWave(const std::string& Bytes) {
    const TLayout Layout = ReadLayout(Bytes);
    const TFormat& Format = Layout.Format;
    const std::size_t Body = Layout.DataAt, Size = Layout.DataSize;
    TWaveSound Sound;
    Sound.Encoding = Format.Tag;
    Sound.SampleRate = Format.Rate;
    Sound.Channels = Format.Channels;
    if (Format.Tag == WaveFormatPcm && Format.Bits == 16) {
        // An odd last byte is dropped.
        for (std::size_t I = 0; I + 1 < Size; I += 2)
            Sound.Samples.push_back(static_cast<int16_t>(Le(Bytes, Body + I, 2)));
    } else if (Format.Tag == WaveFormatPcm && Format.Bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::size_t I = 0; I < Size; ++I)
            Sound.Samples.push_back(static_cast<int16_t>((static_cast<uint8_t>(Bytes[Body + I]) - 128) * 256));
    } else if (Format.Tag == WaveFormatImaAdpcm && Format.Bits == 4 && Format.BlockAlign > 0) {
        for (std::size_t B = 0; B < Size; B += Format.BlockAlign)
            DecodeImaBlock(Bytes, Body + B, std::min<std::size_t>(Format.BlockAlign, Size - B),
                           Format.Channels, Sound.Samples);
    } else {
        throw EError("unsupported WAVE encoding");
    }
    // The fact count is per channel and can only shorten the result: 1010 mono samples with a
    // count of 1000 lose the last 10.
    if (Layout.Frames != SIZE_MAX && Sound.Samples.size() > Layout.Frames * Format.Channels)
        Sound.Samples.resize(Layout.Frames * Format.Channels);
    return Sound;
}

namespace {

std::string LeBytes(uint32_t Value, int Size) {
    std::string Bytes;
    for (int I = 0; I < Size; ++I)
        Bytes += static_cast<char>((Value >> (8 * I)) & 0xFF);
    return Bytes;
}

bool IsImaAdpcm(const std::string& Bytes) {
    try {
        return ReadLayout(Bytes).Format.Tag == WaveFormatImaAdpcm;
    } catch (const EError&) {
        return false;
    }
}

} // namespace

std::string PcmWaveFile(const TWaveSound& Sound) {
    const uint32_t DataSize = static_cast<uint32_t>(Sound.Samples.size() * 2);
    const uint16_t BlockAlign = static_cast<uint16_t>(Sound.Channels * 2);
    // 36 is what follows the RIFF size field before the samples: 4 for WAVE, 24 for the format
    // chunk, 8 for the data header.
    std::string File = "RIFF" + LeBytes(36 + DataSize, 4) + "WAVEfmt " + LeBytes(16, 4) +
                       LeBytes(WaveFormatPcm, 2) + LeBytes(Sound.Channels, 2) + LeBytes(Sound.SampleRate, 4) +
                       LeBytes(Sound.SampleRate * BlockAlign, 4) + LeBytes(BlockAlign, 2) + LeBytes(16, 2) +
                       "data" + LeBytes(DataSize, 4);
    File.reserve(File.size() + DataSize);
    for (int16_t Sample : Sound.Samples)
        File += LeBytes(static_cast<uint16_t>(Sample), 2);
    return File;
}

std::string WaveAsPcm(const std::string& Bytes) {
    if (!IsImaAdpcm(Bytes)) return Bytes;
    try {
        return PcmWaveFile(DecodeWave(Bytes));
    } catch (const EError&) {
        return Bytes; // a damaged file: the caller's reader refuses it
    }
}
