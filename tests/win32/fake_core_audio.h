#pragma once
// Fakes of the core audio COM objects: a device enumerator, devices, their
// endpoint volume, audio client and property store. Only the methods the
// sound output uses do anything; the others answer E_NOTIMPL.
//
// The endpoint volume behaves as the system's does where it matters: the
// master is the loudest channel, a master change keeps the balance, and
// every change is announced to the registered callbacks with its context.
// Unlike the system it announces changes synchronously, on the caller's
// thread, which is the harder case for a client that must ignore its own.
#include "platform/win32/audio/com_ptr.h"

#include <windows.h>

#include <audioclient.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

template <class TInterface> class TFakeCom : public TInterface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override {
        if (!Object) return E_POINTER;
        if (IsEqualIID(Iid, __uuidof(IUnknown)) || IsEqualIID(Iid, __uuidof(TInterface))) {
            *Object = static_cast<TInterface*>(this);
            this->AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG Left = --FRefs;
        if (Left == 0) delete this;
        return Left;
    }
    // References held by others than the creator.
    ULONG OtherRefs() const { return FRefs - 1; }

protected:
    virtual ~TFakeCom() = default;

private:
    std::atomic<ULONG> FRefs{1};
};

// A new fake, owned by the returned pointer.
template <class T, class... TArgs> TComPtr<T> MakeFake(TArgs&&... Args) {
    return TComPtr<T>(new T(std::forward<TArgs>(Args)...));
}

class TFakeEndpointVolume : public TFakeCom<IAudioEndpointVolume> {
public:
    explicit TFakeEndpointVolume(std::vector<float> Channels);

    std::vector<float> Channels;
    float Master = 0;
    HRESULT ChannelCountResult = S_OK;
    HRESULT ChannelResult = S_OK; // of Get/SetChannelVolumeLevelScalar
    // Added to every channel level read back: a device that stores levels in
    // its own steps reads back a little off what was written.
    float ReadError = 0;
    HRESULT MasterResult = S_OK;  // of SetMasterVolumeLevelScalar
    bool Invalidated = false;     // the device went away: every call fails
    bool KeepsBalance = true;     // else a master write sets every channel to it
    // The writes, as "channel 1 0.4997" or "master 0.4997".
    std::vector<std::string> Writes;
    std::vector<GUID> WriteContexts;
    std::vector<IAudioEndpointVolumeCallback*> Callbacks;

    // Someone else sets the channels (the master follows), announced with a
    // null context from another thread, as the system does.
    void ChangeElsewhere(std::vector<float> NewChannels);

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
    void Announce(const GUID& Context);
};

// A mix format with the given channel count and mask.
class TFakeAudioClient : public TFakeCom<IAudioClient> {
public:
    TFakeAudioClient(WORD Channels, DWORD Mask) : FChannels(Channels), FMask(Mask) {}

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
    WORD FChannels;
    DWORD FMask;
};

// The device format property, with the given channel count and mask.
class TFakePropertyStore : public TFakeCom<IPropertyStore> {
public:
    TFakePropertyStore(WORD Channels, DWORD Mask) : FChannels(Channels), FMask(Mask) {}

    HRESULT STDMETHODCALLTYPE GetCount(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY Key, PROPVARIANT* Value) override;
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit() override { return E_NOTIMPL; }

private:
    WORD FChannels;
    DWORD FMask;
};

class TFakeDevice : public TFakeCom<IMMDevice> {
public:
    // Client and Store may be null: the device then has no mix format or
    // no format property.
    TFakeDevice(TFakeEndpointVolume* Volume, TFakeAudioClient* Client, TFakePropertyStore* Store);
    ~TFakeDevice() override;

    int VolumeActivations = 0;

    HRESULT STDMETHODCALLTYPE Activate(REFIID Iid, DWORD Context, PROPVARIANT* Params,
                                       void** Object) override;
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD Access, IPropertyStore** Store) override;
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD*) override { return E_NOTIMPL; }

private:
    TFakeEndpointVolume* FVolume;
    TFakeAudioClient* FClient;
    TFakePropertyStore* FStore;
};

class TFakeEnumerator : public TFakeCom<IMMDeviceEnumerator> {
public:
    ~TFakeEnumerator() override;

    // The default render endpoint (null: there is none). Holds a reference.
    void SetDefault(TFakeDevice* Device);
    // Changes the default and announces it from another thread.
    void ChangeDefault(TFakeDevice* Device);

    std::vector<IMMNotificationClient*> Clients;

    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow Flow, ERole Role,
                                                      IMMDevice** Device) override;
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* Client) override;
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* Client) override;

private:
    TFakeDevice* FDefault = nullptr;
};
