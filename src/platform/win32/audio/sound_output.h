#pragma once
// TWin32SoundOutput: the sound port on Windows. The Win32 platform forwards
// the port's calls here. The two sides' levels are the packed volume word of
// "wave output device 0", the master level the speakers volume of "mixer 0",
// clips are WAVE resources of the module; a failed master write answers with
// the multimedia result code.
//
// Three ways to reach the volume:
// - Legacy (before Windows Vista): the wave volume of the device identifier
//   and the mixer by identifier, straight through winmm.
// - Endpoint (Vista and later): there a device's wave volume is only this
//   program's share of the mix, so "wave output device 0" is the default
//   render endpoint (TEndpointOutput) and "the speakers volume control of
//   mixer 0" its master volume. The endpoint lives on a thread of its own
//   (TEndpointWorker), which keeps the routing while the GUI thread is busy.
// - Fallback, where neither works (Wine has no channel volumes on the
//   endpoint and no wave volume by device identifier): the volume of a wave
//   handle opened for the purpose and kept open, and the mixer by identifier.
//   The commands then work without an error, on this program's own output.
// The endpoint way gives way to the fallback when the endpoint has no channel
// volumes or a call is not implemented; the legacy way does when the device
// identifier's volume is refused as not supported.
//
// One program's sound routed alone is the endpoint way's only: the channel
// volumes of that program's audio sessions (TSessionRouter), on the
// endpoint's thread.
#include "ports/sound_port.h"
#include "platform/win32/audio/endpoint_output.h"
#include "platform/win32/audio/endpoint_worker.h"
#include "platform/win32/audio/notify_window.h"
#include "platform/win32/audio/winmm_api.h"

#include <windows.h>

#include <mmsystem.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TSoundBackend { Automatic, Legacy, Endpoint, Fallback };

struct TWin32SoundOptions {
    // Where to start; Automatic: Legacy before Windows Vista, else Endpoint.
    TSoundBackend Backend = TSoundBackend::Automatic;
    // The GetVersion word that Automatic goes by; 0: ask the system.
    DWORD SystemVersion = 0;
    // The multimedia calls; null: the system's.
    TWinmmApi* Winmm = nullptr;
    // Makes the device enumerator; empty: the system's.
    TEnumeratorFactory CreateEnumerator;
    // Called on the endpoint's thread when ProcessNotifications has work;
    // must not block. Empty: a message to a hidden window of the calling
    // thread, whose message loop then runs ProcessNotifications.
    std::function<void()> Wake;
    // The module whose sound resources are played; null: the executable.
    HMODULE Module = nullptr;
    // Called from ProcessNotifications, never from inside another call, when
    // the level may no longer be what the program wrote: it was changed
    // elsewhere (the volume keys, the system's flyout) or a new default
    // endpoint was taken. The program's own writes are no news.
    std::function<void()> LevelChanged;
    // Called from ProcessNotifications with a text the user should read (the
    // endpoint cannot be routed).
    std::function<void(const std::string& Text)> Notice;
    // How often a routing kept is checked on the endpoint (made again when
    // it failed) without a notification.
    std::chrono::milliseconds CheckInterval{1000};
    // The processes, for routing one program; null: the system's.
    TProcessTable* Processes = nullptr;
};

class TWin32SoundOutput : public TSoundPort {
public:
    // Construct on the GUI thread; every method is called on it. The thread
    // joins COM's apartment-threaded model for the object's life (a thread
    // already in COM stays as it is); the endpoint's own thread is in the
    // multithreaded one.
    explicit TWin32SoundOutput(TWin32SoundOptions Options = {});
    ~TWin32SoundOutput() override;
    TWin32SoundOutput(const TWin32SoundOutput&) = delete;
    TWin32SoundOutput& operator=(const TWin32SoundOutput&) = delete;

    // The way in use now (never Automatic).
    TSoundBackend Backend() const { return FBackend; }

    // ---- TSoundPort -------------------------------------------------------
    // An output: at least one wave output device.
    bool HasSoundOutput() override;
    bool ReadLevels(TSideLevels& Levels) override;
    bool WriteLevels(const TSideLevels& Levels) override;
    // The endpoint's layout decides; a wave device has two sides.
    bool HasSides() override;
    uint32_t WriteMasterLevel(uint16_t Level) override;
    bool PlayClip(const std::string& Name, bool Wait) override;
    // Where the endpoint is in use (not before Vista, nor on the fallback).
    bool CanRouteProgram() override;
    TProgramRouting RouteProgram(uint32_t ProcessId, TProgramSides Sides) override;
    std::string ProgramRoutingRecord(uint32_t ProcessId) override;
    // False also while part of the record is to be put back only when its
    // program plays again (the system keeps its levels for its next session).
    bool UndoProgramRouting(const std::string& Record) override;

    // ---- In winmm's terms ----------------------------------------------------
    uint32_t WaveOutDeviceCount();
    // The packed word of a wave output device (only 0 where it is the
    // endpoint or the fallback handle); multimedia result codes.
    uint32_t WaveOutReadVolume(uint32_t Device, uint32_t& Volume);
    uint32_t WaveOutWriteVolume(uint32_t Device, uint32_t Volume);
    // PlaySoundW of the module's resource (SND_* flags), case-insensitive by
    // name; never the system's default sound when the resource is missing.
    bool PlayResourceSound(const std::string& Name, uint32_t Flags);

    // Reports what the endpoint's thread found (Wake): a change of the level
    // (LevelChanged) and notices (Notice). Harmless when nothing waits.
    void ProcessNotifications();

private:
    void UseFallback();
    uint32_t OpenHandle();
    uint32_t FallbackRead(uint32_t Device, uint32_t& Volume);
    uint32_t FallbackWrite(uint32_t Device, uint32_t Volume);
    // Readies the endpoint; false (with Code) when the call cannot go on
    // there. Gives way to the fallback when the endpoint cannot do it.
    bool EndpointReady(uint32_t& Code);
    // Runs Call on the endpoint's thread.
    HRESULT OnEndpoint(TEndpointWorker::TCall Call, uint32_t& Value);

    // Sets the speakers volume of winmm's mixer 0: its volume control looked
    // up by component and control type, then given the level.
    uint32_t WinmmSetMaster(uint16_t Level);

    TWinmmApi* FWinmm;
    HMODULE FModule;
    std::function<void()> FLevelChanged;
    std::function<void(const std::string&)> FNotice;
    TSoundBackend FBackend;
    bool FComInitialized = false;
    HWAVEOUT FHandle = nullptr;
    std::unique_ptr<TNotifyWindow> FNotifyWindow;
    std::unique_ptr<TEndpointWorker> FEndpoint;
};
