// The property keys of the endpoint are defined (not only declared) here.
#include <initguid.h>

#include "platform/win32/audio/endpoint_output.h"

#include <audioclient.h>
#include <mmreg.h>
#include <mmsystem.h>
#include <propidl.h>

#include <algorithm>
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

bool IsRefusal(HRESULT Result) {
    return Result == E_INVALIDARG || Result == E_NOTFOUND || Result == E_NOTIMPL;
}

HRESULT CreateSystemEnumerator(IMMDeviceEnumerator** Enumerator) {
    return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                            __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(Enumerator));
}

const char* const CannotRouteNotice = "当前声音设备只有一个声道，无法分开左右声道。";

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

TEndpointOutput::TEndpointOutput(TEnumeratorFactory CreateEnumerator, std::function<void()> Wake,
                                 TProcessTable& Processes)
    : FCreateEnumerator(std::move(CreateEnumerator)), FEvents(std::make_shared<TEndpointEvents>()),
      FPrograms(FEvents, Processes) {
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
    // The program's end asked for what it wants put back already.
    FPrograms.Abandon();
    DropAll();
}

void TEndpointOutput::Close() {
    FPrograms.Detach();
    if (FVolume && FVolumeCallbackRegistered) FVolume->UnregisterControlChangeNotify(FVolumeCallback.Get());
    FVolumeCallbackRegistered = false;
    FVolume.Reset();
    FDevice.Reset();
    FSides.clear();
}

void TEndpointOutput::DropAll() {
    Close();
    // A dead service's answer to the unregistration does not matter: the
    // registration died with it.
    if (FEnumerator && FDeviceCallbackRegistered)
        FEnumerator->UnregisterEndpointNotificationCallback(FDeviceCallback.Get());
    FDeviceCallbackRegistered = false;
    FEnumerator.Reset();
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
    Result = FEnumerator->GetDefaultAudioEndpoint(eRender, eConsole, FDevice.Put());
    if (SUCCEEDED(Result) && !FDevice) Result = E_NOTFOUND;
    TComPtr<IAudioEndpointVolume> Volume;
    if (SUCCEEDED(Result))
        Result = FDevice->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_INPROC_SERVER, nullptr,
                                   Volume.PutVoid());
    if (SUCCEEDED(Result) && !Volume) Result = E_POINTER;
    if (SUCCEEDED(Result)) {
        FVolume = std::move(Volume);
        Result = ReadMap();
    }
    if (SUCCEEDED(Result)) {
        float Probe = 0;
        Result = FVolume->GetChannelVolumeLevelScalar(0, &Probe);
    }
    if (FAILED(Result)) {
        if (IsRefusal(Result) || Result == AUDCLNT_E_DEVICE_INVALIDATED)
            Close();
        else
            DropAll();
        return Result;
    }
    // Without volume notifications routing holds until the next call; the
    // commands themselves still work.
    FVolumeCallbackRegistered = SUCCEEDED(FVolume->RegisterControlChangeNotify(FVolumeCallback.Get()));
    // The level of an endpoint opened anew is news, the first one's is what
    // the program starts from.
    if (FEverOpened) FLevelNews = true;
    FEverOpened = true;
    Reapply();
    // A failure here shows again at the next call or recheck.
    FPrograms.Attach(*FDevice.Get(), FSides);
    return S_OK;
}

HRESULT TEndpointOutput::Ready() {
    return FVolume ? S_OK : Open();
}

HRESULT TEndpointOutput::ReadMap() {
    UINT Channels = 0;
    const HRESULT Result = FVolume->GetChannelCount(&Channels);
    if (FAILED(Result)) return Result;
    if (Channels == 0) return E_NOTIMPL;
    FSides = ChannelSides(ReadChannelMask(*FDevice.Get(), Channels), Channels);
    if (HasSides(FSides)) FCannotRouteTold = false;
    return S_OK;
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

void TEndpointOutput::NoteCannotRoute() {
    if (FCannotRouteTold) return;
    FCannotRouteTold = true;
    FNotices.push_back(CannotRouteNotice);
}

template <class TCall> HRESULT TEndpointOutput::OnEndpoint(TCall Call) {
    ProcessNotifications();
    HRESULT Result = Ready();
    if (FAILED(Result)) return Result;
    Result = Call(*FVolume.Get());
    if (Result == E_INVALIDARG) {
        // A channel that is no longer there: the layout changed under us.
        Result = ReadMap();
        if (SUCCEEDED(Result)) Result = Call(*FVolume.Get());
    } else if (FAILED(Result) && !IsRefusal(Result)) {
        // The endpoint went away (removed, disabled), or the service behind
        // every object did (restarted, stopped: the old objects answer
        // anything but that). Once more on objects made anew.
        if (Result != AUDCLNT_E_DEVICE_INVALIDATED) DropAll();
        Result = Open();
        if (SUCCEEDED(Result)) Result = Call(*FVolume.Get());
    }
    if (FAILED(Result) && !IsRefusal(Result)) DropAll();
    return Result;
}

HRESULT TEndpointOutput::WriteChannels(IAudioEndpointVolume& Volume, uint32_t Word) {
    const std::vector<float> Scalars = ChannelScalars(FSides, Word);
    // Silence first, so that no moment sounds on a side meant to be silent.
    for (const bool Silent : {true, false}) {
        for (UINT I = 0; I < Scalars.size(); ++I) {
            if ((Scalars[I] == 0.0f) != Silent) continue;
            // Each write is announced to every client: one that changes
            // nothing is left out.
            float Now = 0;
            if (SUCCEEDED(Volume.GetChannelVolumeLevelScalar(I, &Now)) &&
                std::fabs(Now - Scalars[I]) < ScalarTolerance)
                continue;
            const HRESULT Set = Volume.SetChannelVolumeLevelScalar(I, Scalars[I], &FEvents->OwnContext);
            if (FAILED(Set)) return Set;
        }
    }
    return S_OK;
}

HRESULT TEndpointOutput::Reapply() {
    if (FSilent == TSilentSide::None || !FVolume) return S_OK;
    if (!HasSides(FSides)) {
        NoteCannotRoute();
        return S_OK;
    }
    std::vector<float> Scalars(FSides.size(), 0.0f);
    for (UINT I = 0; I < Scalars.size(); ++I) {
        const HRESULT Get = FVolume->GetChannelVolumeLevelScalar(I, &Scalars[I]);
        if (FAILED(Get)) return Get;
    }
    const uint32_t Word = PackedWordFromScalars(FSides, Scalars);
    const uint32_t Loudest = std::max(Word & 0xFFFF, Word >> 16);
    return WriteChannels(*FVolume.Get(), KeptRoutingWord(FSilent, Loudest));
}

HRESULT TEndpointOutput::WriteWord(uint32_t Word) {
    const TSilentSide Silent = SilentSideOfWord(Word);
    const HRESULT Result = OnEndpoint([&](IAudioEndpointVolume& Volume) {
        if (HasSides(FSides)) return WriteChannels(Volume, Word);
        // One channel: it cannot be routed, so it takes the louder side's
        // level rather than fall silent.
        if (Silent != TSilentSide::None) NoteCannotRoute();
        return WriteChannels(Volume, KeptRoutingWord(TSilentSide::None, std::max(Word & 0xFFFF, Word >> 16)));
    });
    if (SUCCEEDED(Result)) FSilent = Silent;
    return Result;
}

HRESULT TEndpointOutput::ReadWord(uint32_t& Word) {
    return OnEndpoint([&](IAudioEndpointVolume& Volume) {
        // A speaker layout changed without notice shows in the count.
        UINT Channels = 0;
        HRESULT Result = Volume.GetChannelCount(&Channels);
        if (FAILED(Result)) return Result;
        if (Channels != FSides.size()) {
            Result = ReadMap();
            if (SUCCEEDED(Result)) Result = Reapply();
            if (FAILED(Result)) return Result;
        }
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
        // The master would raise the silent side before it could be put back.
        if (FSilent != TSilentSide::None && HasSides(FSides))
            return WriteChannels(Volume, KeptRoutingWord(FSilent, Level));
        return Volume.SetMasterVolumeLevelScalar(ScalarFromLevel(Level), &FEvents->OwnContext);
    });
}

void TEndpointOutput::ProcessNotifications() {
    const bool NewDefault = FEvents->DefaultDeviceChanged.exchange(false);
    const bool NewFormat = FEvents->FormatChanged.exchange(false);
    const bool Changed = FEvents->VolumeChanged.exchange(false);
    const bool NewSession = FEvents->SessionCreated.exchange(false);
    if (NewDefault) {
        // The new endpoint gets the routing as it opens (its sessions listed
        // anew); on failure the next call tries again.
        Open();
        return;
    }
    if (!FVolume) return;
    if (NewSession) FPrograms.ProcessNotifications();
    HRESULT Result = S_OK;
    if (NewFormat) Result = ReadMap();
    if (SUCCEEDED(Result) && NewFormat) FPrograms.SidesChanged(FSides);
    if (SUCCEEDED(Result) && (NewFormat || Changed)) Result = Reapply();
    if (FAILED(Result) && !IsRefusal(Result)) {
        if (Result == AUDCLNT_E_DEVICE_INVALIDATED)
            Open();
        else
            DropAll();
    }
    if (NewFormat || Changed) FLevelNews = true;
}

void TEndpointOutput::Recheck() {
    if (FSilent != TSilentSide::None) OnEndpoint([&](IAudioEndpointVolume&) { return Reapply(); });
    if (FPrograms.Lasts()) OnEndpoint([&](IAudioEndpointVolume&) { return FPrograms.Recheck(); });
}

HRESULT TEndpointOutput::RouteProgram(uint32_t Process, TProgramSides Sides, TProgramRouting& Result) {
    Result = TProgramRouting::Failed;
    const HRESULT Status =
        OnEndpoint([&](IAudioEndpointVolume&) { return FPrograms.Route(Process, Sides, Result); });
    // Without an endpoint the routing ends all the same: nothing is routed
    // onto the next one.
    if (FAILED(Status) && Sides == TProgramSides::Both && !FVolume)
        return FPrograms.Route(Process, Sides, Result);
    return Status;
}

std::string TEndpointOutput::ProgramRoutingRecord(uint32_t Process) {
    ProcessNotifications();
    Ready();
    return FPrograms.Record(Process);
}

HRESULT TEndpointOutput::UndoProgramRouting(const std::string& Record, bool& Done) {
    Done = false;
    ProcessNotifications();
    HRESULT Result = Ready();
    if (FEnumerator) Result = FPrograms.Undo(*FEnumerator.Get(), Record, Done);
    if (FAILED(Result) && !IsRefusal(Result)) {
        // Once more on objects made anew, as every endpoint call.
        DropAll();
        Open();
        Result = FEnumerator ? FPrograms.Undo(*FEnumerator.Get(), Record, Done) : Result;
    }
    return Result;
}

bool TEndpointOutput::TakeLevelNews() {
    return std::exchange(FLevelNews, false);
}

std::vector<std::string> TEndpointOutput::TakeNotices() {
    return std::exchange(FNotices, {});
}
