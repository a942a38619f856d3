// The sounds carried as WAVE resources: each is found by its lower-case name,
// in Chinese (PRC), is a WAVE file of the expected format and is not silent;
// and the sound output plays them.
#include "platform/win32/audio/sound_output.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

struct TWaveInfo {
    bool Valid = false;
    WORD Tag = 0;
    WORD Channels = 0;
    DWORD Rate = 0;
    WORD Bits = 0;
    DWORD DataBytes = 0;
    double PeakFraction = 0; // loudest sample, of full scale
};

uint32_t ReadLe32(const BYTE* P) {
    return P[0] | (P[1] << 8) | (P[2] << 16) | (uint32_t(P[3]) << 24);
}
uint16_t ReadLe16(const BYTE* P) {
    return static_cast<uint16_t>(P[0] | (P[1] << 8));
}

// Walks the RIFF chunks, never past the resource's end.
TWaveInfo ParseWave(const BYTE* Data, DWORD Size) {
    TWaveInfo Info;
    if (Size < 12 || std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0) return Info;
    if (ReadLe32(Data + 4) + 8 > Size) return Info;
    bool HaveFormat = false, HaveData = false;
    for (DWORD At = 12; At + 8 <= Size;) {
        const DWORD ChunkSize = ReadLe32(Data + At + 4);
        const BYTE* Body = Data + At + 8;
        if (ChunkSize > Size - At - 8) return Info;
        if (std::memcmp(Data + At, "fmt ", 4) == 0 && ChunkSize >= 16) {
            Info.Tag = ReadLe16(Body);
            Info.Channels = ReadLe16(Body + 2);
            Info.Rate = ReadLe32(Body + 4);
            Info.Bits = ReadLe16(Body + 14);
            HaveFormat = true;
        } else if (std::memcmp(Data + At, "data", 4) == 0 && HaveFormat) {
            Info.DataBytes = ChunkSize;
            int Peak = 0;
            if (Info.Bits == 16) {
                for (DWORD I = 0; I + 1 < ChunkSize; I += 2)
                    Peak = std::max(Peak, std::abs(static_cast<int16_t>(ReadLe16(Body + I))));
                Info.PeakFraction = Peak / 32768.0;
            } else if (Info.Bits == 8) {
                for (DWORD I = 0; I < ChunkSize; ++I)
                    Peak = std::max(Peak, std::abs(int(Body[I]) - 128));
                Info.PeakFraction = Peak / 128.0;
            }
            HaveData = true;
        }
        At += 8 + ChunkSize + (ChunkSize & 1);
    }
    Info.Valid = HaveFormat && HaveData;
    return Info;
}

std::wstring Wide(const char* Text) {
    return std::wstring(Text, Text + std::strlen(Text));
}

const char* const Clips[] = {"timenow", "am0",  "am1", "pm",  "em",  "t00", "t01",   "t02", "t03",
                             "t04",     "t05",  "t06", "t07", "t08", "t09", "t10",   "t11", "t12",
                             "t001",    "t002", "t20", "t30", "t40", "t50", "point", "min"};

} // namespace

TEST(SoundResources, EveryClipIsFoundByItsLowerCaseNameAndIsSpokenAudio) {
    for (const char* Name : Clips) {
        const std::wstring Resource = Wide(Name);
        const HRSRC Found = FindResourceW(nullptr, Resource.c_str(), L"WAVE");
        ASSERT_NE(Found, nullptr) << Name;
        EXPECT_NE(FindResourceExW(nullptr, L"WAVE", Resource.c_str(),
                                  MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)),
                  nullptr)
            << Name << " is not in Chinese (PRC)";
        const HGLOBAL Loaded = LoadResource(nullptr, Found);
        const auto* Data = static_cast<const BYTE*>(LockResource(Loaded));
        ASSERT_NE(Data, nullptr) << Name;
        const TWaveInfo Info = ParseWave(Data, SizeofResource(nullptr, Found));
        ASSERT_TRUE(Info.Valid) << Name;
        EXPECT_EQ(Info.Tag, WAVE_FORMAT_PCM) << Name;
        EXPECT_EQ(Info.Channels, 1) << Name;
        EXPECT_EQ(Info.Rate, 22050u) << Name;
        EXPECT_EQ(Info.Bits, 16) << Name;
        const double Seconds = Info.DataBytes / 2.0 / Info.Rate;
        EXPECT_GT(Seconds, 0.15) << Name;
        EXPECT_LT(Seconds, 2.0) << Name;
        EXPECT_GT(Info.PeakFraction, 0.5) << Name << " is (nearly) silent";
    }
}

TEST(SoundResources, ChimeIsFoundAndIsEightBitPcmOfAboutFourSeconds) {
    const HRSRC Found = FindResourceW(nullptr, L"ripe", L"WAVE");
    ASSERT_NE(Found, nullptr);
    EXPECT_NE(
        FindResourceExW(nullptr, L"WAVE", L"RIPE", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)),
        nullptr);
    const auto* Data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, Found)));
    const TWaveInfo Info = ParseWave(Data, SizeofResource(nullptr, Found));
    ASSERT_TRUE(Info.Valid);
    EXPECT_EQ(Info.Tag, WAVE_FORMAT_PCM);
    EXPECT_EQ(Info.Channels, 1);
    EXPECT_EQ(Info.Rate, 11025u);
    EXPECT_EQ(Info.Bits, 8);
    EXPECT_NEAR(Info.DataBytes / 11025.0, 4.2, 0.1);
    EXPECT_GT(Info.PeakFraction, 0.5);
}

TEST(SoundResources, SoundOutputPlaysThemSynchronouslyAndAsynchronously) {
    TWin32SoundOptions Options;
    Options.Backend = TSoundBackend::Fallback; // the volume is no concern here
    TWin32SoundOutput Output(Options);
    ASSERT_GT(Output.WaveOutDeviceCount(), 0u) << "no audio device: run the tests under scripts/with-desktop";

    const DWORD Start = GetTickCount();
    EXPECT_TRUE(Output.PlayResourceSound("t01", sndResource));
    EXPECT_GE(GetTickCount() - Start, 200u) << "a synchronous clip returns when it has been played";
    EXPECT_FALSE(Output.PlayResourceSound("nosuch", sndResource)) << "a missing clip fails, silently";

    EXPECT_TRUE(Output.PlayResourceSound("ripe", sndResource | sndAsync));
    PlaySoundW(nullptr, nullptr, 0); // stops it
}
