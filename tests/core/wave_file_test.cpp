/*
 * Checks ParseWave against WAVE files built in memory. Le, Chunk, Format and Riff each return
 * bytes that the next one wraps, so a test states only the fields it varies and the sizes follow
 * from the content. The tests cover finding chunks, accepted formats, refused files and a data
 * chunk cut short.
 */
#include "sound/wave_file.h"

#include <gtest/gtest.h>

namespace {

// Least significant byte first: Le(400, 4) gives 90 01 00 00.
std::string Le(uint32_t Value, int Bytes) {
    std::string Out;
    for (int I = 0; I < Bytes; ++I)
        Out += char((Value >> (8 * I)) & 0xFF);
    return Out;
}

std::string Chunk(const std::string& Id, const std::string& Body) {
    // An odd body gets a zero byte that the size field leaves out: "odd" is stored with size 3 but
    // takes four bytes.
    return Id + Le(uint32_t(Body.size()), 4) + Body + (Body.size() % 2 ? std::string(1, '\0') : "");
}

std::string Format(uint32_t Tag, uint32_t Channels, uint32_t Rate, uint32_t Bits, const std::string& Extra = "") {
    // Bytes per frame: two 16-bit channels give 4.
    const uint32_t Align = Channels * Bits / 8;
    return Chunk("fmt ", Le(Tag, 2) + Le(Channels, 2) + Le(Rate, 4) + Le(Rate * Align, 4) + Le(Align, 2) +
                             Le(Bits, 2) + Extra);
}

std::string Riff(const std::string& Chunks) {
    // The 4 counts the "WAVE" tag, which lies inside the size.
    return "RIFF" + Le(uint32_t(Chunks.size() + 4), 4) + "WAVE" + Chunks;
}

} // namespace

TEST(WaveFile, FindsFormatAndSamplesPastOtherChunks) {
    const std::string Samples(400, '\x11');
    // The odd LIST body makes the parser step over a pad byte to reach the format chunk.
    const std::string File = Riff(Chunk("LIST", "odd") + Format(1, 1, 22050, 16) + Chunk("data", Samples));
    TWaveInfo Info;
    ASSERT_TRUE(ParseWave(File, Info));
    EXPECT_EQ(Info.Format, TSampleFormat::Signed16);
    EXPECT_EQ(Info.Channels, 1u);
    EXPECT_EQ(Info.Rate, 22050u);
    EXPECT_EQ(File.substr(Info.DataOffset, Info.DataSize), Samples);
}

TEST(WaveFile, FormatsAndFaults) {
    const std::string Data = Chunk("data", std::string(8, '\0'));
    // The extensible format with the PCM sub-format: 22 bytes of extension.
    const std::string Extensible =
        Le(22, 2) + Le(16, 2) + Le(3, 4) + Le(1, 2) + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    struct TCase {
        const char* What;
        std::string File;
        bool Ok;
        TSampleFormat Format;
    };
    const TCase Cases[] = {
        {"8-bit", Riff(Format(1, 2, 8000, 8) + Data), true, TSampleFormat::Unsigned8},
        {"float", Riff(Format(3, 2, 48000, 32) + Data), true, TSampleFormat::Float32},
        {"extensible PCM", Riff(Format(0xFFFE, 2, 48000, 16, Extensible) + Data), true, TSampleFormat::Signed16},
        {"IMA ADPCM", Riff(Format(0x11, 1, 22050, 4) + Data), false, {}},
        {"no format before the data", Riff(Data + Format(1, 1, 8000, 16)), false, {}},
        {"not RIFF", "RIFX" + Riff(Format(1, 1, 8000, 16) + Data).substr(4), false, {}},
        {"no data", Riff(Format(1, 1, 8000, 16)), false, {}},
        {"empty", "", false, {}},
    };
    for (const TCase& Case : Cases) {
        TWaveInfo Info;
        EXPECT_EQ(ParseWave(Case.File, Info), Case.Ok) << Case.What;
        if (Case.Ok) {
            // Refused rows hold only a placeholder format, so it is not compared.
            EXPECT_EQ(Info.Format, Case.Format) << Case.What;
        }
    }
}

TEST(WaveFile, DataCutShortKeepsWholeFrames) {
    std::string File = Riff(Format(1, 2, 8000, 16) + Chunk("data", std::string(400, '\1')));
    File.resize(File.size() - 7); // the writer stopped in the middle of a frame
    TWaveInfo Info;
    ASSERT_TRUE(ParseWave(File, Info));
    // The header still claims 400 bytes, but 393 remain: 98 whole frames of 4 bytes, and one byte
    // dropped.
    EXPECT_EQ(Info.DataSize, 392u);
}
