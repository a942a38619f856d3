#include "platform/win32/audio/sound_output.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The mixer is named by its identifier in every call.
HMIXEROBJ MixerObject(uint32_t Mixer) {
    return reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(Mixer));
}
HWAVEOUT DeviceObject(uint32_t Device) {
    return reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(Device));
}

// Wine answers a device identifier's volume with "invalid handle", older
// drivers with "not supported": either way only a handle's volume can be had.
bool DeviceVolumeUnsupported(MMRESULT Result) {
    return Result == MMSYSERR_NOTSUPPORTED || Result == MMSYSERR_INVALHANDLE;
}

bool IsVistaOrLater(DWORD VersionWord) {
    return LOBYTE(LOWORD(VersionWord)) >= 6;
}

std::wstring Utf8ToWide(const std::string& Text, bool& Ok) {
    Ok = true;
    if (Text.empty()) return std::wstring();
    const int Size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(),
                                         static_cast<int>(Text.size()), nullptr, 0);
    if (Size <= 0) {
        Ok = false;
        return std::wstring();
    }
    std::wstring Wide(static_cast<size_t>(Size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), static_cast<int>(Text.size()), &Wide[0],
                        Size);
    return Wide;
}

} // namespace

TWin32SoundOutput::TWin32SoundOutput(TWin32SoundOptions Options)
    : FWinmm(Options.Winmm ? Options.Winmm : &SystemWinmmApi()),
      FModule(Options.Module ? Options.Module : GetModuleHandleW(nullptr)),
      FLevelChanged(std::move(Options.LevelChanged)), FBackend(Options.Backend) {
    if (FBackend == TSoundBackend::Automatic) {
        const DWORD Version = Options.SystemVersion ? Options.SystemVersion : GetVersion();
        FBackend = IsVistaOrLater(Version) ? TSoundBackend::Endpoint : TSoundBackend::Legacy;
    }
    if (FBackend != TSoundBackend::Endpoint) return;

    FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    std::function<void()> Wake = std::move(Options.Wake);
    if (!Wake) {
        FNotifyWindow = std::make_unique<TNotifyWindow>([this] { ProcessNotifications(); });
        // The window outlives the endpoint, whose destruction ends the callbacks.
        const TNotifyWindow* Window = FNotifyWindow.get();
        if (Window->IsValid()) Wake = [Window] { Window->Post(); };
    }
    TEnumeratorFactory Factory = Options.CreateEnumerator ? std::move(Options.CreateEnumerator)
                                                          : TEnumeratorFactory(&CreateSystemEnumerator);
    FEndpoint = std::make_unique<TEndpointOutput>(std::move(Factory), std::move(Wake));
    uint32_t Code = 0;
    EndpointReady(Code); // opens it now, so that routing holds from the start
}

TWin32SoundOutput::~TWin32SoundOutput() {
    FEndpoint.reset();
    FNotifyWindow.reset();
    if (FHandle) FWinmm->WaveOutClose(FHandle);
    if (FComInitialized) CoUninitialize();
}

void TWin32SoundOutput::UseFallback() {
    FBackend = TSoundBackend::Fallback;
    FEndpoint.reset();
}

bool TWin32SoundOutput::EndpointReady(uint32_t& Code) {
    if (FBackend != TSoundBackend::Endpoint) return false;
    const HRESULT Result = FEndpoint->Ready();
    if (Result == E_NOTIMPL || Result == REGDB_E_CLASSNOTREG) {
        // No channel volumes (or no endpoint API at all): the caller goes on
        // with the fallback.
        UseFallback();
        return false;
    }
    Code = MmResultFromHresult(Result);
    return SUCCEEDED(Result);
}

void TWin32SoundOutput::ProcessNotifications() {
    if (FBackend != TSoundBackend::Endpoint) return;
    FEndpoint->ProcessNotifications();
    if (FEndpoint->TakeLevelNews() && FLevelChanged) FLevelChanged();
}

// ---- Wave volume ------------------------------------------------------------

uint32_t TWin32SoundOutput::WaveOutDeviceCount() {
    return FWinmm->WaveOutGetNumDevs();
}

uint32_t TWin32SoundOutput::OpenHandle() {
    if (FHandle) return MMSYSERR_NOERROR;
    // Stereo, so that the handle keeps a level for each channel.
    WAVEFORMATEX Format{};
    Format.wFormatTag = WAVE_FORMAT_PCM;
    Format.nChannels = 2;
    Format.nSamplesPerSec = 44100;
    Format.wBitsPerSample = 16;
    Format.nBlockAlign = static_cast<WORD>(Format.nChannels * Format.wBitsPerSample / 8);
    Format.nAvgBytesPerSec = Format.nSamplesPerSec * Format.nBlockAlign;
    HWAVEOUT Handle = nullptr;
    const MMRESULT Result = FWinmm->WaveOutOpen(&Handle, WAVE_MAPPER, &Format);
    if (Result == MMSYSERR_NOERROR) FHandle = Handle;
    return Result;
}

uint32_t TWin32SoundOutput::FallbackRead(uint32_t Device, uint32_t& Volume) {
    if (Device != 0) return MMSYSERR_BADDEVICEID;
    const uint32_t Opened = OpenHandle();
    if (Opened != MMSYSERR_NOERROR) return Opened;
    DWORD Word = 0;
    const MMRESULT Result = FWinmm->WaveOutGetVolume(FHandle, &Word);
    if (Result == MMSYSERR_NOERROR) Volume = Word;
    return Result;
}

uint32_t TWin32SoundOutput::FallbackWrite(uint32_t Device, uint32_t Volume) {
    if (Device != 0) return MMSYSERR_BADDEVICEID;
    const uint32_t Opened = OpenHandle();
    if (Opened != MMSYSERR_NOERROR) return Opened;
    return FWinmm->WaveOutSetVolume(FHandle, Volume);
}

uint32_t TWin32SoundOutput::WaveOutReadVolume(uint32_t Device, uint32_t& Volume) {
    if (FBackend == TSoundBackend::Legacy) {
        DWORD Word = 0;
        const MMRESULT Result = FWinmm->WaveOutGetVolume(DeviceObject(Device), &Word);
        if (!DeviceVolumeUnsupported(Result)) {
            if (Result == MMSYSERR_NOERROR) Volume = Word;
            return Result;
        }
        UseFallback();
    }
    if (FBackend == TSoundBackend::Endpoint) {
        if (Device != 0) return MMSYSERR_BADDEVICEID;
        uint32_t Code = 0;
        if (EndpointReady(Code)) {
            uint32_t Word = 0;
            const HRESULT Result = FEndpoint->ReadWord(Word);
            if (Result != E_NOTIMPL) {
                if (SUCCEEDED(Result)) Volume = Word;
                return MmResultFromHresult(Result);
            }
            UseFallback();
        } else if (FBackend == TSoundBackend::Endpoint) {
            return Code;
        }
    }
    return FallbackRead(Device, Volume);
}

uint32_t TWin32SoundOutput::WaveOutWriteVolume(uint32_t Device, uint32_t Volume) {
    if (FBackend == TSoundBackend::Legacy) {
        const MMRESULT Result = FWinmm->WaveOutSetVolume(DeviceObject(Device), Volume);
        if (!DeviceVolumeUnsupported(Result)) return Result;
        UseFallback();
    }
    if (FBackend == TSoundBackend::Endpoint) {
        if (Device != 0) return MMSYSERR_BADDEVICEID;
        uint32_t Code = 0;
        if (EndpointReady(Code)) {
            const HRESULT Result = FEndpoint->WriteWord(Volume);
            if (Result != E_NOTIMPL) return MmResultFromHresult(Result);
            UseFallback();
        } else if (FBackend == TSoundBackend::Endpoint) {
            return Code;
        }
    }
    return FallbackWrite(Device, Volume);
}

// ---- Master volume ------------------------------------------------------------

uint32_t TWin32SoundOutput::WinmmGetLineInfo(uint32_t Mixer, TMixerLine& Line, uint32_t Flags) {
    MIXERLINEA Record{};
    Record.cbStruct = sizeof(Record);
    Record.dwComponentType = Line.ComponentType;
    const MMRESULT Result =
        FWinmm->MixerGetLineInfoA(MixerObject(Mixer), &Record, Flags | MIXER_OBJECTF_MIXER);
    if (Result == MMSYSERR_NOERROR) {
        Line.LineID = Record.dwLineID;
        Line.Channels = Record.cChannels;
    }
    return Result;
}

uint32_t TWin32SoundOutput::WinmmGetLineControls(uint32_t Mixer, TMixerLineControls& Controls,
                                                 uint32_t Flags) {
    if (!Controls.Control || Controls.Controls == 0) return MMSYSERR_INVALPARAM;
    std::vector<MIXERCONTROLA> Records(Controls.Controls);
    MIXERLINECONTROLSA Record{};
    Record.cbStruct = sizeof(Record);
    Record.dwLineID = Controls.LineID;
    Record.dwControlType = Controls.ControlType;
    Record.cControls = Controls.Controls;
    Record.cbmxctrl = sizeof(MIXERCONTROLA);
    Record.pamxctrl = Records.data();
    const MMRESULT Result =
        FWinmm->MixerGetLineControlsA(MixerObject(Mixer), &Record, Flags | MIXER_OBJECTF_MIXER);
    if (Result != MMSYSERR_NOERROR) return Result;
    for (size_t I = 0; I < Records.size(); ++I) {
        const MIXERCONTROLA& From = Records[I];
        TMixerControl& To = Controls.Control[I];
        To.ControlID = From.dwControlID;
        To.ControlType = From.dwControlType;
        const DWORD Units = From.dwControlType & MIXERCONTROL_CT_UNITS_MASK;
        if (Units == MIXERCONTROL_CT_UNITS_SIGNED || Units == MIXERCONTROL_CT_UNITS_DECIBELS) {
            To.Minimum = From.Bounds.lMinimum;
            To.Maximum = From.Bounds.lMaximum;
        } else {
            To.Minimum = From.Bounds.dwMinimum;
            To.Maximum = From.Bounds.dwMaximum;
        }
    }
    return Result;
}

uint32_t TWin32SoundOutput::WinmmSetControlDetails(uint32_t Mixer, const TMixerControlDetails& Details,
                                                   uint32_t Flags) {
    // One value for each channel and item the record names, all alike.
    const size_t Count =
        size_t(std::max<uint32_t>(Details.Channels, 1)) * std::max<uint32_t>(Details.MultipleItems, 1);
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> Values(Count, MIXERCONTROLDETAILS_UNSIGNED{Details.Value});
    MIXERCONTROLDETAILS Record{};
    Record.cbStruct = sizeof(Record);
    Record.dwControlID = Details.ControlID;
    Record.cChannels = Details.Channels;
    Record.cMultipleItems = Details.MultipleItems;
    Record.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    Record.paDetails = Values.data();
    return FWinmm->MixerSetControlDetails(MixerObject(Mixer), &Record, Flags | MIXER_OBJECTF_MIXER);
}

uint32_t TWin32SoundOutput::WinmmSetMaster(uint32_t Mixer, const TMixerControlDetails& Details,
                                           uint32_t Flags) {
    TMixerLine Line;
    Line.ComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    uint32_t Result = WinmmGetLineInfo(Mixer, Line, MIXER_GETLINEINFOF_COMPONENTTYPE);
    if (Result != MMSYSERR_NOERROR) return Result;
    TMixerControl Control;
    TMixerLineControls Controls;
    Controls.LineID = Line.LineID;
    Controls.ControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    Controls.Controls = 1;
    Controls.Control = &Control;
    Result = WinmmGetLineControls(Mixer, Controls, MIXER_GETLINECONTROLSF_ONEBYTYPE);
    if (Result != MMSYSERR_NOERROR) return Result;
    TMixerControlDetails Own = Details;
    Own.ControlID = Control.ControlID;
    return WinmmSetControlDetails(Mixer, Own, Flags);
}

uint32_t TWin32SoundOutput::MixerGetLineInfo(uint32_t Mixer, TMixerLine& Line, uint32_t Flags) {
    if (FBackend == TSoundBackend::Endpoint) {
        if (Mixer != 0) return MMSYSERR_BADDEVICEID;
        if ((Flags & MIXER_GETLINEINFOF_QUERYMASK) != MIXER_GETLINEINFOF_COMPONENTTYPE ||
            (Flags & ~MIXER_GETLINEINFOF_QUERYMASK) != MIXER_OBJECTF_MIXER)
            return MMSYSERR_NOTSUPPORTED;
        if (Line.ComponentType != MIXERLINE_COMPONENTTYPE_DST_SPEAKERS) return MIXERR_INVALLINE;
        uint32_t Code = 0;
        if (EndpointReady(Code)) {
            Line.LineID = EndpointSpeakersLineId;
            Line.Channels = FEndpoint->ChannelCount();
            return MMSYSERR_NOERROR;
        }
        if (FBackend == TSoundBackend::Endpoint) return Code;
    }
    return WinmmGetLineInfo(Mixer, Line, Flags);
}

uint32_t TWin32SoundOutput::MixerGetLineControls(uint32_t Mixer, TMixerLineControls& Controls,
                                                 uint32_t Flags) {
    if (FBackend == TSoundBackend::Endpoint) {
        if (Mixer != 0) return MMSYSERR_BADDEVICEID;
        if ((Flags & MIXER_GETLINECONTROLSF_QUERYMASK) != MIXER_GETLINECONTROLSF_ONEBYTYPE ||
            (Flags & ~MIXER_GETLINECONTROLSF_QUERYMASK) != MIXER_OBJECTF_MIXER)
            return MMSYSERR_NOTSUPPORTED;
        if (Controls.LineID != EndpointSpeakersLineId) return MIXERR_INVALLINE;
        if (Controls.ControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) return MIXERR_INVALCONTROL;
        if (!Controls.Control || Controls.Controls == 0) return MMSYSERR_INVALPARAM;
        uint32_t Code = 0;
        if (EndpointReady(Code)) {
            TMixerControl& Control = *Controls.Control;
            Control.ControlID = EndpointMasterControlId;
            Control.ControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
            Control.Minimum = 0;
            Control.Maximum = 65535;
            return MMSYSERR_NOERROR;
        }
        if (FBackend == TSoundBackend::Endpoint) return Code;
    }
    return WinmmGetLineControls(Mixer, Controls, Flags);
}

uint32_t TWin32SoundOutput::MixerSetControlDetails(uint32_t Mixer, const TMixerControlDetails& Details,
                                                   uint32_t Flags) {
    if (FBackend == TSoundBackend::Endpoint) {
        if (Mixer != 0) return MMSYSERR_BADDEVICEID;
        if ((Flags & MIXER_SETCONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE ||
            (Flags & ~MIXER_SETCONTROLDETAILSF_QUERYMASK) != MIXER_OBJECTF_MIXER)
            return MMSYSERR_NOTSUPPORTED;
        if (Details.ControlID != EndpointMasterControlId) return MIXERR_INVALCONTROL;
        if (Details.Channels != 1 || Details.MultipleItems != 0 || Details.Value > 65535)
            return MMSYSERR_INVALPARAM;
        uint32_t Code = 0;
        if (EndpointReady(Code)) {
            const HRESULT Result = FEndpoint->SetMaster(Details.Value);
            if (Result != E_NOTIMPL) return MmResultFromHresult(Result);
            UseFallback();
        } else if (FBackend == TSoundBackend::Endpoint) {
            return Code;
        }
        // The endpoint gave way during this call, and the control identifier
        // the caller holds is the endpoint's.
        return WinmmSetMaster(Mixer, Details, Flags);
    }
    return WinmmSetControlDetails(Mixer, Details, Flags);
}

// ---- Resource sounds ------------------------------------------------------------

bool TWin32SoundOutput::PlayResourceSound(const std::string& Name, uint32_t Flags) {
    bool Ok = false;
    const std::wstring Wide = Utf8ToWide(Name, Ok);
    if (!Ok) return false;
    return FWinmm->PlaySoundW(Wide.c_str(), FModule, Flags | SND_NODEFAULT) != FALSE;
}
