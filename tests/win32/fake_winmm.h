#pragma once
// A recording fake of the multimedia calls. Every call is appended to Log as
// one line ("waveOutSetVolume(id 0,0x7fee0000)"); the public fields script
// the answers and keep the records the calls were given.
#include "platform/win32/audio/winmm_api.h"

#include <string>
#include <vector>

class TFakeWinmm : public TWinmmApi {
public:
    std::vector<std::string> Log;

    UINT Devices = 1;
    // The volume of a device named by its identifier.
    MMRESULT DeviceResult = MMSYSERR_NOERROR;
    DWORD DeviceVolume = 0;
    // The handle opened for the purpose.
    MMRESULT OpenResult = MMSYSERR_NOERROR;
    WAVEFORMATEX OpenedFormat{};
    HWAVEOUT Handle = nullptr; // while open
    int Opens = 0;
    int Closes = 0;
    DWORD HandleVolume = 0xFFFFFFFF;
    // The mixer: what it answers, and the records it was last given.
    MMRESULT MixerResult = MMSYSERR_NOERROR;
    DWORD LineId = 0xFFFF0000;
    DWORD LineChannels = 2;
    DWORD ControlId = 0;
    MIXERLINEA LineRecord{};
    MIXERLINECONTROLSA ControlsRecord{};
    MIXERCONTROLDETAILS DetailsRecord{};
    std::vector<DWORD> DetailValues;
    DWORD MasterValue = 0;
    // Sounds.
    BOOL PlayResult = TRUE;
    HMODULE PlayedModule = nullptr;

    static HWAVEOUT OwnHandle() { return reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(0xBEE0)); }

    UINT WaveOutGetNumDevs() override;
    MMRESULT WaveOutGetVolume(HWAVEOUT Device, DWORD* Volume) override;
    MMRESULT WaveOutSetVolume(HWAVEOUT Device, DWORD Volume) override;
    MMRESULT WaveOutOpen(HWAVEOUT* Handle, UINT Device, const WAVEFORMATEX* Format) override;
    MMRESULT WaveOutClose(HWAVEOUT Handle) override;
    MMRESULT MixerGetLineInfoA(HMIXEROBJ Mixer, MIXERLINEA* Line, DWORD Flags) override;
    MMRESULT MixerGetLineControlsA(HMIXEROBJ Mixer, MIXERLINECONTROLSA* Controls, DWORD Flags) override;
    MMRESULT MixerSetControlDetails(HMIXEROBJ Mixer, MIXERCONTROLDETAILS* Details, DWORD Flags) override;
    BOOL PlaySoundW(const wchar_t* Sound, HMODULE Module, DWORD Flags) override;

private:
    std::string DeviceName(HWAVEOUT Device) const;
};
