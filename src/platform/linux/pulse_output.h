#pragma once
// TPulseOutput: the sound server's default sink, driven as wave device 0 and
// as the master volume of mixer 0, and the player of the program's sounds.
// Through libpulse, which serves PulseAudio and PipeWire's pulse server alike.
//
// Levels: a level of 0 to 65535 is that share of the sink's normal volume, so
// a level of 655 x p is the desktop mixer's p %.
//
// Routing is the program's: a sink taken (the first, a new default sink, the
// sink after the server came back) and a volume changed elsewhere are
// reported (Changed), and the program puts its routing back itself.
//
// Start: the first connection is made in the background, so that nothing
// waits for the server at start-up. A call that needs the sink while that
// first attempt is still under way waits for it (at most StartWaitMs): a key
// pressed in the program's first instant acts once the server answers.
//
// No server: the volume calls answer SoundNoDevice at once and the output
// tries to connect again twice a second in the background.
//
// The connection lives on the GUI thread, served by Qt's event loop
// (TQtPulseLoop); every method is called on that thread. What a call sends
// goes out before it returns, and a write does not wait for the server's
// answer: a key's new volume reaches the server with no other thread woken on
// the way. A call that needs an answer (a sound's stream made, a module
// loaded) and a synchronous sound being heard wait by serving this
// connection alone, never Qt's event loop: the program is in the middle of a
// handler, and no other handler or timer may run inside it.
//
// A hung server (stopped, or too busy to answer) must not hang the program:
// every wait for an answer has a time limit (ServerWaitMs; a sound being
// heard twice that beyond its own length, for the sink's latency). A server that let it pass counts as away: the calls answer
// as without a server until it answers again.
#include "ports/sound_port.h"
#include "sound/channel_sides.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the volume calls answer: the numbers that the user is shown for a
// failed master write ("... multimedia system error #2"), as Windows gives
// them for the same failures.
constexpr uint32_t SoundOk = 0;
constexpr uint32_t SoundFailed = 1;
constexpr uint32_t SoundNoDevice = 2;

class TPulseOutput : public TSoundPort {
public:
    // Name is the client name the server shows; Server empty for the default
    // server. Returns at once; the connection is made in the background.
    // Changed is called when the sink's level may no longer be what this
    // output last wrote or read: a sink was taken (the first connection, a
    // new default sink, the server back after it was away) or its volume
    // was changed elsewhere; this client's own writes come back as no
    // change. It runs from the event loop once the handler or the wait in
    // which the change was seen has returned, never inside a call of this
    // output; changes seen meanwhile are reported once.
    explicit TPulseOutput(const std::string& Name, const std::string& Server = std::string(),
                          std::function<void()> Changed = {});
    ~TPulseOutput() override;
    TPulseOutput(const TPulseOutput&) = delete;
    TPulseOutput& operator=(const TPulseOutput&) = delete;

    // The longest a call waits for the first connection.
    static constexpr int StartWaitMs = 1000;
    // The longest a call waits for an answer of the server (a sound's stream
    // made); a sound being heard waits twice that beyond its length.
    static constexpr int ServerWaitMs = 2000;
    // The longest a switch of the default sink waits for the streams that
    // follow the default to arrive on the new one (a few milliseconds as a
    // rule; a stream held on its sink never moves).
    static constexpr int MoveWaitMs = 500;

    // A sound being heard to its end is cut short, and a wait for the server
    // ends, once Asked answers true (the program's end was asked for by a
    // signal). Asked runs on the waiting thread, about every 50 ms.
    void CutShortWhen(std::function<bool()> Asked);

    // True while connected and a default sink is known.
    bool Ready();
    // The default sink's channel count (0 when not Ready).
    uint32_t ChannelCount();

    // The packed word onto the default sink's channels, and back, rounded to
    // the nearest level. SoundOk, SoundFailed, or SoundNoDevice without a
    // server or sink.
    uint32_t WriteWord(uint32_t Word);
    uint32_t ReadWord(uint32_t& Word);
    // The whole sink's volume to Level, keeping the ratio between channels
    // (all channels take it when all were silent).
    uint32_t SetMaster(uint32_t Level);

    // ---- TSoundPort: the sound server is the one output, also while it is
    // away (a server that starts later still gets the clock's voice). A sink
    // not known yet counts as having sides. Clips are the embedded sounds.
    bool HasSoundOutput() override;
    bool ReadLevels(TSideLevels& Levels) override;
    bool WriteLevels(const TSideLevels& Levels) override;
    bool HasSides() override;
    uint32_t WriteMasterLevel(uint16_t Level) override;
    bool PlayClip(const std::string& Name, bool Wait) override;
    void StopClip() override;
    // The sink's name on the server.
    std::string OutputName() override;
    // The named sink's channels all to its loudest one; true also when there
    // is no such sink.
    bool RestoreSides(const std::string& Output) override;
    // One side on both speakers: a one-channel remap sink on top of the sink
    // (module-remap-sink, its one channel the chosen side's, handed to the
    // sink as mono, so both speakers play it), made the default while it
    // lasts so that the streams that follow the default move to it. The
    // levels stay the sink's. Taken back (the sink the default again, the
    // module unloaded) for Stereo; dropped when another default sink is
    // chosen (Changed tells, and the program sets it up on that one).
    // Every step waits for the server's word: the new sink announced, named
    // the default, the streams arrived on it (at most MoveWaitMs), and only
    // then the sink they left unloaded. So a switch returns with the sound
    // playing where it was asked to, and the next one never moves streams
    // that are still on their way.
    bool CanPlayOneSideOnBoth() override { return true; }
    std::string OneSideOnBothRecord() override;
    bool PlayOneSideOnBoth(TEarsPlay Play) override;
    TEarsPlay OneSideOnBoth() override;
    // Unloads every remap sink module whose sink name begins with the
    // record's and, when such a sink was the default, makes the record's
    // sink the default again.
    bool UndoOneSideOnBoth(const std::string& Record) override;
    // The beginning of the remap sinks' names ("_left", "_right" follow): a
    // switch of sides makes the new one before the old one goes, so the
    // sound plays on and no name is taken twice.
    static constexpr const char* BothEarsSinkName = "tembrel_both_ears";
    // One program's streams alone (TPulseStreams): the streams whose
    // application.process.id is the program's process or one it started,
    // each in its own channel map, and those it starts while this lasts;
    // what the server remembers for the program's next stream is put back
    // with them. The record names the program and its streams' keys in the
    // server's memory.
    bool CanRouteProgram() override { return true; }
    TProgramRouting RouteProgram(uint32_t ProcessId, TProgramSides Sides) override;
    std::string ProgramRoutingRecord(uint32_t ProcessId) override;
    bool UndoProgramRouting(const std::string& Record) override;

    // Plays a WAVE file (PCM of 8 or 16 bits, or IMA ADPCM) through the server. Sync: returns
    // when it has been heard, running Qt's event loop meanwhile (keys,
    // notices and timers go on while the clock speaks), or false once the end
    // of the program was asked for or another sound replaced it. Otherwise
    // returns at once. A new sound replaces one still playing. False when the
    // data is not a playable WAVE file or the server is away.
    bool Play(const std::string& Wave, bool Sync);

    // Waits up to TimeoutMs until the output is Ready, serving the connection
    // alone, as a synchronous call does (for tests).
    bool WaitReady(int TimeoutMs);
    // How many times Changed was called (also without a Changed; for tests).
    uint32_t Changes();

    struct TState; // the connection and what it knows of the server

private:
    std::unique_ptr<TState> F;
};
