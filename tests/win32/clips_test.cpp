// The clips played from memory as plain PCM, so that no ADPCM codec of the
// system is needed; a clip that cannot be played is reported.
#include "platform/win32/win32_clips.h"
#include "sound/wave_decode.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The whole RIFF file a SND_MEMORY sound points to.
std::string FileAt(const wchar_t* Sound) {
    // With SND_MEMORY the string parameter of PlaySoundW is really the address of the sound's
    // bytes, so it is read as bytes here and not as a name.
    const auto* Bytes = reinterpret_cast<const char*>(Sound);
    uint32_t Size = 0;
    std::memcpy(&Size, Bytes + 4, 4);
    // The RIFF length field sits at offset 4 and does not count the 8 bytes of tag and length
    // before the data: a field of 36 means a file of 44 bytes.
    return std::string(Bytes, Size + 8);
}

// The expected samples come straight from the WAVE resource in this executable, without passing
// through TWin32Clips.
std::vector<int16_t> ResourceSamples(const wchar_t* Name) {
    const HRSRC Found = FindResourceW(nullptr, Name, L"WAVE");
    const auto* Data = static_cast<const char*>(LockResource(LoadResource(nullptr, Found)));
    return DecodeWave(std::string(Data, SizeofResource(nullptr, Found))).Samples;
}

// Stands in for PlaySoundW: records each call and the file it was handed.
struct TFakeSystem {
    struct TCall {
        const wchar_t* Sound;
        HMODULE Module;
        DWORD Flags;
        // A copy taken during the call, so that a test can later compare it with what the memory
        // at Sound holds by then.
        std::string File;
    };
    std::vector<TCall> Calls;
    std::vector<std::string> Reports;
    // What the fake returns to the clips; FALSE plays a system that refuses the sound.
    BOOL Answer = TRUE;

    // The callbacks keep a pointer to this object, so it must outlive the clips made here, whose
    // destruction can still make a call.
    TWin32Clips Clips() {
        return TWin32Clips(
            nullptr,
            [this](const wchar_t* Sound, HMODULE Module, DWORD Flags) {
                // A stop arrives with a null Sound, which has no file to read and is recorded with
                // an empty one.
                Calls.push_back({Sound, Module, Flags, Sound ? FileAt(Sound) : std::string()});
                return Answer;
            },
            [this](const std::string& Text) { Reports.push_back(Text); });
    }
};

} // namespace

TEST(Clips, AreHandedToTheSystemAsPcmFromMemory) {
    TFakeSystem System;
    {
        // The inner scope destroys the clips before the reports are checked, so a report made at
        // destruction would count too.
        TWin32Clips Clips = System.Clips();
        const struct {
            const char* Name;
            const wchar_t* Resource;
        } Cases[] = {{"timenow", L"timenow"}, {"t05", L"t05"}, {"ripe", L"ripe"}};
        for (const auto& Case : Cases) {
            System.Calls.clear();
            ASSERT_TRUE(Clips.Play(Case.Name, true));
            ASSERT_EQ(System.Calls.size(), 1u);
            const auto& Call = System.Calls[0];
            // SND_SYNC is 0, so it is the exact comparison that shows SND_ASYNC is not set.
            EXPECT_EQ(Call.Flags, static_cast<DWORD>(SND_MEMORY | SND_NODEFAULT | SND_SYNC));
            EXPECT_EQ(Call.Module, nullptr);
            const TWaveSound Handed = DecodeWave(Call.File);
            EXPECT_EQ(Handed.Encoding, WaveFormatPcm);
            EXPECT_EQ(Handed.Samples, ResourceSamples(Case.Resource)) << "the carried clip, decoded in full";
        }
    }
    EXPECT_TRUE(System.Reports.empty());
}

TEST(Clips, OneStartedWithoutWaitingKeepsItsMemoryUntilReplacedOrStopped) {
    TFakeSystem System;
    {
        TWin32Clips Clips = System.Clips();
        ASSERT_TRUE(Clips.Play("ripe", false));
        ASSERT_EQ(System.Calls.size(), 1u);
        EXPECT_EQ(System.Calls[0].Flags, static_cast<DWORD>(SND_MEMORY | SND_NODEFAULT | SND_ASYNC));
        // The system reads the sound while it plays, after Play returned.
        EXPECT_EQ(FileAt(System.Calls[0].Sound), System.Calls[0].File);

        ASSERT_TRUE(Clips.Play("t01", false)); // ends the chime itself
        EXPECT_EQ(FileAt(System.Calls[1].Sound), System.Calls[1].File);
        Clips.Stop();
        ASSERT_EQ(System.Calls.size(), 3u);
        // A null sound tells PlaySoundW to stop what is playing.
        EXPECT_EQ(System.Calls[2].Sound, nullptr);
        EXPECT_EQ(System.Calls[2].Flags, 0u);
        Clips.Stop(); // nothing plays: no call
        ASSERT_TRUE(Clips.Play("t02", true));
        Clips.Stop(); // a clip that was waited for has ended
        // The four calls are ripe, t01, the first Stop and t02; the two later Stops added none.
        EXPECT_EQ(System.Calls.size(), 4u);
        ASSERT_TRUE(Clips.Play("t03", false));
    }
    // The end stops a clip still playing.
    ASSERT_EQ(System.Calls.size(), 6u);
    EXPECT_EQ(System.Calls[5].Sound, nullptr);
}

TEST(Clips, OneThatCannotBePlayedIsReportedOnce) {
    TFakeSystem System;
    TWin32Clips Clips = System.Clips();
    EXPECT_FALSE(Clips.Play("undecodable", true));
    EXPECT_FALSE(Clips.Play("undecodable", true));
    EXPECT_FALSE(Clips.Play("nosuch", true));
    EXPECT_TRUE(System.Calls.empty()) << "nothing undecoded is handed to the system";
    // Three failed plays give two reports, because the second try of the same clip stays silent.
    ASSERT_EQ(System.Reports.size(), 2u);
    EXPECT_NE(System.Reports[0].find("\"undecodable\""), std::string::npos) << System.Reports[0];
    EXPECT_NE(System.Reports[0].find("unsupported WAVE encoding"), std::string::npos) << System.Reports[0];
    EXPECT_NE(System.Reports[1].find("\"nosuch\""), std::string::npos) << System.Reports[1];

    // The clip t04 does decode, so this failure comes from the system's answer and not from the
    // decoder.
    System.Answer = FALSE;
    EXPECT_FALSE(Clips.Play("t04", true));
    ASSERT_EQ(System.Reports.size(), 3u);
    EXPECT_NE(System.Reports[2].find("refused"), std::string::npos) << System.Reports[2];
}

TEST(Clips, TheSystemPlaysThemForTheirLength) {
    std::vector<std::string> Reports;
    TWin32Clips Clips(
        nullptr,
        [](const wchar_t* Sound, HMODULE Module, DWORD Flags) { return PlaySoundW(Sound, Module, Flags); },
        [&](const std::string& Text) { Reports.push_back(Text); });
    // The difference of two unsigned tick counts stays right even if the counter wraps between
    // them.
    const DWORD Start = GetTickCount();
    ASSERT_TRUE(Clips.Play("t01", true)) << "no audio device: run the tests under scripts/with-desktop";
    EXPECT_GE(GetTickCount() - Start, 200u) << "a clip waited for returns when it has been heard";
    EXPECT_TRUE(Clips.Play("ripe", false));
    Clips.Stop();
    EXPECT_TRUE(Reports.empty());
}
