#include "platform/win32/audio/sound_output.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The mixer is named by its identifier in every call.
HMIXEROBJ MixerObject(uint32_t Mixer) {
    // Widened to pointer size first, as a 32-bit identifier and a pointer differ in size in a
    // 64-bit build. Identifier 0 becomes a null handle, which MIXER_OBJECTF_MIXER makes winmm read
    // as mixer number 0.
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

// The lowest byte is the major version and the byte above it the minor one: 0x0105 (5.1) gives 5
// and so false, 0x0006 (6.0) gives 6 and so true.
bool IsVistaOrLater(DWORD VersionWord) {
    return LOBYTE(LOWORD(VersionWord)) >= 6;
}

// Converts in two passes, the first only to learn the size. Ok tells an empty text from one that
// is not valid UTF-8, since both return an empty string.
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
      FLevelChanged(std::move(Options.LevelChanged)), FNotice(std::move(Options.Notice)),
      FBackend(Options.Backend) {
    if (FBackend == TSoundBackend::Automatic) {
        const DWORD Version = Options.SystemVersion ? Options.SystemVersion : GetVersion();
        FBackend = IsVistaOrLater(Version) ? TSoundBackend::Endpoint : TSoundBackend::Legacy;
    }
    if (FBackend != TSoundBackend::Endpoint) return;

    // The GUI thread's calls of the shell (opening a file or a link) want an
    // apartment; the endpoint's thread joins its own.
    FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    std::function<void()> Wake = std::move(Options.Wake);
    if (!Wake) {
        FNotifyWindow = std::make_unique<TNotifyWindow>([this] { ProcessNotifications(); });
        // By the handle, never the object: a post that comes too late finds
        // no window rather than freed memory.
        if (FNotifyWindow->IsValid()) Wake = [Window = FNotifyWindow->Handle()] { TNotifyWindow::PostTo(Window); };
    }
    TEnumeratorFactory Factory = Options.CreateEnumerator ? std::move(Options.CreateEnumerator)
                                                          : TEnumeratorFactory(&CreateSystemEnumerator);
    FEndpoint = std::make_unique<TEndpointWorker>(std::move(Factory), std::move(Wake), Options.CheckInterval,
                                                  Options.Processes ? *Options.Processes : SystemProcesses());
    uint32_t Code = 0;
    EndpointReady(Code); // opens it now, so that routing holds from the start
}

TWin32SoundOutput::~TWin32SoundOutput() {
    // The endpoint goes first: it holds COM interfaces, which must be released before
    // CoUninitialize, and its callbacks may post to the window until then.
    FEndpoint.reset();
    FNotifyWindow.reset();
    if (FHandle) FWinmm->WaveOutClose(FHandle);
    if (FComInitialized) CoUninitialize();
}

void TWin32SoundOutput::UseFallback() {
    FBackend = TSoundBackend::Fallback;
    // FNotifyWindow stays, so a message already queued still arrives; ProcessNotifications then
    // returns at its test of FBackend.
    FEndpoint.reset();
}

HRESULT TWin32SoundOutput::OnEndpoint(TEndpointWorker::TCall Call, uint32_t& Value) {
    return FEndpoint->Run(std::move(Call), Value);
}

bool TWin32SoundOutput::EndpointReady(uint32_t& Code) {
    if (FBackend != TSoundBackend::Endpoint) return false;
    uint32_t Unused = 0;
    const HRESULT Result = OnEndpoint([](TEndpointOutput& Endpoint, uint32_t&) { return Endpoint.Ready(); }, Unused);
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
    for (const std::string& Text : FEndpoint->TakeNotices())
        if (FNotice) FNotice(Text);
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
    // 2 channels of 16 bits make 4 bytes a block, and 44100 blocks a second make 176400 bytes a
    // second.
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
    // Volume is written only on success, so the caller's value survives a failed read.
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
            const HRESULT Result =
                OnEndpoint([](TEndpointOutput& Endpoint, uint32_t& Value) { return Endpoint.ReadWord(Value); },
                           Word);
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
            uint32_t Unused = 0;
            const HRESULT Result = OnEndpoint(
                [Volume](TEndpointOutput& Endpoint, uint32_t&) { return Endpoint.WriteWord(Volume); }, Unused);
            if (Result != E_NOTIMPL) return MmResultFromHresult(Result);
            UseFallback();
        } else if (FBackend == TSoundBackend::Endpoint) {
            return Code;
        }
    }
    return FallbackWrite(Device, Volume);
}

// ---- Master volume ------------------------------------------------------------

uint32_t TWin32SoundOutput::WinmmSetMaster(uint16_t Level) {
    const HMIXEROBJ Mixer = MixerObject(0);
    MIXERLINEA Line{};
    Line.cbStruct = sizeof(Line);
    Line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    MMRESULT Result =
        FWinmm->MixerGetLineInfoA(Mixer, &Line, MIXER_GETLINEINFOF_COMPONENTTYPE | MIXER_OBJECTF_MIXER);
    if (Result != MMSYSERR_NOERROR) return Result;
    MIXERCONTROLA Control{};
    MIXERLINECONTROLSA Controls{};
    Controls.cbStruct = sizeof(Controls);
    Controls.dwLineID = Line.dwLineID;
    Controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    // ONEBYTYPE asks for a single control, so the array that pamxctrl points to is just Control,
    // and cbmxctrl is the size of one element.
    Controls.cControls = 1;
    Controls.cbmxctrl = sizeof(MIXERCONTROLA);
    Controls.pamxctrl = &Control;
    Result = FWinmm->MixerGetLineControlsA(Mixer, &Controls, MIXER_GETLINECONTROLSF_ONEBYTYPE | MIXER_OBJECTF_MIXER);
    if (Result != MMSYSERR_NOERROR) return Result;
    // One value for all channels alike.
    MIXERCONTROLDETAILS_UNSIGNED Value{Level};
    MIXERCONTROLDETAILS Details{};
    Details.cbStruct = sizeof(Details);
    Details.dwControlID = Control.dwControlID;
    Details.cChannels = 1;
    Details.cMultipleItems = 0;
    Details.cbDetails = sizeof(Value);
    Details.paDetails = &Value;
    return FWinmm->MixerSetControlDetails(Mixer, &Details, MIXER_SETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_MIXER);
}

uint32_t TWin32SoundOutput::WriteMasterLevel(uint16_t Level) {
    if (FBackend == TSoundBackend::Endpoint) {
        uint32_t Code = 0;
        if (EndpointReady(Code)) {
            uint32_t Unused = 0;
            const HRESULT Result = OnEndpoint(
                [Level](TEndpointOutput& Endpoint, uint32_t&) { return Endpoint.SetMaster(Level); }, Unused);
            if (Result != E_NOTIMPL) return MmResultFromHresult(Result);
            UseFallback();
        } else if (FBackend == TSoundBackend::Endpoint) {
            return Code;
        }
    }
    return WinmmSetMaster(Level);
}

// ---- The sides' levels ------------------------------------------------------------

bool TWin32SoundOutput::HasSoundOutput() {
    return WaveOutDeviceCount() != 0;
}

bool TWin32SoundOutput::ReadLevels(TSideLevels& Levels) {
    uint32_t Word = 0;
    if (WaveOutReadVolume(0, Word) != MMSYSERR_NOERROR) return false;
    Levels = TSideLevels{LOWORD(Word), HIWORD(Word)};
    return true;
}

bool TWin32SoundOutput::WriteLevels(const TSideLevels& Levels) {
    // Left 65535 and Right 16384 are packed as 0x4000FFFF.
    return WaveOutWriteVolume(0, MAKELONG(Levels.Left, Levels.Right)) == MMSYSERR_NOERROR;
}

bool TWin32SoundOutput::HasSides() {
    if (FBackend == TSoundBackend::Endpoint && FEndpoint) return FEndpoint->HasSides();
    return true;
}

bool TWin32SoundOutput::PlayClip(const std::string& Name, bool Wait) {
    // SND_SYNC returns only when the sound has ended, which holds up the calling thread; SND_ASYNC
    // returns once it has started.
    return PlayResourceSound(Name, SND_RESOURCE | (Wait ? SND_SYNC : SND_ASYNC));
}

// ---- Resource sounds ------------------------------------------------------------

bool TWin32SoundOutput::PlayResourceSound(const std::string& Name, uint32_t Flags) {
    bool Ok = false;
    const std::wstring Wide = Utf8ToWide(Name, Ok);
    if (!Ok) return false;
    return FWinmm->PlaySoundW(Wide.c_str(), FModule, Flags | SND_NODEFAULT) != FALSE;
}

// ---- One program's sound alone ------------------------------------------------------

bool TWin32SoundOutput::CanRouteProgram() {
    return FBackend == TSoundBackend::Endpoint;
}

// The endpoint's thread readies the endpoint for these itself: Both ends a
// routing even where no endpoint can be opened now.
TProgramRouting TWin32SoundOutput::RouteProgram(uint32_t ProcessId, TProgramSides Sides) {
    if (FBackend != TSoundBackend::Endpoint)
        return Sides == TProgramSides::Both ? TProgramRouting::Routed : TProgramRouting::Failed;
    uint32_t Value = static_cast<uint32_t>(TProgramRouting::Failed);
    const HRESULT Result = OnEndpoint(
        [ProcessId, Sides](TEndpointOutput& Endpoint, uint32_t& Answer) {
            TProgramRouting Routing = TProgramRouting::Failed;
            const HRESULT Status = Endpoint.RouteProgram(ProcessId, Sides, Routing);
            Answer = static_cast<uint32_t>(Routing);
            return Status;
        },
        Value);
    if (Result == EndpointBusy) return TProgramRouting::Failed;
    return static_cast<TProgramRouting>(Value);
}

std::string TWin32SoundOutput::ProgramRoutingRecord(uint32_t ProcessId) {
    if (FBackend != TSoundBackend::Endpoint) return std::string();
    // Held by the call as well: one that outlives the wait writes into it.
    auto Record = std::make_shared<std::string>();
    uint32_t Unused = 0;
    const HRESULT Result = OnEndpoint(
        [ProcessId, Record](TEndpointOutput& Endpoint, uint32_t&) {
            *Record = Endpoint.ProgramRoutingRecord(ProcessId);
            return S_OK;
        },
        Unused);
    return Result == EndpointBusy ? std::string() : *Record;
}

bool TWin32SoundOutput::UndoProgramRouting(const std::string& Record) {
    if (FBackend != TSoundBackend::Endpoint) return true; // nothing of the kind is done here
    uint32_t Done = 0;
    const HRESULT Result = OnEndpoint(
        [Record](TEndpointOutput& Endpoint, uint32_t& Answer) {
            bool All = false;
            const HRESULT Status = Endpoint.UndoProgramRouting(Record, All);
            Answer = All ? 1 : 0;
            return Status;
        },
        Done);
    return SUCCEEDED(Result) && Done == 1;
}
