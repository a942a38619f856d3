/*
 * Declares a stateless layer over the Windows sound calls. Wave and mixer calls return the
 * system's result code, where 0 is success, but WaveOutDeviceCount returns a count and
 * PlayResourceSound true on success.
 */
#pragma once
// Sound output of the Windows program: wave device 0, mixer 0 and sounds.
#include "platform/platform.h"

class TWin32SoundOutput {
public:
    uint32_t WaveOutDeviceCount();
    uint32_t WaveOutReadVolume(uint32_t Device, uint32_t& Volume);
    uint32_t WaveOutWriteVolume(uint32_t Device, uint32_t Volume);
    uint32_t MixerGetLineInfo(uint32_t Mixer, TMixerLine& Line, uint32_t Flags);
    uint32_t MixerGetLineControls(uint32_t Mixer, TMixerLineControls& Controls, uint32_t Flags);
    uint32_t MixerSetControlDetails(uint32_t Mixer, const TMixerControlDetails& Details, uint32_t Flags);
    bool PlayResourceSound(const std::string& Name, uint32_t Flags);
};
