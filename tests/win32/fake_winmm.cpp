/*
 * Answers the wave, mixer and sound calls from scripted fields, logging each call before its
 * result is decided, so refused calls are recorded too. Wave volume has two separate stores: a
 * device equal to the open Handle reaches HandleVolume and succeeds, while any other value reaches
 * DeviceVolume under the control of DeviceResult. WaveOutOpen and WaveOutClose set and clear
 * Handle, and so decide which store a later call uses. The mixer calls copy the caller's record
 * before looking at MixerResult, which leaves the request open to inspection even after a failure.
 */
#include "win32/fake_winmm.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string Line(const char* Format, ...) __attribute__((format(printf, 1, 2)));

// Text beyond 255 characters is cut off by vsnprintf, so a longer call would be logged incomplete.
std::string Line(const char* Format, ...) {
    char Buffer[256];
    va_list Args;
    va_start(Args, Format);
    std::vsnprintf(Buffer, sizeof(Buffer), Format, Args);
    va_end(Args);
    return Buffer;
}

unsigned MixerId(HMIXEROBJ Mixer) {
    return static_cast<unsigned>(reinterpret_cast<UINT_PTR>(Mixer));
}

} // namespace

// Identifier 0 and a closed Handle are both null, so Handle is tested first; without that, device
// 0 would be logged as "handle" while nothing is open.
std::string TFakeWinmm::DeviceName(HWAVEOUT Device) const {
    if (Handle && Device == Handle) return "handle";
    return Line("id %u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(Device)));
}

UINT TFakeWinmm::WaveOutGetNumDevs() {
    Log.push_back("waveOutGetNumDevs");
    return Devices;
}

MMRESULT TFakeWinmm::WaveOutGetVolume(HWAVEOUT Device, DWORD* Volume) {
    Log.push_back("waveOutGetVolume(" + DeviceName(Device) + ")");
    if (Handle && Device == Handle) {
        *Volume = HandleVolume;
        return MMSYSERR_NOERROR;
    }
    // On failure the caller's word is left untouched, which lets a test detect a volume taken from
    // a failed read.
    if (DeviceResult == MMSYSERR_NOERROR) *Volume = DeviceVolume;
    return DeviceResult;
}

MMRESULT TFakeWinmm::WaveOutSetVolume(HWAVEOUT Device, DWORD Volume) {
    Log.push_back(
        Line("waveOutSetVolume(%s,0x%08lx)", DeviceName(Device).c_str(), static_cast<unsigned long>(Volume)));
    if (Handle && Device == Handle) {
        HandleVolume = Volume;
        return MMSYSERR_NOERROR;
    }
    if (DeviceResult == MMSYSERR_NOERROR) DeviceVolume = Volume;
    return DeviceResult;
}

MMRESULT TFakeWinmm::WaveOutOpen(HWAVEOUT* Opened, UINT Device, const WAVEFORMATEX* Format) {
    Log.push_back(Line("waveOutOpen(%d)", static_cast<int>(Device)));
    // Counts attempts, not successes: a refused open raises it as well.
    ++Opens;
    if (OpenResult != MMSYSERR_NOERROR) return OpenResult;
    OpenedFormat = *Format;
    Handle = OwnHandle();
    *Opened = Handle;
    return MMSYSERR_NOERROR;
}

MMRESULT TFakeWinmm::WaveOutClose(HWAVEOUT Closed) {
    Log.push_back("waveOutClose(" + DeviceName(Closed) + ")");
    ++Closes;
    if (Closed != Handle) return MMSYSERR_INVALHANDLE;
    Handle = nullptr;
    return MMSYSERR_NOERROR;
}

MMRESULT TFakeWinmm::MixerGetLineInfoA(HMIXEROBJ Mixer, MIXERLINEA* Record, DWORD Flags) {
    Log.push_back(Line("mixerGetLineInfoA(%u,%lu,0x%lx)", MixerId(Mixer), Record->dwComponentType, Flags));
    // Copied before the answers are filled in, so LineRecord holds what the caller asked with.
    LineRecord = *Record;
    if (MixerResult != MMSYSERR_NOERROR) return MixerResult;
    Record->dwLineID = LineId;
    Record->cChannels = LineChannels;
    return MMSYSERR_NOERROR;
}

MMRESULT TFakeWinmm::MixerGetLineControlsA(HMIXEROBJ Mixer, MIXERLINECONTROLSA* Record, DWORD Flags) {
    Log.push_back(Line("mixerGetLineControlsA(%u,0x%08lx,0x%08lx,0x%lx)", MixerId(Mixer), Record->dwLineID,
                       Record->dwControlType, Flags));
    ControlsRecord = *Record;
    if (MixerResult != MMSYSERR_NOERROR) return MixerResult;
    MIXERCONTROLA& Control = Record->pamxctrl[0];
    Control.cbStruct = sizeof(MIXERCONTROLA);
    Control.dwControlID = ControlId;
    Control.dwControlType = Record->dwControlType;
    Control.Bounds.dwMinimum = 0;
    Control.Bounds.dwMaximum = 65535;
    return MMSYSERR_NOERROR;
}

MMRESULT TFakeWinmm::MixerSetControlDetails(HMIXEROBJ Mixer, MIXERCONTROLDETAILS* Record, DWORD Flags) {
    Log.push_back(Line("mixerSetControlDetails(%u,%lu,0x%lx)", MixerId(Mixer), Record->dwControlID, Flags));
    // This copies only the paDetails pointer, so the values themselves go into DetailValues, which
    // stays valid after the caller's buffer is gone.
    DetailsRecord = *Record;
    const auto* Values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(Record->paDetails);
    // Zero cMultipleItems means one value per channel: 1 channel with 0 items gives a Count of 1,
    // not 0.
    const DWORD Count = Record->cChannels * (Record->cMultipleItems ? Record->cMultipleItems : 1);
    DetailValues.clear();
    for (DWORD I = 0; I < Count; ++I)
        DetailValues.push_back(Values[I].dwValue);
    if (MixerResult != MMSYSERR_NOERROR) return MixerResult;
    if (Record->dwControlID != ControlId) return MIXERR_INVALCONTROL;
    MasterValue = Count ? Values[0].dwValue : 0;
    return MMSYSERR_NOERROR;
}

BOOL TFakeWinmm::PlaySoundW(const wchar_t* Sound, HMODULE Module, DWORD Flags) {
    std::string Name;
    // A null Sound gives an empty name, and characters outside ASCII are logged as '?'.
    for (const wchar_t* C = Sound; C && *C; ++C)
        Name += *C < 0x80 ? static_cast<char>(*C) : '?';
    Log.push_back(Line("PlaySoundW(%s,0x%lx)", Name.c_str(), Flags));
    PlayedModule = Module;
    return PlayResult;
}
