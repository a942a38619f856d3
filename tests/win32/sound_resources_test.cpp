// The sounds carried as WAVE resources: each is found by its lower-case name,
// in Chinese (PRC), is a WAVE file of the expected format and is not silent;
// and the sound output plays them.
#include "platform/win32/audio/sound_output.h"
#include "sound/wave_decode.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The resource's sound, decoded as the Linux program reads it.
TWaveSound Decoded(HRSRC Found) {
    // A null module means the running program, so the sounds have to be linked into the test
    // executable itself. The locked pointer refers to the loaded module's own memory: there is
    // nothing to free.
    const auto* Data = static_cast<const char*>(LockResource(LoadResource(nullptr, Found)));
    // The size is passed explicitly because WAVE data holds zero bytes, at which a string built
    // from the pointer alone would end.
    return DecodeWave(std::string(Data, SizeofResource(nullptr, Found)));
}

// Full scale is 1.0 and a sound without samples gives 0. A loudest sample of 16384 gives exactly
// 0.5, which the tests' "greater than 0.5" still rejects.
double Peak(const TWaveSound& Sound) {
    int Loudest = 0;
    for (int16_t Sample : Sound.Samples)
        Loudest = std::max(Loudest, std::abs(static_cast<int>(Sample)));
    return Loudest / 32768.0;
}

// Each char is widened on its own, with no code page conversion, which is enough for the ASCII
// names in Clips.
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
        // Stops the whole test at the first missing clip, since Decoded needs a valid handle.
        ASSERT_NE(Found, nullptr) << Name;
        // This call takes the type before the name, the reverse of FindResourceW.
        EXPECT_NE(FindResourceExW(nullptr, L"WAVE", Resource.c_str(),
                                  MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)),
                  nullptr)
            << Name << " is not in Chinese (PRC)";
        const TWaveSound Sound = Decoded(Found);
        EXPECT_EQ(Sound.Encoding, WaveFormatImaAdpcm) << Name; // a quarter of 16-bit PCM
        EXPECT_EQ(Sound.Channels, 1) << Name;
        EXPECT_EQ(Sound.SampleRate, 22050u) << Name;
        // With one channel, samples divided by the rate are seconds: 11025 samples make 0.5.
        const double Seconds = Sound.Samples.size() / 22050.0;
        EXPECT_GT(Seconds, 0.15) << Name;
        EXPECT_LT(Seconds, 2.0) << Name;
        EXPECT_GT(Peak(Sound), 0.5) << Name << " is (nearly) silent";
    }
}

TEST(SoundResources, ChimeIsFoundAndLastsAboutFourSeconds) {
    const HRSRC Found = FindResourceW(nullptr, L"ripe", L"WAVE");
    ASSERT_NE(Found, nullptr);
    // Resource lookup ignores case, so "RIPE" here and "ripe" above ask for the same entry.
    EXPECT_NE(
        FindResourceExW(nullptr, L"WAVE", L"RIPE", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)),
        nullptr);
    const TWaveSound Sound = Decoded(Found);
    EXPECT_EQ(Sound.Encoding, WaveFormatImaAdpcm);
    EXPECT_EQ(Sound.Channels, 1);
    EXPECT_EQ(Sound.SampleRate, 11025u);
    // Accepts 4.1 to 4.3 seconds, that is 45203 to 47407 samples.
    EXPECT_NEAR(Sound.Samples.size() / 11025.0, 4.2, 0.1);
    EXPECT_GT(Peak(Sound), 0.5);
}

TEST(SoundResources, SoundOutputPlaysThemSynchronouslyAndAsynchronously) {
    TWin32SoundOptions Options;
    Options.Backend = TSoundBackend::Fallback; // the volume is no concern here
    TWin32SoundOutput Output(Options);
    ASSERT_GT(Output.WaveOutDeviceCount(), 0u) << "no audio device: run the tests under scripts/with-desktop";

    const DWORD Start = GetTickCount();
    EXPECT_TRUE(Output.PlayClip("t01", true));
    // The unsigned subtraction stays right when the tick count wraps to zero between the two
    // readings.
    EXPECT_GE(GetTickCount() - Start, 200u) << "a synchronous clip returns when it has been played";
    EXPECT_FALSE(Output.PlayClip("nosuch", true)) << "a missing clip fails, silently";

    EXPECT_TRUE(Output.PlayClip("ripe", false));
    // The chime lasts about four seconds and was started asynchronously, so it could still be
    // sounding when the test ends.
    PlaySoundW(nullptr, nullptr, 0); // stops it
}
