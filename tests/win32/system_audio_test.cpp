// The sound output on the real system, as far as a test may touch it, and the
// way the system's notifications reach the GUI thread.
#include "platform/win32/audio/notify_window.h"
#include "platform/win32/audio/sound_output.h"
#include "sound/routing_keeper.h"
#include "win32/fake_core_audio.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The result codes as the sound output answers them.
constexpr uint32_t mmNoError = MMSYSERR_NOERROR;

// Wine's ntdll exports this function and the one in Windows does not. The module handle is
// borrowed, so it is not released.
bool RunningUnderWine() {
    const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
    return Ntdll && GetProcAddress(Ntdll, "wine_get_version");
}

// Handles what is queued for the calling thread and returns once the queue is empty, where
// GetMessageW would block. It has to run on the thread that created the window.
void RunPendingMessages() {
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}

} // namespace

TEST(SystemAudio, UnderWineTheFallbackRunsEveryCommandWithoutError) {
    // Comes before the output is constructed, so that on real Windows no volume is touched.
    if (!RunningUnderWine()) GTEST_SKIP() << "changes this machine's volume: runs under Wine only";
    TWin32SoundOutput Output;
    ASSERT_GT(Output.WaveOutDeviceCount(), 0u) << "no audio device: run the tests under scripts/with-desktop";
    // Wine has the endpoint but none of its channel volumes.
    EXPECT_EQ(Output.Backend(), TSoundBackend::Fallback);

    // The low word is the left channel and the high word the right: 0x7FEE0000 is left silent,
    // right at 32750.
    for (uint32_t Word : {0x7FEE0000u, 0x00007FEEu, 0xFFDCFFDCu, 0u}) {
        EXPECT_EQ(Output.WaveOutWriteVolume(0, Word), mmNoError);
        // Starting from the complement means a read that succeeds without storing anything cannot
        // match, even for the word 0.
        uint32_t Read = ~Word;
        EXPECT_EQ(Output.WaveOutReadVolume(0, Read), mmNoError);
        EXPECT_EQ(Read, Word);
    }

    EXPECT_EQ(Output.WriteMasterLevel(32750), mmNoError);
}

TEST(NotifyWindow, PostFromAnotherThreadRunsOnTheWindowsThread) {
    int Runs = 0;
    DWORD RanOn = 0;
    TNotifyWindow Window([&] {
        ++Runs;
        RanOn = GetCurrentThreadId();
    });
    ASSERT_TRUE(Window.IsValid());
    std::thread Other([&] { EXPECT_TRUE(Window.Post()); });
    // Joining first makes sure the post has happened before Runs is checked.
    Other.join();
    EXPECT_EQ(Runs, 0) << "nothing runs on the posting thread";
    RunPendingMessages();
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(RanOn, GetCurrentThreadId());
}

TEST(NotifyWindow, APostByHandleAfterTheWindowIsGoneOnlyFails) {
    HWND Handle = nullptr;
    {
        TNotifyWindow Window([] { FAIL() << "nothing may run for a window that is gone"; });
        ASSERT_TRUE(Window.IsValid());
        Handle = Window.Handle();
    }
    std::thread Other([&] { EXPECT_FALSE(TNotifyWindow::PostTo(Handle)); });
    Other.join();
    RunPendingMessages();
}

TEST(NotifyWindow, SoundOutputReportsALevelChangedElsewhereFromItsMessageLoop) {
    FakeAudioService().Reset();
    auto Volume = MakeFake<TFakeEndpointVolume>(std::vector<float>{0.5f, 0.5f});
    auto Device = MakeFake<TFakeDevice>(Volume.Get(), nullptr, nullptr);
    auto Enumerator = MakeFake<TFakeEnumerator>();
    Enumerator->SetDefault(Device.Get());
    TWin32SoundOptions Options;
    Options.Backend = TSoundBackend::Endpoint;
    Options.CreateEnumerator = [&](IMMDeviceEnumerator** Out) { return Enumerator->NewHandle(Out); };
    DWORD ReportedOn = 0;
    Options.LevelChanged = [&] { ReportedOn = GetCurrentThreadId(); };
    {
        TWin32SoundOutput Output(Options); // no Wake given: its own window
        TRoutingKeeper Keeper(Output);
        ASSERT_TRUE(Keeper.WriteLevels(TSideLevels{0, 32750}));

        Volume->ChangeMasterElsewhere(0.7f);
        // The endpoint's thread has put the routing back; the report waits
        // for this thread's message loop.
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<float> Levels = Volume->Levels();
            return Levels[0] == 0.0f && Levels[1] > 0.69f;
        }));
        EXPECT_EQ(ReportedOn, 0u);
        ASSERT_TRUE(WaitUntil([&] {
            RunPendingMessages();
            return ReportedOn != 0;
        }));
        EXPECT_EQ(ReportedOn, GetCurrentThreadId());
    }
    FakeAudioService().WaitForDeliveries();
}
