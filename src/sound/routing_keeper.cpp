/*
 * Remembers which side the last successful write silenced and checks it at each read. Nothing
 * watches the output in between: a lost routing is noticed only in ReadLevels, which
 * WriteMasterLevel also calls.
 */
#include "sound/routing_keeper.h"

#include "sound/volume_word.h"

#include <algorithm>

bool TRoutingKeeper::WriteLevels(const TSideLevels& Levels) {
    const TSilentSide Silent = SilentSideOfWord(PackVolume(Levels.Left, Levels.Right));
    // Noted before the write, so a crash in between still leaves an entry to undo.
    if (FJournal && Silent != TSilentSide::None) FJournal->NoteRouted(FPort.OutputName());
    if (!FPort.WriteLevels(Levels)) return false;
    FSilent = Silent;
    if (FJournal && Silent == TSilentSide::None) FJournal->ClearRouted();
    return true;
}

bool TRoutingKeeper::ReadLevels(TSideLevels& Levels) {
    TSideLevels Now;
    if (!FPort.ReadLevels(Now)) return false;
    Levels = Now;
    if (FSilent == TSilentSide::None) return true;
    // With the left side silent, levels of 300 and 500 become 0 and 500.
    const uint32_t Kept = KeptRoutingWord(FSilent, std::max(Now.Left, Now.Right));
    const TSideLevels Wanted = LevelsOfWord(Kept);
    if (Wanted == Now || !FPort.HasSides()) return true;
    // The output may be another one now (a new default device).
    if (FJournal) FJournal->NoteRouted(FPort.OutputName());
    // When this write fails, the caller still gets true, with the levels as read.
    if (FPort.WriteLevels(Wanted)) {
        Levels = Wanted;
        ++FRepairs;
    }
    return true;
}

uint32_t TRoutingKeeper::WriteMasterLevel(uint16_t Level) {
    const uint32_t Result = FPort.WriteMasterLevel(Level);
    if (Result == 0 && FSilent != TSilentSide::None) {
        TSideLevels Ignored;
        ReadLevels(Ignored);
    }
    return Result;
}
