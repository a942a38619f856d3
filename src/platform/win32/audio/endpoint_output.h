#pragma once
// TEndpointOutput: the volume of the default render endpoint (console role),
// driven as a two-channel wave device is: the packed volume word goes to the
// endpoint's channel volumes, the master level to its master volume.
//
// Since Windows Vista a wave device's own volume is only this program's share
// of the mix; the endpoint volume is what the media player is heard through.
//
// It keeps the routing the program chose itself, so that it holds without
// the GUI thread: after a write that silenced one side, a change made
// elsewhere (the volume keys and the system's flyout move the master, and
// the system then raises a channel at 0 with it), a new default endpoint, a
// new speaker layout or the endpoint made again after a failure are answered
// by putting that side back to silence, the other side at the loudest level
// read. While a side is silenced every write goes to the channels one by one,
// never through the master, which would let the silenced side sound first.
//
// One program's sound routed alone (TSessionRouter) goes with the endpoint:
// onto its sessions as it opens, put back from them as it is let go.
//
// Every method runs on the one thread that owns the endpoint (see
// TEndpointWorker). The system's callbacks only raise flags and call Wake;
// ProcessNotifications then does the work, and every call does it first.
#include "platform/win32/audio/channel_map.h"
#include "platform/win32/audio/com_ptr.h"
#include "platform/win32/audio/endpoint_events.h"
#include "platform/win32/audio/process_tree.h"
#include "platform/win32/audio/session_router.h"
#include "ports/sound_port.h"

#include <windows.h>

#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Makes the device enumerator (the system's: CoCreateInstance).
using TEnumeratorFactory = std::function<HRESULT(IMMDeviceEnumerator** Enumerator)>;

HRESULT CreateSystemEnumerator(IMMDeviceEnumerator** Enumerator);

// What the user is told when a one-sided routing meets an endpoint with a
// single volume channel.
extern const char* const CannotRouteNotice;

class TEndpointOutput {
public:
    // Wake is called on a system thread when ProcessNotifications has work;
    // it must not block and must stay callable after this object is gone.
    // Processes: the system's processes, for routing one program.
    TEndpointOutput(TEnumeratorFactory CreateEnumerator, std::function<void()> Wake,
                    TProcessTable& Processes = SystemProcesses());
    ~TEndpointOutput();
    TEndpointOutput(const TEndpointOutput&) = delete;
    TEndpointOutput& operator=(const TEndpointOutput&) = delete;

    // (Re)opens the default endpoint and puts a kept routing onto it. S_OK;
    // E_NOTFOUND when there is no render endpoint; E_NOTIMPL when it has no
    // channel volumes; otherwise the failing call's result. On failure
    // nothing is open and the next call of a method below tries again.
    HRESULT Open();
    // Opens the endpoint unless it is open.
    HRESULT Ready();
    bool IsOpen() const { return static_cast<bool>(FVolume); }
    const std::vector<TChannelSide>& Sides() const { return FSides; }

    // The packed word onto the channels (a channel that holds its level
    // already is not written), and back from them. A write sets the routing
    // kept from now on (none when both sides or neither are silent). On an
    // endpoint without sides a one-sided word does not silence: its one
    // level is the louder side's, and the user is told once (TakeNotices).
    HRESULT WriteWord(uint32_t Word);
    HRESULT ReadWord(uint32_t& Word);
    // The master volume from a level of 0 to 65535; while a side is kept
    // silent, the other side's channels take the level instead.
    HRESULT SetMaster(uint32_t Level);

    // Does what the system's notifications asked for: re-opens the endpoint
    // after the default changed, reads the channel map again after a format
    // change, puts the routing back after a change made elsewhere, and notes
    // the news.
    void ProcessNotifications();
    // Whether the level may have changed since the last call, by a change
    // made elsewhere, a new default endpoint or one made again; the
    // program's own writes are no news.
    bool TakeLevelNews();
    // What the user should be told, oldest first.
    std::vector<std::string> TakeNotices();

    // One program's sound alone, as TSoundPort's calls of that name say.
    HRESULT RouteProgram(uint32_t Process, TProgramSides Sides, TProgramRouting& Result);
    std::string ProgramRoutingRecord(uint32_t Process);
    // Done: everything the record names is put back (see TSessionRouter::Undo).
    HRESULT UndoProgramRouting(const std::string& Record, bool& Done);

    // A routing is kept (one side silenced, or one program routed): the
    // owner then calls Recheck now and then, so that it holds where no
    // notification tells of a loss (the audio service restarted, which
    // forgets our registrations; the routed program ended).
    bool KeepsRouting() const { return FSilent != TSilentSide::None || FPrograms.Lasts(); }
    // Makes the endpoint again when it failed, and puts the routing back.
    void Recheck();
    TSilentSide SilentSide() const { return FSilent; }

private:
    // Lets go of the endpoint and its volume notifications.
    void Close();
    // Lets go of the endpoint and the enumerator with its notifications: the
    // next call makes both again (a restarted audio service answers only
    // objects made after it came back).
    void DropAll();
    // The channel count and the map of channels to sides, read again.
    HRESULT ReadMap();
    // Puts the kept routing back when the endpoint has lost it.
    HRESULT Reapply();
    // Writes the channels from a packed word: the silent ones first.
    HRESULT WriteChannels(IAudioEndpointVolume& Volume, uint32_t Word);
    void NoteCannotRoute();
    // Runs Call on the open endpoint, making it again once when the call
    // failed as a lost endpoint or service fails, and reading the map again
    // once when a channel was refused.
    template <class TCall> HRESULT OnEndpoint(TCall Call);
    uint32_t ReadChannelMask(IMMDevice& Device, uint32_t Channels);

    TEnumeratorFactory FCreateEnumerator;
    std::shared_ptr<TEndpointEvents> FEvents;
    TSessionRouter FPrograms;
    TComPtr<TVolumeCallback> FVolumeCallback;
    TComPtr<TDeviceCallback> FDeviceCallback;
    TComPtr<IMMDeviceEnumerator> FEnumerator;
    bool FDeviceCallbackRegistered = false;
    TComPtr<IMMDevice> FDevice;
    TComPtr<IAudioEndpointVolume> FVolume;
    bool FVolumeCallbackRegistered = false;
    std::vector<TChannelSide> FSides;
    bool FEverOpened = false;
    bool FLevelNews = false;
    TSilentSide FSilent = TSilentSide::None;
    bool FCannotRouteTold = false; // since the last endpoint with sides
    std::vector<std::string> FNotices;
};

// The multimedia result code that stands for an endpoint call's result.
uint32_t MmResultFromHresult(HRESULT Result);

// A refusal of what was asked, not a sign that the objects are lost: no
// channel by that number, no endpoint at all, a call not implemented.
bool IsRefusal(HRESULT Result);
