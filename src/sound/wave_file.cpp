/*
 * Finds the samples of an uncompressed WAVE without copying them. ParseWave walks the chunks,
 * remembers the format fields and gives its verdict at the first data chunk, so the format has to
 * come earlier in the file. Results gather in Found and reach Info only on success, which leaves
 * the caller's Info untouched by a false return. Read16 and Read32 assemble little-endian values
 * and rely on ParseWave for the bounds.
 */
#include "sound/wave_file.h"

namespace {

uint32_t Read16(const std::string& Data, std::size_t At) {
    return uint32_t(uint8_t(Data[At])) | uint32_t(uint8_t(Data[At + 1])) << 8;
}

uint32_t Read32(const std::string& Data, std::size_t At) {
    return Read16(Data, At) | Read16(Data, At + 2) << 16;
}

constexpr uint32_t FormatPcm = 1, FormatFloat = 3, FormatExtensible = 0xFFFE;

} // namespace

bool ParseWave(const std::string& File, TWaveInfo& Info) {
    if (File.size() < 12 || File.compare(0, 4, "RIFF") != 0 || File.compare(8, 4, "WAVE") != 0) return false;
    bool HaveFormat = false;
    uint32_t Tag = 0, Bits = 0, BlockAlign = 0;
    TWaveInfo Found;
    for (std::size_t At = 12; At + 8 <= File.size();) {
        const std::string Id = File.substr(At, 4);
        const std::size_t Size = Read32(File, At + 4);
        const std::size_t Body = At + 8;
        if (Id == "fmt ") {
            // The whole chunk must lie in the file, which covers the fixed offsets read below,
            // including the sub-format at 24 once Size is at least 40.
            if (Size < 16 || Body + Size > File.size()) return false;
            Tag = Read16(File, Body);
            Found.Channels = Read16(File, Body + 2);
            Found.Rate = Read32(File, Body + 4);
            BlockAlign = Read16(File, Body + 12);
            Bits = Read16(File, Body + 14);
            // The extensible format names the real one in its sub-format.
            if (Tag == FormatExtensible && Size >= 40) Tag = Read16(File, Body + 24);
            HaveFormat = true;
        } else if (Id == "data") {
            if (!HaveFormat || Found.Channels == 0 || Found.Rate == 0) return false;
            if (Tag == FormatPcm && Bits == 8)
                Found.Format = TSampleFormat::Unsigned8;
            else if (Tag == FormatPcm && Bits == 16)
                Found.Format = TSampleFormat::Signed16;
            else if (Tag == FormatPcm && Bits == 24)
                Found.Format = TSampleFormat::Signed24;
            else if (Tag == FormatPcm && Bits == 32)
                Found.Format = TSampleFormat::Signed32;
            else if (Tag == FormatFloat && Bits == 32)
                Found.Format = TSampleFormat::Float32;
            else
                return false;
            // Stereo at 24 bits must state 2 * 3 = 6. Since Channels is not 0 and Bits is at least
            // 8 here, a match also means BlockAlign is not 0, which the remainder below depends
            // on.
            if (BlockAlign != Found.Channels * (Bits / 8)) return false;
            // A writer that stopped early leaves a size larger than the file.
            std::size_t Data = Size;
            if (Body + Data > File.size()) Data = File.size() - Body;
            Found.DataOffset = Body;
            // With a BlockAlign of 4, 1003 bytes become 1000, so a player never meets part of a
            // frame.
            Found.DataSize = Data - Data % BlockAlign;
            Info = Found;
            return true;
        }
        At = Body + Size + (Size & 1); // chunks are padded to an even size
    }
    return false;
}
