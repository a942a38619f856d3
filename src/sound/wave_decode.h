#pragma once
// Decodes the program's WAVE sounds into 16-bit PCM, for outputs that take
// plain samples (Windows plays the files as they are). The clips and the
// chime are stored as IMA ADPCM to keep the executable small; plain PCM of 8
// or 16 bits is read too.
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t WaveFormatPcm = 1;
constexpr uint16_t WaveFormatImaAdpcm = 0x11;

struct TWaveSound {
    uint16_t Encoding = 0; // the format tag the file is stored in
    uint32_t SampleRate = 0;
    uint16_t Channels = 0;
    std::vector<int16_t> Samples; // interleaved by channel
};

// Decodes a whole RIFF WAVE file held in Bytes. Throws EError with a short
// reason for a file it cannot read (not WAVE, truncated, another encoding).
TWaveSound DecodeWave(const std::string& Bytes);

// The sound as a 16-bit PCM WAVE file with the canonical 44-byte header, for
// a player that takes a whole file but should need no codec.
std::string PcmWaveFile(const TWaveSound& Sound);

// The same sound as a 16-bit PCM WAVE file when Bytes holds IMA ADPCM;
// anything else (a damaged ADPCM file too) comes back unchanged, for the
// caller's own reader to judge.
std::string WaveAsPcm(const std::string& Bytes);
