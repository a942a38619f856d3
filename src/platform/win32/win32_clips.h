#pragma once
// The program's clips, played from memory as plain 16-bit PCM. They are
// carried as IMA ADPCM to keep the executable small; handed to the system as
// they are, they would need its ADPCM codec, which a machine may lack or have
// disabled, and a clip would then go unheard without a word.
#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

class TWin32Clips {
public:
    // PlaySoundW as the system has it; tests stand in for it.
    using TPlaySound = std::function<BOOL(const wchar_t* Sound, HMODULE Module, DWORD Flags)>;
    // Where a clip that cannot be played is told of (once for each clip).
    using TReport = std::function<void(const std::string& Text)>;

    // Module carries the clips as WAVE resources.
    TWin32Clips(HMODULE Module, TPlaySound PlaySound, TReport Report);
    ~TWin32Clips();
    TWin32Clips(const TWin32Clips&) = delete;
    TWin32Clips& operator=(const TWin32Clips&) = delete;

    // Plays the clip of that (lower-case) name. Wait: returns when it has been
    // heard; otherwise at once, and the next clip or Stop ends it. False when
    // it is not carried, cannot be decoded or the system would not play it.
    bool Play(const std::string& Name, bool Wait);
    // Ends a clip started without waiting; nothing when none plays.
    void Stop();

private:
    bool Failed(const std::string& Name, const std::string& Reason);

    HMODULE FModule;
    TPlaySound FPlaySound;
    TReport FReport;
    // The PCM of the clip started without waiting: the system reads it while
    // it plays, so it lives until the next clip or Stop has ended it.
    std::unique_ptr<std::string> FPlaying;
    std::set<std::string> FReported;
};
