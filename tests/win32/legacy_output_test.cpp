// The sound output before Windows Vista (winmm by device and mixer
// identifier), the fallback handle, and the resource sounds.
#include "platform/win32/audio/sound_output.h"
#include "win32/fake_winmm.h"

#include <gtest/gtest.h>

namespace {

// The result codes as the sound output answers them.
constexpr uint32_t mmNoError = MMSYSERR_NOERROR;
constexpr uint32_t mmBadDeviceId = MMSYSERR_BADDEVICEID;

// The low byte 0x05 is the major version, the next byte 0x01 the minor, and the high word 0x0A28
// is 2600.
constexpr DWORD WindowsXp = 0x0A280105; // GetVersion: 5.1, build 2600

// Options keep a pointer to the fake, so each test declares its TFakeWinmm before the output,
// which is then destroyed first. The enumerator callback turns any attempt to reach the newer
// audio interface into a test failure.
TWin32SoundOptions LegacyOptions(TFakeWinmm& Winmm) {
    TWin32SoundOptions Options;
    Options.SystemVersion = WindowsXp;
    Options.Winmm = &Winmm;
    Options.CreateEnumerator = [](IMMDeviceEnumerator**) {
        ADD_FAILURE() << "no endpoint before Vista";
        return E_FAIL;
    };
    return Options;
}

} // namespace

TEST(LegacyOutput, WaveVolumeGoesToTheDeviceIdentifier) {
    TFakeWinmm Winmm;
    Winmm.Devices = 3;
    Winmm.DeviceVolume = 0x7FFF7FFF;
    TWin32SoundOutput Output(LegacyOptions(Winmm));
    EXPECT_EQ(Output.Backend(), TSoundBackend::Legacy);
    EXPECT_EQ(Output.WaveOutDeviceCount(), 3u);
    uint32_t Word = 0;
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
    EXPECT_EQ(Word, 0x7FFF7FFFu);
    // The low word is the left side and the high word the right, so this sets left to 0x7FEE
    // (32750) and right to 0.
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x00007FEE), mmNoError);
    EXPECT_EQ(Winmm.DeviceVolume, 0x00007FEEu);
    // The whole log is compared, so an extra call, such as opening a handle, would fail here as
    // well.
    EXPECT_EQ(Winmm.Log, (std::vector<std::string>{"waveOutGetNumDevs", "waveOutGetVolume(id 0)",
                                                   "waveOutSetVolume(id 0,0x00007fee)"}));

    // Other failures come back as they are; a failed read leaves the word.
    Winmm.DeviceResult = MMSYSERR_BADDEVICEID;
    // A recognisable value that the fake never supplies, so any overwriting by the failed read
    // shows up.
    Word = 0x12345678;
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmBadDeviceId);
    EXPECT_EQ(Word, 0x12345678u);
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0), mmBadDeviceId);
    // A bad device identifier is an ordinary error: unlike the refusals that lead to a handle, it
    // leaves the backend as it was.
    EXPECT_EQ(Output.Backend(), TSoundBackend::Legacy);
}

TEST(LegacyOutput, MasterLevelGoesToMixerZerosSpeakersVolumeInTheSystemsAnsiRecords) {
    TFakeWinmm Winmm;
    Winmm.LineId = 0xFFFF0000;
    Winmm.LineChannels = 2;
    Winmm.ControlId = 7;
    TWin32SoundOutput Output(LegacyOptions(Winmm));

    // One write takes three steps: find the line, find its volume control, set the value. Each
    // step needs an identifier returned by the one before, so the fake's LineId and ControlId must
    // reappear in the later records.
    ASSERT_EQ(Output.WriteMasterLevel(32750), mmNoError);
    EXPECT_EQ(Winmm.LineRecord.cbStruct, sizeof(MIXERLINEA));
    EXPECT_EQ(Winmm.LineRecord.dwComponentType, DWORD(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS));
    EXPECT_EQ(Winmm.ControlsRecord.cbStruct, sizeof(MIXERLINECONTROLSA));
    EXPECT_EQ(Winmm.ControlsRecord.dwLineID, 0xFFFF0000u);
    EXPECT_EQ(Winmm.ControlsRecord.dwControlType, DWORD(MIXERCONTROL_CONTROLTYPE_VOLUME));
    EXPECT_EQ(Winmm.ControlsRecord.cControls, 1u);
    EXPECT_EQ(Winmm.ControlsRecord.cbmxctrl, sizeof(MIXERCONTROLA));
    EXPECT_EQ(Winmm.DetailsRecord.cbStruct, sizeof(MIXERCONTROLDETAILS));
    EXPECT_EQ(Winmm.DetailsRecord.dwControlID, 7u);
    // One channel is sent although the line reports two; the mixer then applies the single value
    // to all channels of the line.
    EXPECT_EQ(Winmm.DetailsRecord.cChannels, 1u);
    EXPECT_EQ(Winmm.DetailsRecord.cMultipleItems, 0u);
    EXPECT_EQ(Winmm.DetailsRecord.cbDetails, sizeof(MIXERCONTROLDETAILS_UNSIGNED));
    EXPECT_EQ(Winmm.DetailValues, std::vector<DWORD>{32750});

    // Mixer 0, the speakers line by component type, its volume control by
    // type, the value.
    EXPECT_EQ(Winmm.Log, (std::vector<std::string>{"mixerGetLineInfoA(0,4,0x3)",
                                                   "mixerGetLineControlsA(0,0xffff0000,0x50030001,0x2)",
                                                   "mixerSetControlDetails(0,7,0x0)"}));

    // The mixer's errors come back unchanged, and the user is shown them.
    Winmm.MixerResult = MIXERR_INVALLINE;
    // The fake now refuses the first mixer call, so this error comes from the line lookup and no
    // value is set.
    EXPECT_EQ(Output.WriteMasterLevel(32750), uint32_t(MIXERR_INVALLINE));
    Winmm.MixerResult = MMSYSERR_BADDEVICEID;
    EXPECT_EQ(Output.WriteMasterLevel(32750), mmBadDeviceId);
}

TEST(LegacyOutput, TheSidesAreTheWordOfDeviceZero) {
    TFakeWinmm Winmm;
    Winmm.DeviceVolume = 0x7FEE0000;
    TWin32SoundOutput Output(LegacyOptions(Winmm));
    EXPECT_TRUE(Output.HasSoundOutput());
    EXPECT_TRUE(Output.HasSides());
    TSideLevels Levels;
    ASSERT_TRUE(Output.ReadLevels(Levels));
    // 0x7FEE0000 splits into a low word of 0 for the left and a high word of 0x7FEE, which is
    // 32750, for the right.
    EXPECT_EQ(Levels, (TSideLevels{0, 32750}));
    EXPECT_TRUE(Output.WriteLevels(TSideLevels{32750, 655}));
    // Left 32750 is 0x7FEE in the low word and right 655 is 0x028F in the high word, giving
    // 0x028F7FEE.
    EXPECT_EQ(Winmm.DeviceVolume, 0x028F7FEEu);
    Winmm.DeviceResult = MMSYSERR_BADDEVICEID;
    EXPECT_FALSE(Output.ReadLevels(Levels));
    EXPECT_FALSE(Output.WriteLevels(Levels));
    Winmm.Devices = 0;
    EXPECT_FALSE(Output.HasSoundOutput());
}

// The refused write is repeated on a freshly opened handle, so the caller sees success and not the
// refusal. The later read goes straight to that handle without trying the identifier again, as the
// four log entries show.
TEST(LegacyOutput, UnsupportedDeviceVolumeGivesWayToAHandle) {
    // Older drivers say "not supported"; Wine says "invalid handle".
    for (MMRESULT Refusal : {MMRESULT(MMSYSERR_NOTSUPPORTED), MMRESULT(MMSYSERR_INVALHANDLE)}) {
        TFakeWinmm Winmm;
        Winmm.DeviceResult = Refusal;
        {
            // The inner scope destroys the output while the fake is still alive, so the closing of
            // the handle can be checked afterwards.
            TWin32SoundOutput Output(LegacyOptions(Winmm));
            EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE0000), mmNoError) << Refusal;
            EXPECT_EQ(Output.Backend(), TSoundBackend::Fallback);
            uint32_t Word = 0;
            EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
            // HandleVolume starts at 0xFFFFFFFF, so this word can only come from the repeated
            // write.
            EXPECT_EQ(Word, 0x7FEE0000u);
            EXPECT_EQ(Winmm.Log, (std::vector<std::string>{
                                     "waveOutSetVolume(id 0,0x7fee0000)", "waveOutOpen(-1)",
                                     "waveOutSetVolume(handle,0x7fee0000)", "waveOutGetVolume(handle)"}));
            const WAVEFORMATEX& Format = Winmm.OpenedFormat;
            EXPECT_EQ(Format.wFormatTag, WAVE_FORMAT_PCM);
            EXPECT_EQ(Format.nChannels, 2);
            // The format must be consistent in itself: with 16-bit stereo, for example, a block is
            // 2 * 16 / 8 = 4 bytes, and the byte rate is four times the sample rate.
            EXPECT_EQ(Format.nBlockAlign, Format.nChannels * Format.wBitsPerSample / 8);
            EXPECT_EQ(Format.nAvgBytesPerSec, Format.nSamplesPerSec * Format.nBlockAlign);
            // The fallback handle stands in for device 0 only; another identifier is refused.
            EXPECT_EQ(Output.WaveOutWriteVolume(1, 0), mmBadDeviceId);
        }
        EXPECT_EQ(Winmm.Opens, 1);
        EXPECT_EQ(Winmm.Closes, 1);
        EXPECT_EQ(Winmm.Handle, nullptr);
    }
}

TEST(LegacyOutput, HandleThatCannotBeOpenedIsTriedAgainLater) {
    TFakeWinmm Winmm;
    Winmm.DeviceResult = MMSYSERR_NOTSUPPORTED;
    Winmm.OpenResult = MMSYSERR_ALLOCATED;
    TWin32SoundOutput Output(LegacyOptions(Winmm));
    uint32_t Word = 5;
    // The caller gets the error of the failed open, not the "not supported" that led to it, and
    // its word stays as it was.
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), uint32_t(MMSYSERR_ALLOCATED));
    EXPECT_EQ(Word, 5u);
    Winmm.OpenResult = MMSYSERR_NOERROR;
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x028F028F), mmNoError);
    EXPECT_EQ(Winmm.HandleVolume, 0x028F028Fu);
    // The fake counts the failed open too, so 2 shows that the failure was not remembered and the
    // write tried again.
    EXPECT_EQ(Winmm.Opens, 2);
}

TEST(ResourceSounds, PlaySoundOfTheModuleResourceNeverTheDefaultBeep) {
    TFakeWinmm Winmm;
    TWin32SoundOptions Options = LegacyOptions(Winmm);
    // An arbitrary non-null value; the fake only stores it for the comparison below.
    Options.Module = reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x400000));
    TWin32SoundOutput Output(Options);

    EXPECT_TRUE(Output.PlayClip("timenow", true));
    EXPECT_TRUE(Output.PlayClip("ripe", false));
    // 0x40004 is SND_RESOURCE and 0x2 is SND_NODEFAULT, which suppresses the default sound.
    // Passing false adds SND_ASYNC (0x1), giving 0x40007, so true means waiting until the clip
    // ends.
    EXPECT_EQ(Winmm.Log,
              (std::vector<std::string>{"PlaySoundW(timenow,0x40006)", "PlaySoundW(ripe,0x40007)"}));
    EXPECT_EQ(Winmm.PlayedModule, Options.Module);

    Winmm.PlayResult = FALSE;
    EXPECT_FALSE(Output.PlayClip("t001", true));
    // The refused "t001" call was logged as well, so the log is emptied first; staying empty then
    // proves that the malformed name never reached PlaySoundW.
    Winmm.Log.clear();
    EXPECT_FALSE(Output.PlayClip("\xff\xfe", true)) << "not UTF-8";
    EXPECT_TRUE(Winmm.Log.empty());
}
