/*
 * Plays the Windows core audio objects in memory, so that a sound output can be tested without a
 * real device. The enumerator hands out the default device, and the device hands out its endpoint
 * volume, audio client and property store. A volume write that succeeds is logged, changes the
 * levels and is announced to the registered callbacks before the call returns. Changes made
 * elsewhere run on a second thread that is joined at once, so a test sees their effects in order
 * without locks. References are counted as in COM: a pointer that is stored or handed out holds
 * one.
 */
#include "win32/fake_core_audio.h"

#include <mmreg.h>
#include <propidl.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

namespace {

// Tests compare this text exactly, as in "channel 0 0.0000", so the four decimals are part of the
// contract.
std::string Describe(const char* What, float Level) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof(Buffer), "%s %.4f", What, static_cast<double>(Level));
    return Buffer;
}

// Allocated with CoTaskMemAlloc because the receiver owns the block and frees it by COM's rules,
// with CoTaskMemFree or, inside a blob, PropVariantClear.
WAVEFORMATEXTENSIBLE* NewFormat(WORD Channels, DWORD Mask) {
    auto* Format = static_cast<WAVEFORMATEXTENSIBLE*>(CoTaskMemAlloc(sizeof(WAVEFORMATEXTENSIBLE)));
    *Format = WAVEFORMATEXTENSIBLE{};
    Format->Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    Format->Format.nChannels = Channels;
    Format->Format.nSamplesPerSec = 48000;
    Format->Format.wBitsPerSample = 32;
    // Four bytes for each 32-bit sample: six channels make a block of 24 bytes, and 48000 * 24 =
    // 1152000 bytes a second.
    Format->Format.nBlockAlign = static_cast<WORD>(Channels * 4);
    Format->Format.nAvgBytesPerSec = 48000u * Format->Format.nBlockAlign;
    // Counts only the bytes that follow the basic WAVEFORMATEX, not the whole structure.
    Format->Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    Format->Samples.wValidBitsPerSample = 32;
    Format->dwChannelMask = Mask;
    return Format;
}

} // namespace

// ---- Endpoint volume ------------------------------------------------------------

TFakeEndpointVolume::TFakeEndpointVolume(std::vector<float> Start) : Channels(std::move(Start)) {
    // With no channels max_element returns end(), which must not be dereferenced, so the master is
    // then 0.
    Master = Channels.empty() ? 0.0f : *std::max_element(Channels.begin(), Channels.end());
}

// The structure has room for one channel level, so only the first is filled in although nChannels
// gives the full count. The loop walks the live list: a callback must not register or unregister
// from within OnNotify.
void TFakeEndpointVolume::Announce(const GUID& Context) {
    AUDIO_VOLUME_NOTIFICATION_DATA Data{};
    Data.guidEventContext = Context;
    Data.fMasterVolume = Master;
    Data.nChannels = static_cast<UINT>(Channels.size());
    Data.afChannelVolumes[0] = Channels.empty() ? 0.0f : Channels[0];
    for (IAudioEndpointVolumeCallback* Callback : Callbacks)
        Callback->OnNotify(&Data);
}

void TFakeEndpointVolume::ChangeElsewhere(std::vector<float> NewChannels) {
    // The lambda uses this function's locals by reference, which holds only because the thread is
    // joined before returning. The new list must not be empty, since the master is taken from its
    // loudest channel.
    std::thread System([&] {
        Channels = std::move(NewChannels);
        Master = *std::max_element(Channels.begin(), Channels.end());
        Announce(GUID_NULL);
    });
    System.join();
}

HRESULT STDMETHODCALLTYPE
TFakeEndpointVolume::RegisterControlChangeNotify(IAudioEndpointVolumeCallback* Notify) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (!Notify) return E_POINTER;
    // The list keeps one reference per registration. A callback registered twice is told twice and
    // has to be unregistered twice.
    Notify->AddRef();
    Callbacks.push_back(Notify);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
TFakeEndpointVolume::UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* Notify) {
    // Invalidated is not checked here, so a client can still take its callback back from an
    // endpoint that went away.
    auto Found = std::find(Callbacks.begin(), Callbacks.end(), Notify);
    if (Found == Callbacks.end()) return E_INVALIDARG;
    Callbacks.erase(Found);
    Notify->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::GetChannelCount(UINT* Count) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(ChannelCountResult)) return ChannelCountResult;
    *Count = static_cast<UINT>(Channels.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::SetMasterVolumeLevelScalar(float Level, LPCGUID Context) {
    // The checks come before any change: a refused write is neither logged nor announced, and the
    // levels stay as they were.
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(MasterResult)) return MasterResult;
    if (Level < 0.0f || Level > 1.0f) return E_INVALIDARG;
    Writes.push_back(Describe("master", Level));
    WriteContexts.push_back(Context ? *Context : GUID_NULL);
    // The balance holds: every channel keeps its share of the loudest.
    // (Some drivers lose it; KeepsBalance = false plays one.)
    const float Loudest = *std::max_element(Channels.begin(), Channels.end());
    // Channels at 0.8 and 0.4 with a new level of 0.4 become 0.4 and 0.2, and a silent channel
    // stays silent beside a sounding one. When all are silent there is no share to keep and no
    // divisor, so each takes the level itself.
    for (float& Channel : Channels)
        Channel = KeepsBalance && Loudest > 0 ? Channel * Level / Loudest : Level;
    Master = Level;
    Announce(Context ? *Context : GUID_NULL);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::GetMasterVolumeLevelScalar(float* Level) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    *Level = Master;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::SetChannelVolumeLevelScalar(UINT Channel, float Level,
                                                                           LPCGUID Context) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(ChannelResult)) return ChannelResult;
    if (Channel >= Channels.size() || Level < 0.0f || Level > 1.0f) return E_INVALIDARG;
    Writes.push_back(Describe(("channel " + std::to_string(Channel)).c_str(), Level));
    WriteContexts.push_back(Context ? *Context : GUID_NULL);
    Channels[Channel] = Level;
    // The master follows the loudest channel: silencing one of two channels at 0.5 leaves it at
    // 0.5, silencing both brings it to 0.
    Master = *std::max_element(Channels.begin(), Channels.end());
    Announce(Context ? *Context : GUID_NULL);
    return S_OK;
}

// ReadError alters only the answer, not the stored level, so repeated reads do not drift. The
// lower bound keeps a silent channel at 0 when the error is negative.
HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::GetChannelVolumeLevelScalar(UINT Channel, float* Level) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(ChannelResult)) return ChannelResult;
    if (Channel >= Channels.size()) return E_INVALIDARG;
    *Level = std::max(0.0f, Channels[Channel] + ReadError);
    return S_OK;
}

// ---- Audio client and property store ----------------------------------------------

HRESULT STDMETHODCALLTYPE TFakeAudioClient::GetMixFormat(WAVEFORMATEX** Format) {
    *Format = &NewFormat(FChannels, FMask)->Format;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakePropertyStore::GetValue(REFPROPERTYKEY Key, PROPVARIANT* Value) {
    PropVariantInit(Value);
    if (!IsEqualPropertyKey(Key, PKEY_AudioEngine_DeviceFormat)) return S_OK; // VT_EMPTY: not set
    // The blob passes to the caller, whose PropVariantClear frees it.
    Value->vt = VT_BLOB;
    Value->blob.cbSize = sizeof(WAVEFORMATEXTENSIBLE);
    Value->blob.pBlobData = reinterpret_cast<BYTE*>(NewFormat(FChannels, FMask));
    return S_OK;
}

// ---- Device and enumerator ------------------------------------------------------------

TFakeDevice::TFakeDevice(TFakeEndpointVolume* Volume, TFakeAudioClient* Client, TFakePropertyStore* Store)
    : FVolume(Volume), FClient(Client), FStore(Store) {
    // The device shares its parts and gives the references back in its destructor. A test holding
    // the volume as well therefore sees OtherRefs() of 1 while nobody but the device has it.
    FVolume->AddRef();
    if (FClient) FClient->AddRef();
    if (FStore) FStore->AddRef();
}

TFakeDevice::~TFakeDevice() {
    FVolume->Release();
    if (FClient) FClient->Release();
    if (FStore) FStore->Release();
}

HRESULT STDMETHODCALLTYPE TFakeDevice::Activate(REFIID Iid, DWORD, PROPVARIANT*, void** Object) {
    *Object = nullptr;
    if (IsEqualIID(Iid, __uuidof(IAudioEndpointVolume))) {
        // Counts openings of the volume alone, so a test can tell when a client really opened this
        // device.
        ++VolumeActivations;
        return FVolume->QueryInterface(Iid, Object);
    }
    if (IsEqualIID(Iid, __uuidof(IAudioClient)))
        return FClient ? FClient->QueryInterface(Iid, Object) : E_NOINTERFACE;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TFakeDevice::OpenPropertyStore(DWORD, IPropertyStore** Store) {
    *Store = nullptr;
    if (!FStore) return E_NOTIMPL;
    FStore->AddRef();
    *Store = FStore;
    return S_OK;
}

TFakeEnumerator::~TFakeEnumerator() {
    // Gives back the reference to the last default.
    SetDefault(nullptr);
}

void TFakeEnumerator::SetDefault(TFakeDevice* Device) {
    // The new device is referenced before the old one is released; otherwise setting the same
    // device again could destroy it when this was its last reference.
    if (Device) Device->AddRef();
    if (FDefault) FDefault->Release();
    FDefault = Device;
}

void TFakeEnumerator::ChangeDefault(TFakeDevice* Device) {
    // The default is replaced before anyone is told, so a client that asks after the news gets the
    // new device.
    SetDefault(Device);
    std::thread System([this] {
        for (IMMNotificationClient* Client : Clients) {
            // The other roles and capture devices are no concern of the program.
            Client->OnDefaultDeviceChanged(eCapture, eConsole, L"{capture}");
            Client->OnDefaultDeviceChanged(eRender, eCommunications, L"{new}");
            // This is the one announcement of the four that matches what GetDefaultAudioEndpoint
            // answers for.
            Client->OnDefaultDeviceChanged(eRender, eConsole, L"{new}");
            Client->OnDefaultDeviceChanged(eRender, eMultimedia, L"{new}");
        }
    });
    System.join();
}

HRESULT STDMETHODCALLTYPE TFakeEnumerator::GetDefaultAudioEndpoint(EDataFlow Flow, ERole Role,
                                                                   IMMDevice** Device) {
    *Device = nullptr;
    if (Flow != eRender || Role != eConsole) return E_INVALIDARG;
    if (!FDefault) return E_NOTFOUND;
    // The caller receives a reference of its own, so the device outlives a later change of the
    // default.
    FDefault->AddRef();
    *Device = FDefault;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
TFakeEnumerator::RegisterEndpointNotificationCallback(IMMNotificationClient* Client) {
    if (!Client) return E_POINTER;
    Client->AddRef();
    Clients.push_back(Client);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
TFakeEnumerator::UnregisterEndpointNotificationCallback(IMMNotificationClient* Client) {
    auto Found = std::find(Clients.begin(), Clients.end(), Client);
    if (Found == Clients.end()) return E_INVALIDARG;
    Clients.erase(Found);
    // Released after leaving the list, because this may be the client's last reference.
    Client->Release();
    return S_OK;
}
