// The platform's sound methods forward to the sound output.
#include "platform/win32/audio/sound_output.h"
#include "platform/win32/win32_platform.h"

uint32_t TWin32Platform::WaveOutDeviceCount() {
    return FSound->WaveOutDeviceCount();
}
uint32_t TWin32Platform::WaveOutReadVolume(uint32_t Device, uint32_t& Volume) {
    return FSound->WaveOutReadVolume(Device, Volume);
}
uint32_t TWin32Platform::WaveOutWriteVolume(uint32_t Device, uint32_t Volume) {
    return FSound->WaveOutWriteVolume(Device, Volume);
}
uint32_t TWin32Platform::MixerGetLineInfo(uint32_t Mixer, TMixerLine& Line, uint32_t Flags) {
    return FSound->MixerGetLineInfo(Mixer, Line, Flags);
}
uint32_t TWin32Platform::MixerGetLineControls(uint32_t Mixer, TMixerLineControls& Controls, uint32_t Flags) {
    return FSound->MixerGetLineControls(Mixer, Controls, Flags);
}
uint32_t TWin32Platform::MixerSetControlDetails(uint32_t Mixer, const TMixerControlDetails& Details,
                                                uint32_t Flags) {
    return FSound->MixerSetControlDetails(Mixer, Details, Flags);
}
bool TWin32Platform::PlayResourceSound(const std::string& Name, uint32_t Flags) {
    return FSound->PlayResourceSound(Name, Flags);
}
