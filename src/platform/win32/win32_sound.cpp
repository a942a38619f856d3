// The platform's sound port forwards to the sound output.
#include "platform/win32/audio/sound_output.h"
#include "platform/win32/win32_platform.h"

// Needs FSound, which CreateMainViews makes after the tray icon and Run drops once the windows are
// destroyed. Neither this nor the forwards below test the pointer, so call them only in between.
bool TWin32Platform::HasSoundOutput() {
    return FSound->HasSoundOutput();
}
bool TWin32Platform::ReadLevels(TSideLevels& Levels) {
    return FSound->ReadLevels(Levels);
}
bool TWin32Platform::WriteLevels(const TSideLevels& Levels) {
    return FSound->WriteLevels(Levels);
}
bool TWin32Platform::HasSides() {
    return FSound->HasSides();
}
uint32_t TWin32Platform::WriteMasterLevel(uint16_t Level) {
    return FSound->WriteMasterLevel(Level);
}
bool TWin32Platform::PlayClip(const std::string& Name, bool Wait) {
    return FSound->PlayClip(Name, Wait);
}
