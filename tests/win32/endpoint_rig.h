#pragma once
// A sound output on one fake endpoint, as the tests of the endpoint's way
// drive it: a system that has the endpoint (with its session manager) as its
// default, the processes of the fake system, a sound output on top, and the
// program's way to it that keeps the routing, answering the output's reports
// as the program does.
#include "platform/win32/audio/sound_output.h"
#include "sound/routing_keeper.h"
#include "sound/volume_word.h"
#include "win32/fake_core_audio.h"
#include "win32/fake_sessions.h"
#include "win32/fake_winmm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

constexpr DWORD Windows7 = 0x1DB10106; // GetVersion: 6.1, build 7601

inline bool Near(const std::vector<float>& Levels, const std::vector<float>& Expected) {
    if (Levels.size() != Expected.size()) return false;
    for (size_t I = 0; I < Levels.size(); ++I)
        if (std::fabs(Levels[I] - Expected[I]) > 1e-4f) return false;
    return true;
}

struct TEndpointRig {
    TFakeWinmm Winmm;
    TFakeProcesses Processes;
    TComPtr<TFakeEndpointVolume> Volume;
    TComPtr<TFakeSessionManager> Sessions;
    TComPtr<TFakeDevice> Device;
    TComPtr<TFakeEnumerator> Enumerator;
    std::atomic<int> Wakes{0};
    std::vector<std::string> Notices;
    std::unique_ptr<TWin32SoundOutput> Output;
    std::unique_ptr<TRoutingKeeper> Keeper;

    explicit TEndpointRig(std::vector<float> Channels = {0.6f, 0.6f}) {
        FakeAudioService().Reset();
        Enumerator = MakeFake<TFakeEnumerator>();
        Volume = MakeFake<TFakeEndpointVolume>(std::move(Channels));
        Sessions = MakeFake<TFakeSessionManager>(L"speakers");
        Device = MakeFake<TFakeDevice>(Volume.Get(), nullptr, nullptr);
        Device->SetSessions(Sessions.Get());
        Enumerator->SetDefault(Device.Get());
    }
    TWin32SoundOptions Options() {
        TWin32SoundOptions Result;
        Result.SystemVersion = Windows7;
        Result.Winmm = &Winmm;
        Result.CreateEnumerator = [this](IMMDeviceEnumerator** Out) { return Enumerator->NewHandle(Out); };
        Result.Wake = [this] { ++Wakes; };
        Result.LevelChanged = [this] {
            TSideLevels Levels;
            if (Keeper) Keeper->ReadLevels(Levels);
        };
        Result.Notice = [this](const std::string& Text) { Notices.push_back(Text); };
        Result.CheckInterval = std::chrono::milliseconds(20);
        Result.Processes = &Processes;
        return Result;
    }
    ~TEndpointRig() {
        Keeper.reset();
        Output.reset();
        FakeAudioService().WaitForDeliveries();
    }
    // The endpoint's thread has answered every notification handed over so
    // far: the system delivered them, and a request queued after them ran.
    void Settle() {
        FakeAudioService().WaitForDeliveries();
        uint32_t Word = 0;
        Output->WaveOutReadVolume(0, Word);
    }
    // Waits until the channels hold Expected.
    bool Reaches(const std::vector<float>& Expected,
                 std::chrono::milliseconds Limit = std::chrono::milliseconds(2000)) {
        return WaitUntil([&] { return Near(Volume->Levels(), Expected); }, Limit);
    }
    TWin32SoundOutput& Start() {
        Output = std::make_unique<TWin32SoundOutput>(Options());
        Keeper = std::make_unique<TRoutingKeeper>(*Output);
        return *Output;
    }
    // A write of the program's, which sets the routing kept.
    bool Write(uint32_t Word) { return Keeper->WriteLevels(LevelsOfWord(Word)); }
};

inline void ExpectChannels(const TFakeEndpointVolume& Volume, const std::vector<float>& Expected,
                           const char* What = "") {
    const std::vector<float> Levels = Volume.Levels();
    ASSERT_EQ(Levels.size(), Expected.size()) << What;
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_NEAR(Levels[I], Expected[I], 1e-4) << What << ", channel " << I;
}
