/*
 * Hands wave volume calls to the system's wave-out functions and plays named sounds with the
 * program's own module as their source. The mixer calls touch nothing and answer
 * MMSYSERR_NOTSUPPORTED.
 */
#include "platform/win32/win32_sound_output.h"

#include "platform/win32/win32_text.h"

#include <windows.h>
#include <mmsystem.h>

uint32_t TWin32SoundOutput::WaveOutDeviceCount() { return waveOutGetNumDevs(); }

uint32_t TWin32SoundOutput::WaveOutReadVolume(uint32_t Device, uint32_t& Volume) {
    DWORD Word = 0;
    // The function accepts a device number in place of a handle; widening it to pointer size first
    // keeps the cast valid in 64-bit builds.
    const MMRESULT Result = waveOutGetVolume(reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(Device)), &Word);
    // On failure the caller's Volume keeps its old value.
    if (Result == MMSYSERR_NOERROR) Volume = Word;
    return Result;
}

uint32_t TWin32SoundOutput::WaveOutWriteVolume(uint32_t Device, uint32_t Volume) {
    return waveOutSetVolume(reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(Device)), Volume);
}

uint32_t TWin32SoundOutput::MixerGetLineInfo(uint32_t, TMixerLine&, uint32_t) { return MMSYSERR_NOTSUPPORTED; }

uint32_t TWin32SoundOutput::MixerGetLineControls(uint32_t, TMixerLineControls&, uint32_t) {
    return MMSYSERR_NOTSUPPORTED;
}

uint32_t TWin32SoundOutput::MixerSetControlDetails(uint32_t, const TMixerControlDetails&, uint32_t) {
    return MMSYSERR_NOTSUPPORTED;
}

bool TWin32SoundOutput::PlayResourceSound(const std::string& Name, uint32_t Flags) {
    // SND_NODEFAULT keeps a missing sound silent instead of playing the system's default one.
    return PlaySoundW(Utf8ToWide(Name).c_str(), GetModuleHandleW(nullptr), Flags | SND_NODEFAULT) != FALSE;
}
