// The sound output on Windows Vista and later: the default render endpoint's
// volume, through fakes of the core audio objects.
#include "platform/win32/audio/sound_output.h"
#include "sound/routing_keeper.h"
#include "sound/volume_word.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "win32/fake_core_audio.h"
#include "win32/fake_winmm.h"

#include <gtest/gtest.h>

#include <mmreg.h>

#include <atomic>
#include <memory>

namespace {

// The result codes as the sound output answers them.
constexpr uint32_t mmNoError = MMSYSERR_NOERROR;
constexpr uint32_t mmError = MMSYSERR_ERROR;
constexpr uint32_t mmBadDeviceId = MMSYSERR_BADDEVICEID;

constexpr DWORD Windows7 = 0x1DB10106; // GetVersion: 6.1, build 7601
constexpr float Half = 32750 / 65535.0f;

// One endpoint with its volume, a system that has it as the default, a
// sound output on top, and the program's way to it that keeps the routing,
// answering the output's reports as the program does.
struct TEndpointRig {
    TFakeWinmm Winmm;
    TComPtr<TFakeEndpointVolume> Volume;
    TComPtr<TFakeDevice> Device;
    TComPtr<TFakeEnumerator> Enumerator = MakeFake<TFakeEnumerator>();
    std::atomic<int> Wakes{0};
    std::unique_ptr<TWin32SoundOutput> Output;
    std::unique_ptr<TRoutingKeeper> Keeper;

    explicit TEndpointRig(std::vector<float> Channels = {0.6f, 0.6f}) {
        Volume = MakeFake<TFakeEndpointVolume>(std::move(Channels));
        Device = MakeFake<TFakeDevice>(Volume.Get(), nullptr, nullptr);
        Enumerator->SetDefault(Device.Get());
    }
    TWin32SoundOptions Options() {
        TWin32SoundOptions Result;
        Result.SystemVersion = Windows7;
        Result.Winmm = &Winmm;
        Result.CreateEnumerator = [this](IMMDeviceEnumerator** Out) {
            Enumerator->AddRef();
            *Out = Enumerator.Get();
            return S_OK;
        };
        Result.Wake = [this] { ++Wakes; };
        Result.LevelChanged = [this] {
            TSideLevels Levels;
            if (Keeper) Keeper->ReadLevels(Levels);
        };
        return Result;
    }
    TWin32SoundOutput& Start() {
        Output = std::make_unique<TWin32SoundOutput>(Options());
        Keeper = std::make_unique<TRoutingKeeper>(*Output);
        return *Output;
    }
    // A write of the program's, which sets the routing kept.
    bool Write(uint32_t Word) { return Keeper->WriteLevels(LevelsOfWord(Word)); }
};

void ExpectChannels(const TFakeEndpointVolume& Volume, const std::vector<float>& Expected,
                    const char* What = "") {
    ASSERT_EQ(Volume.Channels.size(), Expected.size()) << What;
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_NEAR(Volume.Channels[I], Expected[I], 1e-4) << What << ", channel " << I;
}

} // namespace

TEST(EndpointOutput, WaveVolumeOfDeviceZeroIsTheDefaultEndpointsChannels) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    EXPECT_EQ(Output.Backend(), TSoundBackend::Endpoint);
    EXPECT_EQ(Rig.Volume->Callbacks.size(), 1u);
    EXPECT_EQ(Rig.Enumerator->Clients.size(), 1u);

    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE0000), mmNoError);
    ExpectChannels(*Rig.Volume, {0, Half});
    uint32_t Word = 0;
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
    EXPECT_EQ(Word, 0x7FEE0000u);

    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x028F028F), mmNoError); // 655 on both
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
    EXPECT_EQ(Word, 0x028F028Fu);

    // Our writes carry a context of our own, never the null one.
    ASSERT_FALSE(Rig.Volume->WriteContexts.empty());
    for (const GUID& Context : Rig.Volume->WriteContexts)
        EXPECT_FALSE(IsEqualGUID(Context, GUID_NULL));

    // Only device 0 is offered, and winmm's wave volume is never touched.
    Word = 0x12345678;
    EXPECT_EQ(Output.WaveOutWriteVolume(1, 0), mmBadDeviceId);
    EXPECT_EQ(Output.WaveOutReadVolume(1, Word), mmBadDeviceId);
    EXPECT_EQ(Word, 0x12345678u);
    EXPECT_TRUE(Rig.Winmm.Log.empty());
}

TEST(EndpointOutput, ChannelLayoutComesFromTheMixFormatOrTheDeviceFormat) {
    struct TCase {
        const char* What;
        WORD Channels;
        DWORD Mask;
        bool FromMixFormat; // else from the device format property
        uint32_t Word;
        std::vector<float> Expected;
    };
    const float Low = 16375 / 65535.0f;
    const TCase Cases[] = {
        // FL FR FC LFE BL BR
        {"5.1 mix format, left only", 6, 0x3F, true, 0x00007FEE, {Half, 0, 0, 0, Half, 0}},
        // FL FR FC LFE SL SR
        {"5.1 side, right louder", 6, 0x60F, true, 0x7FEE3FF7, {Low, Half, Low, Low, Low, Half}},
        // FL FR FC LFE BL BR SL SR
        {"7.1 device format, right only", 8, 0x63F, false, 0x7FEE0000, {0, Half, 0, 0, 0, Half, 0, Half}},
        // FL FR FC BL BR FLC FRC BC: a mask the usual layout does not have
        {"7.1 wide device format", 8, 0x1F7, false, 0x00007FEE, {Half, 0, 0, Half, 0, Half, 0, 0}},
    };
    for (const TCase& Case : Cases) {
        TEndpointRig Rig(std::vector<float>(Case.Channels, 1.0f));
        auto Client = MakeFake<TFakeAudioClient>(Case.Channels, Case.Mask);
        auto Store = MakeFake<TFakePropertyStore>(Case.Channels, Case.Mask);
        Rig.Device = MakeFake<TFakeDevice>(Rig.Volume.Get(), Case.FromMixFormat ? Client.Get() : nullptr,
                                           Case.FromMixFormat ? nullptr : Store.Get());
        Rig.Enumerator->SetDefault(Rig.Device.Get());
        TWin32SoundOutput& Output = Rig.Start();

        EXPECT_EQ(Output.WaveOutWriteVolume(0, Case.Word), mmNoError) << Case.What;
        ExpectChannels(*Rig.Volume, Case.Expected, Case.What);
        uint32_t Word = 0;
        EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError) << Case.What;
        EXPECT_EQ(Word, Case.Word) << Case.What;
        EXPECT_TRUE(Output.HasSides()) << Case.What;
    }
}

TEST(EndpointOutput, MasterLevelIsTheEndpointsMasterScalar) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    EXPECT_EQ(Output.WriteMasterLevel(32750), mmNoError);
    EXPECT_NEAR(Rig.Volume->Master, Half, 1e-6);
    EXPECT_EQ(Output.WriteMasterLevel(0), mmNoError);
    EXPECT_EQ(Rig.Volume->Master, 0.0f);
    EXPECT_TRUE(Rig.Winmm.Log.empty());
}

TEST(EndpointOutput, RefusalsOfTheEndpointComeBackAsMultimediaErrors) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    // A refusal of the endpoint comes back as a multimedia error.
    Rig.Volume->MasterResult = E_OUTOFMEMORY;
    EXPECT_EQ(Output.WriteMasterLevel(100), uint32_t(MMSYSERR_NOMEM));
    Rig.Volume->ChannelResult = E_FAIL;
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0), mmError);
}

TEST(EndpointOutput, SilencedSideStaysSilentWhenTheVolumeIsChangedElsewhere) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_TRUE(Rig.Write(0x7FEE0000)); // right only
    EXPECT_EQ(Rig.Wakes, 0) << "our own writes are no news";

    // The user turns the volume up in the system's flyout, and the driver
    // loses the balance: both sides sound. The callback only wakes the GUI
    // thread; nothing is changed on the system's thread.
    Rig.Volume->ChangeElsewhere({0.8f, 0.8f});
    EXPECT_EQ(Rig.Wakes, 1);
    ExpectChannels(*Rig.Volume, {0.8f, 0.8f});

    Rig.Volume->Writes.clear();
    Output.ProcessNotifications();
    ExpectChannels(*Rig.Volume, {0, 0.8f}, "left silent again, right at the new level");
    EXPECT_EQ(Rig.Volume->Writes, std::vector<std::string>{"channel 0 0.0000"});
    uint32_t Word = 0;
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
    EXPECT_EQ(Word, uint32_t(LevelFromScalar(0.8f)) << 16);
    EXPECT_EQ(Rig.Wakes, 1) << "putting the routing back is our own write";

    // A change that keeps the silence needs nothing; nor does a second wake.
    Rig.Volume->ChangeElsewhere({0.0f, 0.3f});
    Rig.Volume->Writes.clear();
    Output.ProcessNotifications();
    Output.ProcessNotifications();
    EXPECT_TRUE(Rig.Volume->Writes.empty());
    ExpectChannels(*Rig.Volume, {0, 0.3f});
}

TEST(EndpointOutput, RoutingIsPutBackByTheNextReadWhenNoMessageCame) {
    TEndpointRig Rig(std::vector<float>(6, 0.5f));
    auto Client = MakeFake<TFakeAudioClient>(6, 0x3F);
    Rig.Device = MakeFake<TFakeDevice>(Rig.Volume.Get(), Client.Get(), nullptr);
    Rig.Enumerator->SetDefault(Rig.Device.Get());
    Rig.Start();
    ASSERT_TRUE(Rig.Write(0x00007FEE)); // left only

    Rig.Volume->ChangeElsewhere({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
    TSideLevels Levels;
    EXPECT_TRUE(Rig.Keeper->ReadLevels(Levels));
    EXPECT_EQ(WordOfLevels(Levels), uint32_t(LevelFromScalar(0.9f)));
    ExpectChannels(*Rig.Volume, {0.9f, 0, 0, 0, 0.9f, 0}, "right, centre and LFE silent");
}

TEST(EndpointOutput, NothingIsKeptAfterBothSidesWereWrittenAlike) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_TRUE(Rig.Write(0x7FEE0000));
    ASSERT_TRUE(Rig.Write(0x7FEE7FEE)); // both again
    Rig.Volume->ChangeElsewhere({0.2f, 0.7f});
    Output.ProcessNotifications();
    ExpectChannels(*Rig.Volume, {0.2f, 0.7f}, "the user's balance is left alone");
}

TEST(EndpointOutput, MasterWritesKeepTheRouting) {
    TEndpointRig Rig;
    Rig.Volume->KeepsBalance = false; // a master write sets every channel
    Rig.Start();
    ASSERT_TRUE(Rig.Write(0x00007FEE));
    EXPECT_EQ(Rig.Keeper->WriteMasterLevel(65500), mmNoError);
    ExpectChannels(*Rig.Volume, {65500 / 65535.0f, 0});
    EXPECT_EQ(Rig.Wakes, 0);
}

TEST(EndpointOutput, NewDefaultEndpointIsOpenedAndGetsTheRouting) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_TRUE(Rig.Write(0x7FEE0000));

    auto Headphones = MakeFake<TFakeEndpointVolume>(std::vector<float>{0.4f, 0.4f});
    auto Device = MakeFake<TFakeDevice>(Headphones.Get(), nullptr, nullptr);
    Rig.Enumerator->ChangeDefault(Device.Get());
    EXPECT_EQ(Rig.Wakes, 1) << "one wake for the console render endpoint only";
    EXPECT_EQ(Device->VolumeActivations, 0) << "nothing is opened on the system's thread";

    Output.ProcessNotifications();
    EXPECT_EQ(Device->VolumeActivations, 1);
    EXPECT_TRUE(Rig.Volume->Callbacks.empty()) << "the old endpoint is let go";
    EXPECT_EQ(Headphones->Callbacks.size(), 1u);
    ExpectChannels(*Headphones, {0, 0.4f}, "the routing carries over at the new endpoint's level");

    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x028F028F), mmNoError);
    ExpectChannels(*Headphones, {655 / 65535.0f, 655 / 65535.0f});
    ExpectChannels(*Rig.Volume, {0, Half}, "the old endpoint keeps what it had");
}

TEST(EndpointOutput, NoEndpointAtStartThenOneArrives) {
    TEndpointRig Rig;
    Rig.Enumerator->SetDefault(nullptr);
    TWin32SoundOutput& Output = Rig.Start();
    EXPECT_EQ(Output.Backend(), TSoundBackend::Endpoint);
    uint32_t Word = 0;
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE7FEE), mmBadDeviceId);
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmBadDeviceId);
    EXPECT_EQ(Output.WriteMasterLevel(100), mmBadDeviceId);

    Rig.Enumerator->ChangeDefault(Rig.Device.Get());
    Output.ProcessNotifications();
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE7FEE), mmNoError);
    ExpectChannels(*Rig.Volume, {Half, Half});
}

TEST(EndpointOutput, EndpointThatWentAwayIsReplacedByTheDefaultOnce) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    auto Other = MakeFake<TFakeEndpointVolume>(std::vector<float>{1.0f, 1.0f});
    auto Device = MakeFake<TFakeDevice>(Other.Get(), nullptr, nullptr);
    Rig.Enumerator->SetDefault(Device.Get()); // no notification came
    Rig.Volume->Invalidated = true;

    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x00007FEE), mmNoError);
    ExpectChannels(*Other, {Half, 0});

    // When the replacement is gone as well, the call fails.
    Other->Invalidated = true;
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0), mmBadDeviceId);
}

TEST(EndpointOutput, WithoutChannelVolumesTheFallbackHandleIsUsed) {
    // What Wine does: the endpoint is there, its channel volumes are not.
    TEndpointRig Rig;
    Rig.Volume->ChannelCountResult = E_NOTIMPL;
    TWin32SoundOutput& Output = Rig.Start();
    EXPECT_EQ(Output.Backend(), TSoundBackend::Fallback);
    EXPECT_EQ(Rig.Volume->OtherRefs(), 1u) << "the endpoint is let go: only its device holds it";
    EXPECT_TRUE(Rig.Enumerator->Clients.empty());

    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE0000), mmNoError);
    uint32_t Word = 0;
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
    EXPECT_EQ(Word, 0x7FEE0000u);
    EXPECT_EQ(Rig.Winmm.Opens, 1) << "one handle, kept open";
    EXPECT_EQ(Rig.Winmm.Log,
              (std::vector<std::string>{"waveOutOpen(-1)", "waveOutSetVolume(handle,0x7fee0000)",
                                        "waveOutGetVolume(handle)"}));
    EXPECT_EQ(Rig.Winmm.OpenedFormat.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(Rig.Winmm.OpenedFormat.nChannels, 2);

    // The master volume is winmm's mixer 0, with its own identifiers.
    Rig.Winmm.ControlId = 0;
    EXPECT_EQ(Output.WriteMasterLevel(32750), mmNoError);
    EXPECT_EQ(Rig.Winmm.MasterValue, 32750u);

    Rig.Output.reset();
    EXPECT_EQ(Rig.Winmm.Closes, 1);
    EXPECT_EQ(Rig.Winmm.Handle, nullptr);
}

TEST(EndpointOutput, CallsNotImplementedLaterGiveWayToTheFallback) {
    {
        TEndpointRig Rig;
        TWin32SoundOutput& Output = Rig.Start();
        ASSERT_EQ(Output.Backend(), TSoundBackend::Endpoint);
        Rig.Volume->ChannelResult = E_NOTIMPL;
        EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE0000), mmNoError);
        EXPECT_EQ(Output.Backend(), TSoundBackend::Fallback);
        EXPECT_EQ(Rig.Winmm.HandleVolume, 0x7FEE0000u);
        EXPECT_TRUE(Rig.Volume->Callbacks.empty());
    }
    {
        // The core has found the endpoint's control when setting it fails:
        // the value goes to winmm's own control.
        TEndpointRig Rig;
        TWin32SoundOutput& Output = Rig.Start();
        Rig.Volume->MasterResult = E_NOTIMPL;
        Rig.Winmm.ControlId = 0;
        EXPECT_EQ(Output.WriteMasterLevel(1310), mmNoError);
        EXPECT_EQ(Output.Backend(), TSoundBackend::Fallback);
        EXPECT_EQ(Rig.Winmm.MasterValue, 1310u);
        EXPECT_EQ(Rig.Winmm.DetailsRecord.dwControlID, 0u);
    }
}

TEST(EndpointOutput, DestructionUnregistersEveryCallback) {
    TEndpointRig Rig;
    Rig.Start();
    auto Headphones = MakeFake<TFakeEndpointVolume>(std::vector<float>{0.4f, 0.4f});
    auto Device = MakeFake<TFakeDevice>(Headphones.Get(), nullptr, nullptr);
    Rig.Enumerator->ChangeDefault(Device.Get());
    Rig.Output->ProcessNotifications();
    Rig.Output.reset();
    EXPECT_TRUE(Headphones->Callbacks.empty());
    EXPECT_TRUE(Rig.Enumerator->Clients.empty());
    EXPECT_EQ(Headphones->OtherRefs(), 1u) << "only the device holds it";
    EXPECT_EQ(Rig.Enumerator->OtherRefs(), 0u);
}

namespace {

// The fake platform with its sound port on the endpoint output, so that the
// main window's reads and writes meet a device of its own kind.
class TEndpointPlatform : public TFakePlatform {
public:
    explicit TEndpointPlatform(TWin32SoundOutput& Output) : FOutput(Output) {}
    bool ReadLevels(TSideLevels& Levels) override { return FOutput.ReadLevels(Levels); }
    bool WriteLevels(const TSideLevels& Levels) override { return FOutput.WriteLevels(Levels); }
    bool HasSides() override { return FOutput.HasSides(); }
    uint32_t WriteMasterLevel(uint16_t Level) override { return FOutput.WriteMasterLevel(Level); }

private:
    TWin32SoundOutput& FOutput;
};

} // namespace

TEST(EndpointOutput, ALevelThatReadsBackALittleLowKeepsItsStepThroughReadsAndWrites) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    Rig.Volume->ReadError = -2e-5f; // 32750 written reads back as 32749
    TEndpointPlatform Platform(Output);
    TForm1 Form(Platform);
    Form.FormCreate();
    Form.VrTrackBar1.SetPosition(50);
    for (int Cycle = 0; Cycle < 5; ++Cycle) {
        Form.FormActivate(); // the window or the tray menu opened
        Form.SelectRightChannel();
        Form.SelectStereo();
    }
    EXPECT_EQ(Form.VrTrackBar1.Position(), 50);
    EXPECT_EQ(Form.FVolPercent, 50);
    ExpectChannels(*Rig.Volume, {Half, Half});
}

TEST(EndpointOutput, TheProgramsLevelFollowsChangesMadeElsewhere) {
    TEndpointRig Rig({0.5f, 0.5f});
    TForm1* Program = nullptr;
    int Reports = 0;
    TWin32SoundOptions Options = Rig.Options();
    Options.LevelChanged = [&] {
        ++Reports;
        if (Program) Program->FollowOutputLevel();
    };
    Rig.Output = std::make_unique<TWin32SoundOutput>(std::move(Options));
    TWin32SoundOutput& Output = *Rig.Output;
    TEndpointPlatform Platform(Output);
    TForm1 Form(Platform);
    Form.FormCreate();
    Program = &Form;
    auto Scalar = [](int Percent) { return 655 * Percent / 65535.0f; };

    // At start the shell hands the output's answer on: 50 %, and up one.
    Form.FollowOutputLevel();
    Form.Menu_AddVolClick(nullptr);
    ExpectChannels(*Rig.Volume, {Scalar(51), Scalar(51)}, "the first step");
    Output.ProcessNotifications();
    EXPECT_EQ(Reports, 0) << "our own writes are no news";

    // The volume keys set 30 %; the next step goes on from there.
    Rig.Volume->ChangeElsewhere({0.3f, 0.3f});
    Output.ProcessNotifications();
    EXPECT_EQ(Reports, 1);
    Form.Menu_AddVolClick(nullptr);
    ExpectChannels(*Rig.Volume, {Scalar(31), Scalar(31)}, "a step after a change elsewhere");

    // 40 % elsewhere, then left only.
    Rig.Volume->ChangeElsewhere({0.4f, 0.4f});
    Output.ProcessNotifications();
    Form.SelectLeftChannel();
    ExpectChannels(*Rig.Volume, {Scalar(40), 0}, "left only after a change elsewhere");

    // Raised to 60 % elsewhere while routed left: the right stays silent and
    // the step goes on from 60.
    Rig.Volume->ChangeElsewhere({0.6f, 0.6f});
    Output.ProcessNotifications();
    ExpectChannels(*Rig.Volume, {0.6f, 0}, "the routing put back");
    EXPECT_EQ(Form.VrTrackBar1.Position(), 60);
    Form.Menu_AddVolClick(nullptr);
    ExpectChannels(*Rig.Volume, {Scalar(61), 0}, "a step while routed left");

    // A new default endpoint: its level, routed, is the program's.
    auto Headphones = MakeFake<TFakeEndpointVolume>(std::vector<float>{0.2f, 0.2f});
    auto Device = MakeFake<TFakeDevice>(Headphones.Get(), nullptr, nullptr);
    Rig.Enumerator->ChangeDefault(Device.Get());
    Output.ProcessNotifications();
    EXPECT_EQ(Reports, 4);
    ExpectChannels(*Headphones, {0.2f, 0});
    EXPECT_EQ(Form.FVolPercent, 20);
    Form.FormDestroy();
    Program = nullptr;
}
