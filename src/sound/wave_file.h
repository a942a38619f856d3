#pragma once
// The parts of a RIFF WAVE file that a player needs: the PCM format and where
// the samples are.
#include <cstddef>
#include <cstdint>
#include <string>

enum class TSampleFormat { Unsigned8, Signed16, Signed24, Signed32, Float32 };

struct TWaveInfo {
    TSampleFormat Format = TSampleFormat::Signed16;
    uint32_t Channels = 0;
    uint32_t Rate = 0;
    std::size_t DataOffset = 0; // of the first sample byte in the file
    std::size_t DataSize = 0;   // whole frames only
};

// Reads the format and data chunks of integer PCM (8, 16, 24 or 32 bits) or
// 32-bit float data, plain or in the extensible format. False for anything
// else (compressed formats, a file cut short before its data).
bool ParseWave(const std::string& File, TWaveInfo& Info);
