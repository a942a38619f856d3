#pragma once
// TEndpointOutput: the volume of the default render endpoint (console role),
// driven as a two-channel wave device is: the packed volume word goes to the
// endpoint's channel volumes, the master level to its master volume.
//
// Since Windows Vista a wave device's own volume is only this program's share
// of the mix; the endpoint volume is what the media player is heard through.
//
// A volume change made elsewhere (volume keys, the system's volume flyout)
// and a new default endpoint, which is opened in place of the old one, are
// news for the program (TakeLevelNews), which keeps its routing itself.
//
// All methods run on the GUI thread. The system's callbacks only raise flags
// and call Wake (see TEndpointEvents); ProcessNotifications then does the
// work, and every other method does it first as well.
#include "platform/win32/audio/channel_map.h"
#include "platform/win32/audio/com_ptr.h"
#include "platform/win32/audio/endpoint_events.h"

#include <windows.h>

#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Makes the device enumerator (the system's: CoCreateInstance).
using TEnumeratorFactory = std::function<HRESULT(IMMDeviceEnumerator** Enumerator)>;

HRESULT CreateSystemEnumerator(IMMDeviceEnumerator** Enumerator);

class TEndpointOutput {
public:
    // Wake is called on a system thread when ProcessNotifications has work;
    // it must not block (post a message to the GUI thread).
    TEndpointOutput(TEnumeratorFactory CreateEnumerator, std::function<void()> Wake);
    ~TEndpointOutput();
    TEndpointOutput(const TEndpointOutput&) = delete;
    TEndpointOutput& operator=(const TEndpointOutput&) = delete;

    // (Re)opens the default endpoint. S_OK; E_NOTFOUND when there is no
    // render endpoint; E_NOTIMPL when it has no channel volumes; otherwise the
    // failing call's result. On failure nothing is open and the next call of a
    // method below tries again.
    HRESULT Open();
    // Opens the endpoint unless it is open.
    HRESULT Ready();
    bool IsOpen() const { return static_cast<bool>(FVolume); }
    uint32_t ChannelCount() const { return static_cast<uint32_t>(FSides.size()); }
    const std::vector<TChannelSide>& Sides() const { return FSides; }

    // The packed word onto the channels (a channel that holds its level
    // already is not written), and back from them.
    HRESULT WriteWord(uint32_t Word);
    HRESULT ReadWord(uint32_t& Word);
    // The master volume from a level of 0 to 65535.
    HRESULT SetMaster(uint32_t Level);

    // Does what the system's notifications asked for: re-opens the endpoint
    // after the default changed, and notes the news.
    void ProcessNotifications();
    // Whether the level may have changed since the last call, by a change
    // made elsewhere or a new default endpoint, as found by
    // ProcessNotifications; the program's own writes are no news.
    bool TakeLevelNews();

private:
    void Close();
    // Runs Call on the open endpoint; re-opens once when the endpoint went away.
    template <class TCall> HRESULT OnEndpoint(TCall Call);
    uint32_t ReadChannelMask(IMMDevice& Device, uint32_t Channels);

    TEnumeratorFactory FCreateEnumerator;
    std::shared_ptr<TEndpointEvents> FEvents;
    TComPtr<TVolumeCallback> FVolumeCallback;
    TComPtr<TDeviceCallback> FDeviceCallback;
    TComPtr<IMMDeviceEnumerator> FEnumerator;
    bool FDeviceCallbackRegistered = false;
    TComPtr<IAudioEndpointVolume> FVolume;
    bool FVolumeCallbackRegistered = false;
    std::vector<TChannelSide> FSides;
    bool FLevelNews = false;
};

// The multimedia result code that stands for an endpoint call's result.
uint32_t MmResultFromHresult(HRESULT Result);
