#pragma once
// TSoundJournal: what the program changed in the sound system and has not
// taken back yet, kept in a small file so that a start after an end that did
// not clean up (a crash, a kill, a power loss) can undo it, and only it.
//
// Each change is written down before it is made and struck off once it is
// taken back. The file holds one line per change, "<kind>\t<what>":
//   routed\t<output>       one side of that output was silenced ("*": the
//                           platform's one output, which has no name)
//   ears\t<record>          one side's content plays on both speakers, as
//                           the sound port's record describes it
//   program\t<record>       one program's streams play one side only, as
//                           the sound port's record describes them
// Lines of another kind are dropped. An empty file holds nothing.
#include "ports/files_port.h"
#include "ports/sound_port.h"

#include <map>
#include <string>

class TSoundJournal {
public:
    explicit TSoundJournal(TFilesPort& Files) : FFiles(Files) {}

    // Undoes what an earlier run left written down, through Sound, and keeps
    // only what could not be undone now (the sound system is away). The
    // first call reads the file; without one nothing is done.
    void UndoLeftovers(TSoundPort& Sound);

    // One side of Output is about to be silenced.
    void NoteRouted(const std::string& Output) { Set("routed", Output.empty() ? "*" : Output); }
    // Both sides play again.
    void ClearRouted() { Set("routed", {}); }
    // One side's content is about to play on both speakers (Record from the
    // sound port).
    void NoteEars(const std::string& Record) { Set("ears", Record); }
    void ClearEars() { Set("ears", {}); }
    // One program's streams are about to play one side only (Record from
    // the sound port; an empty one notes nothing).
    void NoteProgram(const std::string& Record) {
        if (!Record.empty()) Set("program", Record);
    }
    void ClearProgram() { Set("program", {}); }

    // What the journal holds now, by kind (for tests).
    const std::map<std::string, std::string>& Entries() const { return FEntries; }

private:
    void Load();
    void Set(const std::string& Kind, const std::string& What);
    void Save();

    TFilesPort& FFiles;
    bool FLoaded = false;
    std::string FPath;
    std::map<std::string, std::string> FEntries;
};
