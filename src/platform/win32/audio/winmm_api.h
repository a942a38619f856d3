#pragma once
// TWinmmApi: the multimedia calls that the sound output makes, behind an
// interface so that tests can stand in for the system. Each method has the
// meaning and result of the system call it is named after.
#include <windows.h>

#include <mmsystem.h>

class TWinmmApi {
public:
    virtual ~TWinmmApi() = default;

    virtual UINT WaveOutGetNumDevs() = 0;
    // Device is a device identifier cast to a handle, or an open handle.
    virtual MMRESULT WaveOutGetVolume(HWAVEOUT Device, DWORD* Volume) = 0;
    virtual MMRESULT WaveOutSetVolume(HWAVEOUT Device, DWORD Volume) = 0;
    // Opens an output handle with no callback (nothing will be played on it).
    virtual MMRESULT WaveOutOpen(HWAVEOUT* Handle, UINT Device, const WAVEFORMATEX* Format) = 0;
    virtual MMRESULT WaveOutClose(HWAVEOUT Handle) = 0;
    virtual MMRESULT MixerGetLineInfoA(HMIXEROBJ Mixer, MIXERLINEA* Line, DWORD Flags) = 0;
    virtual MMRESULT MixerGetLineControlsA(HMIXEROBJ Mixer, MIXERLINECONTROLSA* Controls, DWORD Flags) = 0;
    virtual MMRESULT MixerSetControlDetails(HMIXEROBJ Mixer, MIXERCONTROLDETAILS* Details, DWORD Flags) = 0;
    virtual BOOL PlaySoundW(const wchar_t* Sound, HMODULE Module, DWORD Flags) = 0;
};

// The system's own calls (one shared, stateless instance).
TWinmmApi& SystemWinmmApi();
