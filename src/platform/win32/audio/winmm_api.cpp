/*
 * Hands the multimedia calls on to the system functions of the same names and returns their
 * results untouched, behind an interface that lets the sound output work with another
 * implementation.
 */
#include "platform/win32/audio/winmm_api.h"

namespace {

class TSystemWinmmApi final : public TWinmmApi {
public:
    UINT WaveOutGetNumDevs() override { return ::waveOutGetNumDevs(); }
    MMRESULT WaveOutGetVolume(HWAVEOUT Device, DWORD* Volume) override {
        return ::waveOutGetVolume(Device, Volume);
    }
    MMRESULT WaveOutSetVolume(HWAVEOUT Device, DWORD Volume) override {
        return ::waveOutSetVolume(Device, Volume);
    }
    MMRESULT WaveOutOpen(HWAVEOUT* Handle, UINT Device, const WAVEFORMATEX* Format) override {
        // CALLBACK_NULL asks for no notice of the handle's events, so the callback and its
        // instance data are both 0.
        return ::waveOutOpen(Handle, Device, Format, 0, 0, CALLBACK_NULL);
    }
    MMRESULT WaveOutClose(HWAVEOUT Handle) override { return ::waveOutClose(Handle); }
    MMRESULT MixerGetLineInfoA(HMIXEROBJ Mixer, MIXERLINEA* Line, DWORD Flags) override {
        return ::mixerGetLineInfoA(Mixer, Line, Flags);
    }
    MMRESULT MixerGetLineControlsA(HMIXEROBJ Mixer, MIXERLINECONTROLSA* Controls, DWORD Flags) override {
        return ::mixerGetLineControlsA(Mixer, Controls, Flags);
    }
    MMRESULT MixerSetControlDetails(HMIXEROBJ Mixer, MIXERCONTROLDETAILS* Details, DWORD Flags) override {
        return ::mixerSetControlDetails(Mixer, Details, Flags);
    }
    BOOL PlaySoundW(const wchar_t* Sound, HMODULE Module, DWORD Flags) override {
        // Without the leading :: this member would call itself.
        return ::PlaySoundW(Sound, Module, Flags);
    }
};

} // namespace

TWinmmApi& SystemWinmmApi() {
    // Made on the first call and shared by all callers, who must not delete it.
    static TSystemWinmmApi Api;
    return Api;
}
