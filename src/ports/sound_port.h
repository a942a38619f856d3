#pragma once
// The sound output: the levels of the two channels and the master level, and
// the program's clips. Owned by the core and spoken in the program's own
// words; a shell implements it, the core tests use a recording fake. A change
// of the output (a new device, a level set elsewhere) reaches the program as
// TProgramEvents::SoundOutputChanged.
//
// A level runs from 0 (silent) to 65535 (full); the program writes 655 times
// a percentage. Calls come on the GUI thread only and never throw.
#include <cstdint>
#include <string>

// The levels of the output's two sides.
struct TSideLevels {
    uint16_t Left = 0;
    uint16_t Right = 0;
};

inline bool operator==(const TSideLevels& A, const TSideLevels& B) {
    return A.Left == B.Left && A.Right == B.Right;
}
inline bool operator!=(const TSideLevels& A, const TSideLevels& B) {
    return !(A == B);
}

// Which side's content the speakers play: both as they are, or the left's
// (the right's) on both speakers.
enum class TEarsPlay { Stereo, LeftOnBoth, RightOnBoth };

// Which sides of one program's sound play.
enum class TProgramSides { Both, LeftOnly, RightOnly };

// What routing one program's sound came to.
enum class TProgramRouting {
    Routed,    // done: its streams play as asked
    NoStreams, // it plays nothing that has two sides (no stream, or only mono ones)
    Failed,    // the sound system refused or is away
};

class TSoundPort {
public:
    virtual ~TSoundPort() = default;

    // Whether the machine has a sound output at all; asked once, at start.
    virtual bool HasSoundOutput() = 0;

    // The output's levels now: its first left-side channel's and its first
    // right-side channel's (an output without sides gives its one level on
    // both), rounded to the nearest level. False when the output cannot be
    // read (there is none, or it is away); Levels is then unchanged.
    virtual bool ReadLevels(TSideLevels& Levels) = 0;
    // Sets the levels: every left-side channel takes Left, every right-side
    // one Right, a centre one the lower of the two; an output without sides
    // takes Left. False when the output refused or is away.
    virtual bool WriteLevels(const TSideLevels& Levels) = 0;
    // Whether the output has a left and a right side, so that one of them can
    // be silenced alone (a mono output has not).
    virtual bool HasSides() { return true; }

    // Sets the master level, the one volume of the whole output, keeping the
    // balance between its channels. 0 on success; otherwise the system's
    // number for the failure, which the user is shown.
    virtual uint32_t WriteMasterLevel(uint16_t Level) = 0;

    // Plays a clip the program carries, by its lower-case name ("timenow",
    // "ripe"). Wait: returns when it has been heard; otherwise returns at once
    // and a later clip replaces one still playing. False when it could not
    // be played.
    virtual bool PlayClip(const std::string& Name, bool Wait) = 0;
    // Silences a clip started without waiting that still plays; nothing when
    // none does. The program's end calls it, so no sound outlives the end.
    virtual void StopClip() {}

    // ---- Left behind by an end that did not clean up. The program notes in
    // a journal what it changes before it changes it; a later start undoes
    // it through these calls.

    // The name by which a later start finds this output again; empty on a
    // platform with the one output only.
    virtual std::string OutputName() { return {}; }
    // Gives both sides of the named output the louder of their levels. True
    // when that is done or there is nothing to do (the output is gone);
    // false when it could not be asked (it may be back at a later start).
    // By default the current output, when it bears that name.
    virtual bool RestoreSides(const std::string& Output);

    // ---- One side's content on both speakers.

    // Whether the output can play one side's content on both speakers.
    virtual bool CanPlayOneSideOnBoth() { return false; }
    // One line that lets UndoOneSideOnBoth find and undo what
    // PlayOneSideOnBoth would set up now, written down before it is.
    virtual std::string OneSideOnBothRecord() { return {}; }
    // Plays as Play asks; Stereo takes back what an earlier call set up.
    // False when it could not (the output then plays as before).
    virtual bool PlayOneSideOnBoth(TEarsPlay Play) { return Play == TEarsPlay::Stereo; }
    // What the output plays now: an output that changed underneath (a new
    // default device) has lost what was set up, and says Stereo.
    virtual TEarsPlay OneSideOnBoth() { return TEarsPlay::Stereo; }
    // Takes back what a record of OneSideOnBothRecord describes, left behind
    // by an end that did not clean up. True when done or nothing is left;
    // false when the sound system could not be asked.
    virtual bool UndoOneSideOnBoth(const std::string& Record) { return true; }

    // ---- One program's sound alone, the rest of the output as it is.

    // Whether the output can route one program's streams apart from the rest.
    virtual bool CanRouteProgram() { return false; }
    // Plays Sides of every stream of the program that runs as process
    // ProcessId and of the processes it started (a browser plays from its
    // children), and of the streams they start while this lasts; a silenced
    // side is 0, the other side keeps the stream's own level. The streams of
    // a program routed before are put back first when it is another one.
    // Both puts every stream changed back. NoStreams changes nothing.
    virtual TProgramRouting RouteProgram(uint32_t ProcessId, TProgramSides Sides) {
        return Sides == TProgramSides::Both ? TProgramRouting::Routed : TProgramRouting::NoStreams;
    }
    // One line that lets UndoProgramRouting find and put back what
    // RouteProgram would change now for ProcessId, written down before it is.
    virtual std::string ProgramRoutingRecord(uint32_t ProcessId) { return {}; }
    // Puts back what a record of ProgramRoutingRecord describes, left behind
    // by an end that did not clean up (streams still playing, and what the
    // sound system remembers for their program's next stream). True when
    // done or nothing is left; false when the sound system could not be
    // asked, or when part of it can be put back only once its program plays
    // again (the record is then kept for a later start).
    virtual bool UndoProgramRouting(const std::string& Record) { return true; }
};
