#pragma once
// TRoutingKeeper: the program's way to the sound output, keeping the routing
// it chose. After a write that silenced one side, an output found otherwise
// (the volume raised elsewhere, a new default output, the output back after
// it was away, a master write that spread the level) is put back: the silent
// side to silence, the other side to the louder of the two levels read. An
// output without sides is left as it is.
#include "ports/sound_port.h"
#include "sound/channel_sides.h"
#include "sound/sound_journal.h"

#include <cstdint>

class TRoutingKeeper {
public:
    explicit TRoutingKeeper(TSoundPort& Port) : FPort(Port) {}

    // A write that silences a side is written down there first, and struck
    // off by the write that gives both sides their level again.
    void SetJournal(TSoundJournal* Journal) { FJournal = Journal; }

    // Writes the levels; a successful write sets the routing kept from now
    // on (none when both sides or neither are silent).
    bool WriteLevels(const TSideLevels& Levels);
    // Reads the levels, putting the routing back first when the output has
    // lost it; Levels are then the ones written. False when the output
    // cannot be read.
    bool ReadLevels(TSideLevels& Levels);
    // Sets the master level; a routing kept holds through it.
    uint32_t WriteMasterLevel(uint16_t Level);

    TSilentSide SilentSide() const { return FSilent; }
    // How many times the routing was put back (for tests).
    uint32_t Repairs() const { return FRepairs; }

private:
    TSoundPort& FPort;
    TSoundJournal* FJournal = nullptr;
    TSilentSide FSilent = TSilentSide::None;
    uint32_t FRepairs = 0;
};
