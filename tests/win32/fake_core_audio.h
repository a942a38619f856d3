#pragma once
// Fakes of the core audio COM objects: a device enumerator, devices, their
// endpoint volume, audio client and property store. Only the methods the
// sound output uses do anything; the others answer E_NOTIMPL.
//
// They behave as the documented system does where it matters, not as the
// easiest stand-in would:
// - Notifications come on a thread of the "system" (TFakeAudioService's),
//   a little later than the change that caused them, with its context.
// - The channel levels are kept relative to the master, as the system keeps
//   them: a master change moves every channel by the same step of the
//   audio-tapered scale, so a channel at 0 rises with a master raised (there
//   is no muted channel, only one at the lowest level), and the master is
//   the loudest channel.
// - A stopped or restarted audio service makes every object made before it
//   answer an error that is not AUDCLNT_E_DEVICE_INVALIDATED, for good, and
//   forgets their registrations; only objects made afterwards work.
// - A device's speaker layout can change, with the channel count and the
//   format, announced as a property change or not at all.
// A device's audio sessions are in fake_sessions.h.
#include "platform/win32/audio/com_object.h"
#include "platform/win32/audio/com_ptr.h"

#include <windows.h>

#include <audioclient.h>
#include <audiopolicy.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TFakeSessionManager;

// A fake's reference count and QueryInterface are those of the program's own
// COM objects.
template <class TInterface> class TFakeCom : public TComObject<TInterface> {
public:
    // References held by others than the creator.
    ULONG OtherRefs() const { return this->References() - 1; }

protected:
    ~TFakeCom() override = default;
};

// A new fake, owned by the returned pointer.
template <class T, class... TArgs> TComPtr<T> MakeFake(TArgs&&... Args) {
    return TComPtr<T>(new T(std::forward<TArgs>(Args)...));
}

// The audio service behind every object, one for the process.
class TFakeAudioService {
public:
    // Running again, in a new generation (a rig starts with this).
    void Reset();
    // The service stops: every call fails with Error, on old objects for good.
    void Stop(HRESULT Error);
    // It runs again; objects made before the stop still fail.
    void Start();
    // S_OK for an object made in generation Born, else the service's error.
    HRESULT Check(int Born) const;
    int Generation() const { return FGeneration; }

    // Runs Call on the service's notification thread after Delay, after
    // every call handed over before it.
    void DeliverLater(std::function<void()> Call,
                      std::chrono::milliseconds Delay = std::chrono::milliseconds(5));
    // Waits until every delivery handed over so far has run.
    void WaitForDeliveries();

private:
    std::atomic<bool> FRunning{true};
    std::atomic<int> FGeneration{0};
    std::atomic<HRESULT> FError{S_OK};
};

TFakeAudioService& FakeAudioService();

// The state of one endpoint's volume. It is handed out through handles made
// by TFakeDevice::Activate, which fail once the service has gone.
class TFakeEndpointVolume : public TFakeCom<IAudioEndpointVolume> {
public:
    explicit TFakeEndpointVolume(std::vector<float> Channels);

    std::atomic<HRESULT> ChannelCountResult{S_OK};
    std::atomic<HRESULT> ChannelResult{S_OK}; // of Get/SetChannelVolumeLevelScalar
    // Added to every channel level read back: a device that stores levels in
    // its own steps reads back a little off what was written.
    std::atomic<float> ReadError{0};
    std::atomic<HRESULT> MasterResult{S_OK}; // of SetMasterVolumeLevelScalar
    std::atomic<bool> Invalidated{false};    // the device went away: every call fails

    // Copies, taken under the lock.
    std::vector<float> Levels() const;
    float Master() const;
    // The writes, as "channel 1 0.4997" or "master 0.4997", and the channels
    // after each of them.
    std::vector<std::string> Writes() const;
    std::vector<std::vector<float>> History() const;
    std::vector<GUID> WriteContexts() const;
    size_t CallbackCount() const;
    void ClearWrites();

    // Someone else sets the channels (the master follows), announced with a
    // null context from the system's thread.
    void ChangeElsewhere(std::vector<float> NewChannels);
    // The volume keys or the system's flyout move the master.
    void ChangeMasterElsewhere(float Level);
    // The layout changes: Count channels, new ones at the master's level.
    void SetChannelCount(size_t Count);
    // The service went: the registrations are forgotten.
    void ForgetRegistrations();

    HRESULT STDMETHODCALLTYPE RegisterControlChangeNotify(IAudioEndpointVolumeCallback* Notify) override;
    HRESULT STDMETHODCALLTYPE UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* Notify) override;
    HRESULT STDMETHODCALLTYPE GetChannelCount(UINT* Count) override;
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevel(float, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevelScalar(float Level, LPCGUID Context) override;
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevel(float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevelScalar(float* Level) override;
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevel(UINT, float, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevelScalar(UINT Channel, float Level,
                                                          LPCGUID Context) override;
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevel(UINT, float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevelScalar(UINT Channel, float* Level) override;
    HRESULT STDMETHODCALLTYPE SetMute(BOOL, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMute(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolumeStepInfo(UINT*, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepUp(LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepDown(LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolumeRange(float*, float*, float*) override { return E_NOTIMPL; }

private:
    // Under FLock: sets the master the way the system does.
    void MoveMaster(float Level);
    void Record(const std::string& Write, LPCGUID Context);
    // Under FLock: hands the notification to the system's thread.
    void Announce(const GUID& Context);

    mutable std::mutex FLock;
    std::vector<float> FChannels;
    float FMaster = 0;
    std::vector<std::string> FWrites;
    std::vector<std::vector<float>> FHistory;
    std::vector<GUID> FWriteContexts;
    std::vector<IAudioEndpointVolumeCallback*> FCallbacks;
};

// A mix format with the given channel count and mask.
class TFakeAudioClient : public TFakeCom<IAudioClient> {
public:
    TFakeAudioClient(WORD Channels, DWORD Mask) : FChannels(Channels), FMask(Mask) {}
    void SetFormat(WORD Channels, DWORD Mask) {
        FChannels = Channels;
        FMask = Mask;
    }

    HRESULT STDMETHODCALLTYPE Initialize(AUDCLNT_SHAREMODE, DWORD, REFERENCE_TIME, REFERENCE_TIME,
                                         const WAVEFORMATEX*, LPCGUID) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetBufferSize(UINT32*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStreamLatency(REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentPadding(UINT32*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsFormatSupported(AUDCLNT_SHAREMODE, const WAVEFORMATEX*,
                                                WAVEFORMATEX**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMixFormat(WAVEFORMATEX** Format) override;
    HRESULT STDMETHODCALLTYPE GetDevicePeriod(REFERENCE_TIME*, REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Start() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetEventHandle(HANDLE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetService(REFIID, void**) override { return E_NOTIMPL; }

private:
    std::atomic<WORD> FChannels;
    std::atomic<DWORD> FMask;
};

// The device format property, with the given channel count and mask.
class TFakePropertyStore : public TFakeCom<IPropertyStore> {
public:
    TFakePropertyStore(WORD Channels, DWORD Mask) : FChannels(Channels), FMask(Mask) {}
    void SetFormat(WORD Channels, DWORD Mask) {
        FChannels = Channels;
        FMask = Mask;
    }

    HRESULT STDMETHODCALLTYPE GetCount(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY Key, PROPVARIANT* Value) override;
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit() override { return E_NOTIMPL; }

private:
    std::atomic<WORD> FChannels;
    std::atomic<DWORD> FMask;
};

class TFakeDevice : public TFakeCom<IMMDevice> {
public:
    // Client and Store may be null: the device then has no mix format or
    // no format property.
    TFakeDevice(TFakeEndpointVolume* Volume, TFakeAudioClient* Client, TFakePropertyStore* Store);
    ~TFakeDevice() override;

    std::atomic<int> VolumeActivations{0};

    // Its audio sessions (null: it has no session manager). Holds a reference.
    void SetSessions(TFakeSessionManager* Sessions);

    // Activating the endpoint volume or the session manager gives a new
    // handle on its state.
    HRESULT STDMETHODCALLTYPE Activate(REFIID Iid, DWORD Context, PROPVARIANT* Params,
                                       void** Object) override;
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD Access, IPropertyStore** Store) override;
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD*) override { return E_NOTIMPL; }

private:
    TFakeEndpointVolume* FVolume;
    TFakeAudioClient* FClient;
    TFakePropertyStore* FStore;
    std::atomic<TFakeSessionManager*> FSessions{nullptr};
};

// The system's list of devices. The sound output reaches it through handles
// (NewHandle), as CoCreateInstance gives each caller an enumerator of its own.
class TFakeEnumerator : public TFakeCom<IMMDeviceEnumerator> {
public:
    ~TFakeEnumerator() override;

    // A new enumerator for a caller, of the service's generation now.
    HRESULT NewHandle(IMMDeviceEnumerator** Handle);
    // How many enumerators were made.
    std::atomic<int> HandlesMade{0};

    // The default render endpoint (null: there is none). Holds a reference.
    void SetDefault(TFakeDevice* Device);
    // Another active render endpoint, listed with the default. Holds a
    // reference.
    void AddDevice(TFakeDevice* Device);
    // Changes the default and announces it from the system's thread.
    void ChangeDefault(TFakeDevice* Device);
    // Announces a property change of the default device.
    void AnnounceProperty(const PROPERTYKEY& Key);
    size_t ClientCount() const;
    void ForgetRegistrations();

    // The active render endpoints: the default first, then those added.
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow Flow, DWORD States,
                                                 IMMDeviceCollection** Devices) override;
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow Flow, ERole Role,
                                                      IMMDevice** Device) override;
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* Client) override;
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* Client) override;

private:
    // Hands Call to the system's thread for every client registered now.
    void Announce(std::function<void(IMMNotificationClient&)> Call);

    mutable std::mutex FLock;
    TFakeDevice* FDefault = nullptr;
    std::vector<TFakeDevice*> FOthers;
    std::vector<IMMNotificationClient*> FClients;
};

// A new handle on a session manager's state, of the service's generation now
// (fake_sessions.cpp).
HRESULT NewSessionManagerHandle(TFakeSessionManager& Manager, void** Object);
void AddRefSessions(TFakeSessionManager& Manager);
void ReleaseSessions(TFakeSessionManager& Manager);

// Waits up to Limit for Condition, checking every millisecond; true when it
// came.
bool WaitUntil(const std::function<bool()>& Condition,
               std::chrono::milliseconds Limit = std::chrono::milliseconds(2000));
