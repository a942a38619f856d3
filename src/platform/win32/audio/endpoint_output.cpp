// The property keys of the endpoint are defined (not only declared) here.
#include <initguid.h>

#include "platform/win32/audio/endpoint_output.h"

#include <audioclient.h>
#include <mmreg.h>
#include <mmsystem.h>
#include <propidl.h>

#include <cmath>
#include <utility>

namespace {

// A level difference smaller than this is no difference: the endpoint stores
// its scalars in its own units and gives them back slightly off.
constexpr float ScalarTolerance = 1e-4f;

// The channel mask of a format, 0 when it has none or is for another count.
uint32_t MaskOfFormat(const WAVEFORMATEX& Format, size_t Size, uint32_t Channels) {
    if (Format.nChannels != Channels) return 0;
    if (Format.wFormatTag != WAVE_FORMAT_EXTENSIBLE) return 0;
    if (Format.cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)) return 0;
    if (Size < sizeof(WAVEFORMATEXTENSIBLE)) return 0;
    return reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(Format).dwChannelMask;
}

} // namespace

HRESULT CreateSystemEnumerator(IMMDeviceEnumerator** Enumerator) {
    return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                            __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(Enumerator));
}

uint32_t MmResultFromHresult(HRESULT Result) {
    if (SUCCEEDED(Result)) return MMSYSERR_NOERROR;
    switch (Result) {
    case E_NOTFOUND:
    case AUDCLNT_E_DEVICE_INVALIDATED:
        return MMSYSERR_BADDEVICEID;
    case E_INVALIDARG:
        return MMSYSERR_INVALPARAM;
    case E_OUTOFMEMORY:
        return MMSYSERR_NOMEM;
    case E_NOTIMPL:
        return MMSYSERR_NOTSUPPORTED;
    default:
        return MMSYSERR_ERROR;
    }
}

TEndpointOutput::TEndpointOutput(TEnumeratorFactory CreateEnumerator, std::function<void()> Wake)
    : FCreateEnumerator(std::move(CreateEnumerator)), FEvents(std::make_shared<TEndpointEvents>()) {
    // A context of our own marks our writes in the notifications; should no
    // GUID be had, the fixed one still tells us from a null context.
    if (FAILED(CoCreateGuid(&FEvents->OwnContext)))
        FEvents->OwnContext =
            GUID{0x7e6b5c1a, 0x41d2, 0x4c0e, {0x9a, 0x53, 0x2f, 0x61, 0x0b, 0x8c, 0x7d, 0x19}};
    FEvents->Wake = std::move(Wake);
    FVolumeCallback = TComPtr<TVolumeCallback>(new TVolumeCallback(FEvents));
    FDeviceCallback = TComPtr<TDeviceCallback>(new TDeviceCallback(FEvents));
}

TEndpointOutput::~TEndpointOutput() {
    Close();
    if (FEnumerator && FDeviceCallbackRegistered)
        FEnumerator->UnregisterEndpointNotificationCallback(FDeviceCallback.Get());
}

void TEndpointOutput::Close() {
    if (FVolume && FVolumeCallbackRegistered) FVolume->UnregisterControlChangeNotify(FVolumeCallback.Get());
    FVolumeCallbackRegistered = false;
    FVolume.Reset();
    FSides.clear();
}

HRESULT TEndpointOutput::Open() {
    Close();
    HRESULT Result = S_OK;
    if (!FEnumerator) {
        Result = FCreateEnumerator(FEnumerator.Put());
        if (FAILED(Result) || !FEnumerator) {
            FEnumerator.Reset();
            return FAILED(Result) ? Result : E_POINTER;
        }
        // Without device notifications the program simply keeps to the
        // endpoint it has until that one goes away.
        FDeviceCallbackRegistered =
            SUCCEEDED(FEnumerator->RegisterEndpointNotificationCallback(FDeviceCallback.Get()));
    }
    TComPtr<IMMDevice> Device;
    Result = FEnumerator->GetDefaultAudioEndpoint(eRender, eConsole, Device.Put());
    if (FAILED(Result)) return Result;
    if (!Device) return E_NOTFOUND;
    TComPtr<IAudioEndpointVolume> Volume;
    Result =
        Device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_INPROC_SERVER, nullptr, Volume.PutVoid());
    if (FAILED(Result)) return Result;
    if (!Volume) return E_POINTER;
    UINT Channels = 0;
    Result = Volume->GetChannelCount(&Channels);
    if (FAILED(Result)) return Result;
    if (Channels == 0) return E_NOTIMPL;
    float Probe = 0;
    Result = Volume->GetChannelVolumeLevelScalar(0, &Probe);
    if (FAILED(Result)) return Result;

    FSides = ChannelSides(ReadChannelMask(*Device.Get(), Channels), Channels);
    FVolume = std::move(Volume);
    // Without volume notifications routing holds until someone else changes
    // the volume; the commands themselves still work.
    FVolumeCallbackRegistered = SUCCEEDED(FVolume->RegisterControlChangeNotify(FVolumeCallback.Get()));
    return S_OK;
}

HRESULT TEndpointOutput::Ready() {
    return FVolume ? S_OK : Open();
}

uint32_t TEndpointOutput::ReadChannelMask(IMMDevice& Device, uint32_t Channels) {
    // The engine's mix format has the channels in the order the endpoint
    // volume numbers them.
    TComPtr<IAudioClient> Client;
    if (SUCCEEDED(Device.Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr, Client.PutVoid())) &&
        Client) {
        WAVEFORMATEX* Format = nullptr;
        if (SUCCEEDED(Client->GetMixFormat(&Format)) && Format) {
            const uint32_t Mask = MaskOfFormat(*Format, sizeof(WAVEFORMATEX) + Format->cbSize, Channels);
            CoTaskMemFree(Format);
            if (Mask) return Mask;
        }
    }
    // Else the device format that the user chose for the endpoint.
    TComPtr<IPropertyStore> Store;
    if (SUCCEEDED(Device.OpenPropertyStore(STGM_READ, Store.Put())) && Store) {
        PROPVARIANT Value;
        PropVariantInit(&Value);
        uint32_t Mask = 0;
        if (SUCCEEDED(Store->GetValue(PKEY_AudioEngine_DeviceFormat, &Value)) && Value.vt == VT_BLOB &&
            Value.blob.pBlobData && Value.blob.cbSize >= sizeof(WAVEFORMATEX))
            Mask = MaskOfFormat(*reinterpret_cast<const WAVEFORMATEX*>(Value.blob.pBlobData),
                                Value.blob.cbSize, Channels);
        PropVariantClear(&Value);
        if (Mask) return Mask;
    }
    return 0; // the usual layout for the count
}

template <class TCall> HRESULT TEndpointOutput::OnEndpoint(TCall Call) {
    ProcessNotifications();
    HRESULT Result = Ready();
    if (FAILED(Result)) return Result;
    Result = Call(*FVolume.Get());
    if (Result == AUDCLNT_E_DEVICE_INVALIDATED) {
        // The endpoint was removed or disabled: try the default one once.
        Result = Open();
        if (SUCCEEDED(Result)) Result = Call(*FVolume.Get());
    }
    return Result;
}

HRESULT TEndpointOutput::WriteWord(uint32_t Word) {
    return OnEndpoint([&](IAudioEndpointVolume& Volume) {
        const std::vector<float> Scalars = ChannelScalars(FSides, Word);
        for (UINT I = 0; I < Scalars.size(); ++I) {
            // Each write is announced to every client: one that changes
            // nothing is left out.
            float Now = 0;
            if (SUCCEEDED(Volume.GetChannelVolumeLevelScalar(I, &Now)) &&
                std::fabs(Now - Scalars[I]) < ScalarTolerance)
                continue;
            const HRESULT Set = Volume.SetChannelVolumeLevelScalar(I, Scalars[I], &FEvents->OwnContext);
            if (FAILED(Set)) return Set;
        }
        return S_OK;
    });
}

HRESULT TEndpointOutput::ReadWord(uint32_t& Word) {
    return OnEndpoint([&](IAudioEndpointVolume& Volume) {
        std::vector<float> Scalars(FSides.size(), 0.0f);
        for (UINT I = 0; I < Scalars.size(); ++I) {
            const HRESULT Get = Volume.GetChannelVolumeLevelScalar(I, &Scalars[I]);
            if (FAILED(Get)) return Get;
        }
        Word = PackedWordFromScalars(FSides, Scalars);
        return S_OK;
    });
}

HRESULT TEndpointOutput::SetMaster(uint32_t Level) {
    if (Level > 65535) return E_INVALIDARG;
    return OnEndpoint([&](IAudioEndpointVolume& Volume) {
        return Volume.SetMasterVolumeLevelScalar(ScalarFromLevel(Level), &FEvents->OwnContext);
    });
}

void TEndpointOutput::ProcessNotifications() {
    if (FEvents->DefaultDeviceChanged.exchange(false)) {
        FEvents->VolumeChanged.exchange(false); // the new endpoint gets the routing as it opens
        // On failure the next call tries again.
        if (SUCCEEDED(Open())) FLevelNews = true;
        return;
    }
    if (FEvents->VolumeChanged.exchange(false)) FLevelNews = true;
}

bool TEndpointOutput::TakeLevelNews() {
    return std::exchange(FLevelNews, false);
}
