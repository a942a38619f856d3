// Reading the program's WAVE sounds into samples.
#include "sound/wave_decode.h"

#include "base/errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Le(uint32_t Value, int Size) {
    std::string Bytes;
    for (int I = 0; I < Size; ++I)
        Bytes += static_cast<char>((Value >> (8 * I)) & 0xFF);
    return Bytes;
}

// A WAVE file: a format chunk with the given fields, then the data.
std::string Wave(uint16_t Tag, uint16_t Channels, uint16_t Bits, uint16_t BlockAlign,
                 const std::string& Data) {
    const std::string Format = Le(Tag, 2) + Le(Channels, 2) + Le(8000, 4) + Le(8000 * BlockAlign, 4) +
                               Le(BlockAlign, 2) + Le(Bits, 2);
    const std::string Body = "WAVEfmt " + Le(16, 4) + Format + "data" + Le(Data.size(), 4) + Data;
    return "RIFF" + Le(Body.size(), 4) + Body;
}

} // namespace

TEST(WaveFile, ReadsPlainPcmAndRefusesWhatItCannotRead) {
    const TWaveSound Eight = DecodeWave(Wave(1, 1, 8, 1, std::string("\x80\xff\x00", 3)));
    EXPECT_EQ(Eight.SampleRate, 8000u);
    EXPECT_EQ(Eight.Samples, (std::vector<int16_t>{0, 32512, -32768}));
    const TWaveSound Sixteen = DecodeWave(Wave(1, 2, 16, 4, Le(0x7FFF, 2) + Le(0x8000, 2)));
    EXPECT_EQ(Sixteen.Channels, 2);
    EXPECT_EQ(Sixteen.Samples, (std::vector<int16_t>{32767, -32768}));

    const struct {
        const char* Name;
        std::string Bytes;
    } Bad[] = {
        {"not RIFF", "RIFX" + Wave(1, 1, 8, 1, "a").substr(4)},
        {"truncated header", "RIFF"},
        {"24-bit PCM", Wave(1, 1, 24, 3, "abc")},
        {"MPEG", Wave(0x55, 1, 0, 1, "abc")},
        {"no data", Wave(1, 1, 8, 1, "").substr(0, 36)},
        {"data first", "RIFF" + Le(12, 4) + "WAVEdata" + Le(0, 4)},
    };
    for (const auto& Case : Bad)
        EXPECT_THROW(DecodeWave(Case.Bytes), EError) << Case.Name;
}

TEST(WaveFile, DecodesImaAdpcmAndRewritesItAsPcm) {
    // One block: the first sample 0 at step index 0, then eight codes, the low
    // nibble first: 7 and F climb and fall steeply, the zeros drift back.
    const std::string Block = Le(0, 2) + Le(0, 2) + std::string("\xf7\x80\x00\x00", 4);
    const std::string Adpcm = Wave(0x11, 1, 4, 8, Block);
    const std::vector<int16_t> Expected = {0, 11, -19, -15, -18, -15, -12, -10, -8};
    const TWaveSound Sound = DecodeWave(Adpcm);
    EXPECT_EQ(Sound.Encoding, WaveFormatImaAdpcm);
    EXPECT_EQ(Sound.Samples, Expected);

    const std::string Pcm = WaveAsPcm(Adpcm);
    const TWaveSound Again = DecodeWave(Pcm);
    EXPECT_EQ(Again.Encoding, WaveFormatPcm);
    EXPECT_EQ(Again.SampleRate, 8000u);
    EXPECT_EQ(Again.Samples, Expected);
    EXPECT_EQ(Pcm.size(), 44u + 2 * Expected.size()); // the canonical header
    // Anything else is left to the caller's reader.
    for (const std::string& Other :
         {Wave(1, 1, 8, 1, "abc"), std::string("not a wave"), Wave(0x11, 1, 3, 8, Block)})
        EXPECT_EQ(WaveAsPcm(Other), Other);
}

#if defined(TEMBREL_SOUNDS_DIR) && !defined(_WIN32)
// The clips and the chime as the program carries them, against SoX's reading
// of the same files.
TEST(WaveFile, DecodesEveryClipAsSoxDoes) {
    if (std::system("sox --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is missing";
    int Files = 0;
    for (const auto& Entry : std::filesystem::directory_iterator(TEMBREL_SOUNDS_DIR)) {
        if (Entry.path().extension() != ".wav") continue;
        ++Files;
        std::ifstream In(Entry.path(), std::ios::binary);
        std::stringstream Content;
        Content << In.rdbuf();
        const TWaveSound Sound = DecodeWave(Content.str());

        const std::string Command = "sox '" + Entry.path().string() + "' -t raw -e signed -b 16 -";
        FILE* Pipe = popen(Command.c_str(), "r");
        ASSERT_NE(Pipe, nullptr);
        std::vector<int16_t> Expected;
        int16_t Sample = 0;
        while (std::fread(&Sample, sizeof Sample, 1, Pipe) == 1)
            Expected.push_back(Sample);
        pclose(Pipe);
        EXPECT_EQ(Sound.Channels, 1) << Entry.path();
        EXPECT_GT(Sound.Samples.size(), 1000u) << Entry.path();
        // SoX plays the last ADPCM block to its end; the file's own count
        // of samples stops short of the padding.
        ASSERT_LE(Sound.Samples.size(), Expected.size()) << Entry.path();
        EXPECT_LT(Expected.size() - Sound.Samples.size(), 505u) << Entry.path();
        Expected.resize(Sound.Samples.size());
        EXPECT_EQ(Sound.Samples, Expected) << Entry.path();
    }
    EXPECT_EQ(Files, 27);
}
#endif
