// The Linux program's sound, hotkey, system-action and clock-setting
// services. For now each fails safely: no wave device, no mixer, no sound
// played, no hotkey registered, the system never shut down and the clock
// never set.
#include "platform/linux/linux_platform.h"

struct TLinuxServices {};

TLinuxServicesPtr CreateLinuxServices(TLinuxPlatform&) {
    return TLinuxServicesPtr(new TLinuxServices);
}

void DestroyLinuxServices(TLinuxServices* Services) {
    delete Services;
}

uint32_t TLinuxPlatform::WaveOutDeviceCount() {
    return 0;
}
uint32_t TLinuxPlatform::WaveOutReadVolume(uint32_t, uint32_t&) {
    return mmBadDeviceId;
}
uint32_t TLinuxPlatform::WaveOutWriteVolume(uint32_t, uint32_t) {
    return mmBadDeviceId;
}
uint32_t TLinuxPlatform::MixerGetLineInfo(uint32_t, TMixerLine&, uint32_t) {
    return mmBadDeviceId;
}
uint32_t TLinuxPlatform::MixerGetLineControls(uint32_t, TMixerLineControls&, uint32_t) {
    return mmBadDeviceId;
}
uint32_t TLinuxPlatform::MixerSetControlDetails(uint32_t, const TMixerControlDetails&, uint32_t) {
    return mmBadDeviceId;
}
bool TLinuxPlatform::PlayResourceSound(const std::string&, uint32_t) {
    return false;
}
void TLinuxPlatform::EnableShutdownPrivilege() {}
bool TLinuxPlatform::ExitSystem(uint32_t, uint32_t) {
    return false;
}
uint32_t TLinuxPlatform::MciCommand(const std::string&) {
    return mmError;
}
void TLinuxPlatform::InjectKey(uint8_t, uint8_t, uint32_t, uintptr_t) {}
void TLinuxPlatform::InjectMouse(uint32_t, int32_t, int32_t, uint32_t, uintptr_t) {}
uint16_t TLinuxPlatform::AddGlobalAtom(const std::string&) {
    return 0;
}
bool TLinuxPlatform::RegisterGlobalHotKey(uint32_t, uint32_t, uint32_t) {
    return false;
}
void TLinuxPlatform::UnregisterGlobalHotKey(uint32_t) {}
bool TLinuxPlatform::SetSystemLocalTime(const TSystemTime&) {
    return false;
}
