// The platform's sound port forwards to the sound output.
#include "platform/win32/audio/sound_output.h"
#include "platform/win32/win32_clips.h"
#include "platform/win32/win32_platform.h"

#include <mmsystem.h>

// FSound must be set before this or any other forwarding call here; results are passed back
// unchanged.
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
    // The player is made at the first clip and kept for later ones. It gets PlaySoundW and the
    // error report as callables, so it needs no knowledge of this class. The second one captures
    // this, so it may only be called while the platform object lives.
    if (!FClips)
        FClips = std::make_unique<TWin32Clips>(
            FInstance,
            [](const wchar_t* Sound, HMODULE Module, DWORD Flags) {
                return PlaySoundW(Sound, Module, Flags);
            },
            [this](const std::string& Text) { ReportWithoutBox(Text); });
    return FClips->Play(Name, Wait);
}

void TWin32Platform::StopClip() {
    // Before the first PlayClip there is no player and nothing to stop, so none is created just
    // for this.
    if (FClips) FClips->Stop();
}

bool TWin32Platform::CanRouteProgram() {
    return FSound->CanRouteProgram();
}
TProgramRouting TWin32Platform::RouteProgram(uint32_t ProcessId, TProgramSides Sides) {
    return FSound->RouteProgram(ProcessId, Sides);
}
std::string TWin32Platform::ProgramRoutingRecord(uint32_t ProcessId) {
    return FSound->ProgramRoutingRecord(ProcessId);
}
bool TWin32Platform::UndoProgramRouting(const std::string& Record) {
    return FSound->UndoProgramRouting(Record);
}
