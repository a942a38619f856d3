/*
 * Finds a WAVE resource by name, decodes it, wraps the samples as a PCM wave file in memory and
 * hands that to the play function. The bytes of a clip played without waiting stay in FPlaying
 * until a later clip or Stop has ended it.
 */
#include "platform/win32/win32_clips.h"

#include "base/errors.h"
#include "platform/win32/win32_text.h"
#include "sound/wave_decode.h"

#include <mmsystem.h>

#include <utility>

TWin32Clips::TWin32Clips(HMODULE Module, TPlaySound PlaySound, TReport Report)
    : FModule(Module), FPlaySound(std::move(PlaySound)), FReport(std::move(Report)) {}

TWin32Clips::~TWin32Clips() {
    Stop();
}

bool TWin32Clips::Failed(const std::string& Name, const std::string& Reason) {
    // insert tells whether the name is new, so a clip that fails again returns false without a
    // second report.
    if (FReported.insert(Name).second) FReport("clip \"" + Name + "\" cannot be played: " + Reason);
    return false;
}

bool TWin32Clips::Play(const std::string& Name, bool Wait) {
    const std::wstring Wide = Utf8ToWide(Name);
    HRSRC Found = Wide.empty() ? nullptr : FindResourceW(FModule, Wide.c_str(), L"WAVE");
    HGLOBAL Loaded = Found ? LoadResource(FModule, Found) : nullptr;
    const void* Bytes = Loaded ? LockResource(Loaded) : nullptr;
    if (!Bytes) return Failed(Name, "the program does not carry it");
    auto Pcm = std::make_unique<std::string>();
    try {
        *Pcm = PcmWaveFile(
            DecodeWave(std::string(static_cast<const char*>(Bytes), SizeofResource(FModule, Found))));
    } catch (const EError& Error) {
        return Failed(Name, Error.what());
    }
    // SND_MEMORY makes the first argument the address of the wave file rather than a name, hence
    // the cast below.
    const DWORD Flags = SND_MEMORY | SND_NODEFAULT | (Wait ? SND_SYNC : SND_ASYNC);
    // A new sound ends the one still playing before this returns; only then
    // may that one's memory go.
    const bool Played = FPlaySound(reinterpret_cast<const wchar_t*>(Pcm->data()), nullptr, Flags) != FALSE;
    if (!Played) {
        Stop(); // whether the refusal ended an earlier clip is not said
        return Failed(Name, "the system refused to play it");
    }
    FPlaying = Wait ? nullptr : std::move(Pcm);
    return true;
}

void TWin32Clips::Stop() {
    if (!FPlaying) return;
    // A null sound ends the one playing; only then may its buffer go.
    FPlaySound(nullptr, nullptr, 0);
    FPlaying.reset();
}
