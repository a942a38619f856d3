// The sound output on Windows Vista and later: the default render endpoint's
// volume, through fakes of the core audio objects.
#include "platform/win32/audio/sound_output.h"
#include "sound/routing_keeper.h"
#include "sound/volume_word.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "win32/endpoint_rig.h"

#include <gtest/gtest.h>

#include <mmreg.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The result codes as the sound output answers them.
constexpr uint32_t mmNoError = MMSYSERR_NOERROR;
constexpr uint32_t mmError = MMSYSERR_ERROR;
constexpr uint32_t mmBadDeviceId = MMSYSERR_BADDEVICEID;

constexpr float Half = 32750 / 65535.0f;

float Percent(int Value) {
    return 655 * Value / 65535.0f;
}

} // namespace

TEST(EndpointOutput, WaveVolumeOfDeviceZeroIsTheDefaultEndpointsChannels) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    EXPECT_EQ(Output.Backend(), TSoundBackend::Endpoint);
    EXPECT_EQ(Rig.Volume->CallbackCount(), 1u);
    EXPECT_EQ(Rig.Enumerator->ClientCount(), 1u);

    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE0000), mmNoError);
    ExpectChannels(*Rig.Volume, {0, Half});
    uint32_t Word = 0;
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
    EXPECT_EQ(Word, 0x7FEE0000u);

    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x028F028F), mmNoError); // 655 on both
    EXPECT_EQ(Output.WaveOutReadVolume(0, Word), mmNoError);
    EXPECT_EQ(Word, 0x028F028Fu);

    // Our writes carry a context of our own, never the null one.
    const std::vector<GUID> Contexts = Rig.Volume->WriteContexts();
    ASSERT_FALSE(Contexts.empty());
    for (const GUID& Context : Contexts)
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
    EXPECT_NEAR(Rig.Volume->Master(), Half, 1e-6);
    ExpectChannels(*Rig.Volume, {Half, Half}, "no side silenced: the master moves both");
    EXPECT_EQ(Output.WriteMasterLevel(0), mmNoError);
    EXPECT_EQ(Rig.Volume->Master(), 0.0f);
    EXPECT_TRUE(Rig.Winmm.Log.empty());
}

TEST(EndpointOutput, RefusalsOfTheEndpointComeBackAsMultimediaErrors) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    Rig.Volume->MasterResult = E_OUTOFMEMORY;
    EXPECT_EQ(Output.WriteMasterLevel(100), uint32_t(MMSYSERR_NOMEM));
    Rig.Volume->ChannelResult = E_FAIL;
    EXPECT_EQ(Output.WaveOutWriteVolume(0, 0), mmError);
}

// The system's volume keys raise the master while the GUI thread is held
// (the time query, the CD door, the talking clock): the endpoint's own thread
// silences the side again, with no message handled by the GUI thread.
TEST(EndpointOutput, SilencedSideIsSilentAgainWithin50MsWhileTheGuiThreadIsBlocked) {
    struct TCase {
        const char* What;
        std::vector<float> Start;
        DWORD Mask;
        uint32_t Word;           // the routing written
        float Raised;            // the master set elsewhere
        std::vector<float> Kept; // the channels put back
    };
    const TCase Cases[] = {
        {"stereo, right only", {0.3f, 0.3f}, 0x3, 0x7FEE0000, 0.7f, {0, 0.7f}},
        // FL FR FC LFE BL BR: right, centre and LFE silent
        {"5.1, left only", std::vector<float>(6, 0.5f), 0x3F, 0x00007FEE, 0.9f, {0.9f, 0, 0, 0, 0.9f, 0}},
    };
    for (const TCase& Case : Cases) {
        TEndpointRig Rig(Case.Start);
        auto Client = MakeFake<TFakeAudioClient>(static_cast<WORD>(Case.Start.size()), Case.Mask);
        Rig.Device = MakeFake<TFakeDevice>(Rig.Volume.Get(), Client.Get(), nullptr);
        Rig.Enumerator->SetDefault(Rig.Device.Get());
        // No Wake given: the GUI thread would be woken through its message
        // queue, which this thread, blocked, never reads.
        TWin32SoundOptions Options = Rig.Options();
        Options.Wake = nullptr;
        Rig.Output = std::make_unique<TWin32SoundOutput>(std::move(Options));
        Rig.Keeper = std::make_unique<TRoutingKeeper>(*Rig.Output);
        ASSERT_TRUE(Rig.Write(Case.Word)) << Case.What;
        Rig.Settle();
        Rig.Volume->ClearWrites();

        Rig.Volume->ChangeMasterElsewhere(Case.Raised);
        EXPECT_GT(Rig.Volume->Levels()[Case.Word & 0xFFFF ? 1 : 0], 0.0f)
            << Case.What << ": the system raises the channel at 0 with the master";
        EXPECT_TRUE(Rig.Reaches(Case.Kept, std::chrono::milliseconds(50))) << Case.What;
        ExpectChannels(*Rig.Volume, Case.Kept, Case.What);
        for (const std::string& Write : Rig.Volume->Writes())
            EXPECT_EQ(Write.rfind("channel", 0), 0u) << Case.What << ": " << Write;
        EXPECT_EQ(Rig.Wakes, 0) << "nothing waited for the GUI thread";

        // A change that keeps the silence needs nothing.
        std::vector<float> Quieter = Case.Kept;
        for (float& Level : Quieter)
            Level /= 2;
        Rig.Volume->ClearWrites();
        Rig.Volume->ChangeElsewhere(Quieter);
        Rig.Settle();
        EXPECT_TRUE(Rig.Volume->Writes().empty()) << Case.What;
    }
}

TEST(EndpointOutput, ChangesElsewhereAreNewsForTheProgramOwnWritesAreNot) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_TRUE(Rig.Write(0x7FEE0000)); // right only
    Rig.Settle();
    EXPECT_EQ(Rig.Wakes, 0) << "our own writes are no news";

    Rig.Volume->ChangeElsewhere({0.8f, 0.8f});
    ASSERT_TRUE(WaitUntil([&] { return Rig.Wakes == 1; }));
    ExpectChannels(*Rig.Volume, {0, 0.8f}, "put back before the GUI thread is told");
    Rig.Volume->ClearWrites();
    Output.ProcessNotifications(); // the program reads the level it follows
    EXPECT_TRUE(Rig.Volume->Writes().empty());
    Rig.Settle();
    EXPECT_EQ(Rig.Wakes, 1) << "putting the routing back is our own write";
}

TEST(EndpointOutput, NothingIsKeptAfterBothSidesWereWrittenAlike) {
    TEndpointRig Rig;
    Rig.Start();
    ASSERT_TRUE(Rig.Write(0x7FEE0000));
    ASSERT_TRUE(Rig.Write(0x7FEE7FEE)); // both again
    Rig.Volume->ChangeElsewhere({0.2f, 0.7f});
    ASSERT_TRUE(WaitUntil([&] { return Rig.Wakes == 1; }));
    Rig.Settle();
    ExpectChannels(*Rig.Volume, {0.2f, 0.7f}, "the user's balance is left alone");
}

// While a side is silenced the master is never written: on the system it
// would raise the silent channel with it, to be put back only afterwards.
TEST(EndpointOutput, WritesWhileASideIsSilencedNeverRaiseIt) {
    TEndpointRig Rig({0.5f, 0.5f});
    Rig.Start();
    ASSERT_TRUE(Rig.Write(32750)); // left only, 50 %
    Rig.Volume->ClearWrites();

    // The master steps of master mode, then the wave steps, up and down.
    for (int Step : {51, 52, 20, 0, 60})
        EXPECT_EQ(Rig.Keeper->WriteMasterLevel(static_cast<uint16_t>(655 * Step)), mmNoError) << Step;
    for (int Step : {61, 62, 10})
        EXPECT_TRUE(Rig.Write(static_cast<uint32_t>(655 * Step))) << Step;
    Rig.Settle();

    const std::vector<std::vector<float>> History = Rig.Volume->History();
    ASSERT_FALSE(History.empty());
    for (size_t I = 0; I < History.size(); ++I)
        EXPECT_EQ(History[I][1], 0.0f) << "after write " << I << ": " << Rig.Volume->Writes()[I];
    for (const std::string& Write : Rig.Volume->Writes())
        EXPECT_EQ(Write.find("master"), std::string::npos) << Write;
    ExpectChannels(*Rig.Volume, {Percent(10), 0});
    EXPECT_EQ(Rig.Keeper->Repairs(), 0u) << "nothing was lost, so nothing was put back";
}

TEST(EndpointOutput, NewDefaultEndpointIsOpenedAndGetsTheRouting) {
    TEndpointRig Rig;
    TWin32SoundOutput& Output = Rig.Start();
    ASSERT_TRUE(Rig.Write(0x7FEE0000));

    auto Headphones = MakeFake<TFakeEndpointVolume>(std::vector<float>{0.4f, 0.4f});
    auto Device = MakeFake<TFakeDevice>(Headphones.Get(), nullptr, nullptr);
    Rig.Enumerator->ChangeDefault(Device.Get());
    ASSERT_TRUE(WaitUntil([&] { return Near(Headphones->Levels(), {0, 0.4f}); }))
        << "the routing carries over at the new endpoint's level";
    ASSERT_TRUE(WaitUntil([&] { return Rig.Wakes == 1; })) << "one wake for the console render endpoint only";
    Rig.Settle();
    EXPECT_EQ(Rig.Wakes, 1);
    EXPECT_EQ(Device->VolumeActivations, 1);
    EXPECT_EQ(Rig.Volume->CallbackCount(), 0u) << "the old endpoint is let go";
    EXPECT_EQ(Headphones->CallbackCount(), 1u);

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
    Rig.Settle();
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

// A restarted audio service answers the old objects with an error of its
// own for good; only an enumerator made anew, with its endpoint and its
// registrations, works again.
TEST(EndpointOutput, AfterTheAudioServiceStoppedTheNextCallMakesEverythingAgain) {
    for (const HRESULT Error : {RPC_E_DISCONNECTED, AUDCLNT_E_SERVICE_NOT_RUNNING}) {
        TEndpointRig Rig;
        TWin32SoundOutput& Output = Rig.Start();
        ASSERT_EQ(Rig.Enumerator->HandlesMade, 1);

        // A quick restart between two calls: the next one goes through.
        FakeAudioService().Stop(Error);
        Rig.Volume->ForgetRegistrations();
        Rig.Enumerator->ForgetRegistrations();
        FakeAudioService().Start();
        EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x3FF73FF7), mmNoError) << std::hex << Error;
        ExpectChannels(*Rig.Volume, {16375 / 65535.0f, 16375 / 65535.0f});
        EXPECT_EQ(Rig.Enumerator->HandlesMade, 2);

        // Stopped: every call fails, the old objects' and new ones' alike.
        FakeAudioService().Stop(Error);
        Rig.Volume->ForgetRegistrations();
        Rig.Enumerator->ForgetRegistrations();
        EXPECT_NE(Output.WaveOutWriteVolume(0, 0x7FEE7FEE), mmNoError) << std::hex << Error;

        // Back: the next call works on objects made after the restart.
        FakeAudioService().Start();
        EXPECT_EQ(Output.WaveOutWriteVolume(0, 0x7FEE0000), mmNoError) << std::hex << Error;
        ExpectChannels(*Rig.Volume, {0, Half});
        EXPECT_GE(Rig.Enumerator->HandlesMade, 3);
        EXPECT_EQ(Rig.Enumerator->ClientCount(), 1u) << "device notifications registered again";
        EXPECT_EQ(Rig.Volume->CallbackCount(), 1u) << "volume notifications registered again";
        Rig.Volume->ChangeMasterElsewhere(0.9f);
        EXPECT_TRUE(Rig.Reaches({0, 0.9f})) << "the routing holds through the new registration";
    }
}

TEST(EndpointOutput, AKeptRoutingComesBackAfterARestartWithoutAnyCall) {
    TEndpointRig Rig({0.5f, 0.5f});
    Rig.Start();
    ASSERT_TRUE(Rig.Write(0x7FEE0000)); // right only
    FakeAudioService().Stop(RPC_E_DISCONNECTED);
    Rig.Volume->ForgetRegistrations();
    Rig.Enumerator->ForgetRegistrations();
    // The service comes back with the device's levels as they were stored.
    Rig.Volume->ChangeElsewhere({0.6f, 0.6f});
    FakeAudioService().Start();
    EXPECT_TRUE(Rig.Reaches({0, 0.6f})) << "the timer made the endpoint again and put the routing back";
    EXPECT_TRUE(WaitUntil([&] { return Rig.Wakes >= 1; })) << "the level is news for the program";
}

// A new speaker layout without a new device: the channel map is read again,
// whether the format change is announced, seen in the channel count on a
// read, or met as a channel refused by a write; the new channels are routed.
TEST(EndpointOutput, ANewSpeakerLayoutIsReadAgainAndRouted) {
    enum class THow { Announced, SeenOnRead, RefusedWrite };
    struct TCase {
        const char* What;
        THow How;
        WORD From, To;
        DWORD FromMask, ToMask;
        std::vector<float> Expected; // left only
    };
    const float Quarter = 16375 / 65535.0f;
    const TCase Cases[] = {
        {"stereo to 5.1, announced", THow::Announced, 2, 6, 0x3, 0x3F, {Half, 0, 0, 0, Half, 0}},
        {"stereo to 5.1, seen on a read", THow::SeenOnRead, 2, 6, 0x3, 0x3F, {Half, 0, 0, 0, Half, 0}},
        // FL FR FC LFE SL SR to FL FR: channel 4 is left no more
        {"5.1 side to stereo, a write refused", THow::RefusedWrite, 6, 2, 0x60F, 0x3, {Quarter, 0}},
    };
    for (const TCase& Case : Cases) {
        TEndpointRig Rig(std::vector<float>(Case.From, 0.5f));
        auto Client = MakeFake<TFakeAudioClient>(Case.From, Case.FromMask);
        Rig.Device = MakeFake<TFakeDevice>(Rig.Volume.Get(), Client.Get(), nullptr);
        Rig.Enumerator->SetDefault(Rig.Device.Get());
        TWin32SoundOutput& Output = Rig.Start();
        ASSERT_TRUE(Rig.Write(0x00007FEE)) << Case.What;

        Client->SetFormat(Case.To, Case.ToMask);
        Rig.Volume->SetChannelCount(Case.To);
        switch (Case.How) {
        case THow::Announced:
            Rig.Enumerator->AnnounceProperty(PKEY_AudioEngine_DeviceFormat);
            EXPECT_TRUE(Rig.Reaches(Case.Expected)) << Case.What;
            EXPECT_TRUE(WaitUntil([&] { return Rig.Wakes == 1; })) << Case.What;
            break;
        case THow::SeenOnRead: {
            TSideLevels Levels;
            EXPECT_TRUE(Rig.Keeper->ReadLevels(Levels)) << Case.What;
            EXPECT_EQ(WordOfLevels(Levels), 0x00007FEEu) << Case.What;
            break;
        }
        case THow::RefusedWrite:
            EXPECT_EQ(Output.WriteMasterLevel(16375), mmNoError) << Case.What;
            break;
        }
        ExpectChannels(*Rig.Volume, Case.Expected, Case.What);
    }
}

TEST(EndpointOutput, AnEndpointWithOneChannelIsNeverSilencedAndSaysSoOnce) {
    TEndpointRig Rig({0.5f});
    auto Client = MakeFake<TFakeAudioClient>(1, SPEAKER_FRONT_CENTER);
    Rig.Device = MakeFake<TFakeDevice>(Rig.Volume.Get(), Client.Get(), nullptr);
    Rig.Enumerator->SetDefault(Rig.Device.Get());
    TWin32SoundOutput& Output = Rig.Start();
    EXPECT_FALSE(Output.HasSides());

    ASSERT_TRUE(Rig.Write(0x7FEE0000)); // right only
    ExpectChannels(*Rig.Volume, {Half}, "right only keeps the one channel at the level");
    ASSERT_TRUE(Rig.Write(0x00003FF7)); // left only
    ExpectChannels(*Rig.Volume, {16375 / 65535.0f}, "left only too");
    EXPECT_EQ(Rig.Keeper->WriteMasterLevel(32750), mmNoError);
    ExpectChannels(*Rig.Volume, {Half}, "the master is the master");
    Rig.Volume->ChangeMasterElsewhere(0.8f);
    Rig.Settle();
    ExpectChannels(*Rig.Volume, {0.8f}, "a change elsewhere is left alone");

    Output.ProcessNotifications();
    EXPECT_EQ(Rig.Notices, std::vector<std::string>{CannotRouteNotice});
    ASSERT_TRUE(Rig.Write(0x7FEE0000));
    Rig.Settle();
    Output.ProcessNotifications();
    EXPECT_EQ(Rig.Notices.size(), 1u) << "said once";
    for (const std::vector<float>& Levels : Rig.Volume->History())
        EXPECT_GT(Levels[0], 0.0f);
}

TEST(EndpointOutput, WithoutChannelVolumesTheFallbackHandleIsUsed) {
    // What Wine does: the endpoint is there, its channel volumes are not.
    TEndpointRig Rig;
    Rig.Volume->ChannelCountResult = E_NOTIMPL;
    TWin32SoundOutput& Output = Rig.Start();
    EXPECT_EQ(Output.Backend(), TSoundBackend::Fallback);
    EXPECT_EQ(Rig.Volume->OtherRefs(), 1u) << "the endpoint is let go: only its device holds it";
    EXPECT_EQ(Rig.Enumerator->ClientCount(), 0u);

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
        EXPECT_EQ(Rig.Volume->CallbackCount(), 0u);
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
    Rig.Settle();
    ASSERT_EQ(Headphones->CallbackCount(), 1u);
    Rig.Output.reset();
    EXPECT_EQ(Headphones->CallbackCount(), 0u);
    EXPECT_EQ(Rig.Enumerator->ClientCount(), 0u);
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

void RunPendingMessages() {
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}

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
    // The GUI thread's turn once the endpoint's thread woke it.
    int Seen = 0;
    auto Deliver = [&] {
        EXPECT_TRUE(WaitUntil([&] { return Rig.Wakes > Seen; }));
        Seen = Rig.Wakes;
        Output.ProcessNotifications();
    };

    // At start the shell hands the output's answer on: 50 %, and up one.
    Form.FollowOutputLevel();
    Form.Menu_AddVolClick(nullptr);
    ExpectChannels(*Rig.Volume, {Percent(51), Percent(51)}, "the first step");
    Rig.Settle();
    EXPECT_EQ(Rig.Wakes, 0) << "our own writes are no news";

    // The volume keys set 30 %; the next step goes on from there.
    Rig.Volume->ChangeMasterElsewhere(0.3f);
    Deliver();
    EXPECT_EQ(Reports, 1);
    Form.Menu_AddVolClick(nullptr);
    ExpectChannels(*Rig.Volume, {Percent(31), Percent(31)}, "a step after a change elsewhere");

    // 40 % elsewhere, then left only.
    Rig.Volume->ChangeElsewhere({0.4f, 0.4f});
    Deliver();
    Form.SelectLeftChannel();
    ExpectChannels(*Rig.Volume, {Percent(40), 0}, "left only after a change elsewhere");

    // Raised to 60 % elsewhere while routed left: the right stays silent and
    // the step goes on from 60.
    Rig.Volume->ChangeMasterElsewhere(0.6f);
    Deliver();
    ExpectChannels(*Rig.Volume, {0.6f, 0}, "the routing put back");
    EXPECT_EQ(Form.VrTrackBar1.Position(), 60);
    Form.Menu_AddVolClick(nullptr);
    ExpectChannels(*Rig.Volume, {Percent(61), 0}, "a step while routed left");

    // A new default endpoint: its level, routed, is the program's.
    auto Headphones = MakeFake<TFakeEndpointVolume>(std::vector<float>{0.2f, 0.2f});
    auto Device = MakeFake<TFakeDevice>(Headphones.Get(), nullptr, nullptr);
    Rig.Enumerator->ChangeDefault(Device.Get());
    Deliver();
    EXPECT_EQ(Reports, 4);
    ExpectChannels(*Headphones, {0.2f, 0});
    EXPECT_EQ(Form.FVolPercent, 20);
    Form.FormDestroy();
    Program = nullptr;
}

// The level raised elsewhere while the GUI thread was held: when its loop
// runs again, the program's level is the one the user hears, and the next
// switch keeps it rather than the slider's old level.
TEST(EndpointOutput, LevelRaisedElsewhereWhileTheGuiThreadIsBusyIsKeptByTheNextSwitch) {
    TEndpointRig Rig({0.3f, 0.3f});
    TForm1* Program = nullptr;
    TWin32SoundOptions Options = Rig.Options();
    Options.Wake = nullptr; // through the message queue of this thread
    Options.LevelChanged = [&] {
        if (Program) Program->FollowOutputLevel();
    };
    Rig.Output = std::make_unique<TWin32SoundOutput>(std::move(Options));
    TEndpointPlatform Platform(*Rig.Output);
    TForm1 Form(Platform);
    Form.FormCreate();
    Program = &Form;
    Form.VrTrackBar1.SetPosition(30);
    Form.SelectRightChannel();
    ExpectChannels(*Rig.Volume, {0, Percent(30)});

    // Busy: the flyout raises the master to 70 %; the left side is silenced
    // again without this thread.
    Rig.Volume->ChangeMasterElsewhere(0.7f);
    EXPECT_TRUE(Rig.Reaches({0, 0.7f}));
    EXPECT_EQ(Form.VrTrackBar1.Position(), 30) << "the GUI thread has not run yet";

    RunPendingMessages(); // the loop runs again, the hotkey comes after
    Form.SelectLeftChannel();
    ExpectChannels(*Rig.Volume, {Percent(70), 0}, "left only at 70 %, not 30 %");
    Form.SelectStereo();
    ExpectChannels(*Rig.Volume, {Percent(70), Percent(70)});
    Form.FormDestroy();
    Program = nullptr;
}
