#pragma once
// TPulseStreams: one program's streams routed alone on the sound server, the
// rest of the output as it is. A program is the process that owns the
// focused window and the processes it started (a browser plays from its
// children): the streams whose application.process.id is one of them, each
// given a volume in its own channel map, the silenced side's channels (and
// centre ones) at 0, the other side's at the stream's level. A stream with
// one channel has no side to silence and is left alone.
//
// The servers remember a stream's volume for its application (PulseAudio's
// module-stream-restore, WirePlumber's restore-stream on PipeWire, both
// under the key the stream's module-stream-restore.id names), so a one-sided
// volume would be the start of the program's next stream. Measured on
// PulseAudio 16.1 and PipeWire 0.3.65 with WirePlumber 0.4.13:
// - both save a volume this client sets; PulseAudio saves a stream's volume
//   again when the stream changes or ends, PipeWire when its volume changes;
// - both take a stream-restore entry written through the extension for the
//   application's next stream; PulseAudio lists every entry it keeps, while
//   PipeWire's pulse server lists only those written through the extension
//   (and writes the entry's mute along), so an entry it does not list is
//   written with what is known of the program's streams.
// Hence: while the routing lasts, every new or changed stream of the program
// is routed as it appears (new streams may start one-sided from the server's
// memory, and another program's new stream under the same key that starts
// one-sided because of it is given both sides); when it ends (both sides
// again, another program, the program's end, the program's own end), every
// stream changed is put back, a memory left one-sided is written two-sided,
// and streams started meanwhile one-sided under those keys are given both
// sides.
//
// Calls come with the output's loop locked (TPulseLink), from the GUI thread
// or from the connection's callbacks.
#include "ports/sound_port.h"
#include "sound/channel_sides.h"

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Where each channel of a map sits.
std::vector<TChannelSide> SidesOfMap(const pa_channel_map& Map);

// What the program routing needs of the output's connection.
class TPulseLink {
public:
    // The connected context; nullptr while there is none.
    virtual pa_context* Connection() = 0;
    // Waits, the loop locked, until Done holds; false when the server went
    // away or let the output's time limit pass. Not cut short by the end:
    // what the end puts back must still be done.
    virtual bool WaitUntil(const std::function<bool()>& Done) = 0;
    // Wakes a wait: what it waits for may have come.
    virtual void WakeWaits() = 0;
    // The connection's stream events are wanted, or no longer.
    virtual void WatchStreams(bool On) = 0;
    // The output's news for the program (a stream under a new key was
    // routed: the journal's line may have grown).
    virtual void News() = 0;
    // The loop's interface, for a timer.
    virtual pa_mainloop_api* LoopApi() = 0;

protected:
    ~TPulseLink() = default;
};

// One stream as the server describes it.
struct TPulseStream {
    uint32_t Index = PA_INVALID_INDEX;
    uint32_t Process = 0; // application.process.id; 0 when it names none
    std::string Key;      // the server's memory's name for it; may be empty
    pa_channel_map Map{};
    pa_cvolume Volume{};
    bool Mute = false;
    bool Routable = false; // its volume can be set and it has sides
};

// A volume with every channel of the silenced side (and every centre one) at
// 0 and the others as in Base.
pa_cvolume RoutedStreamVolume(const pa_cvolume& Base, const std::vector<TChannelSide>& Sides,
                              TProgramSides Play);
// Whether one side plays and the other (every one of its channels) is
// silent: what a routing leaves.
bool IsOneSided(const pa_cvolume& Volume, const std::vector<TChannelSide>& Sides);
// A stream's volume put back: Before where what still plays of Now is as it
// was then (and Before itself was not one-sided); otherwise every channel at
// Now's loudest.
pa_cvolume PutBackVolume(const pa_cvolume& Now, const pa_cvolume* Before,
                         const std::vector<TChannelSide>& Sides);

// The processes: Process's start (in clock ticks after boot; 0 when it is
// gone), and whether Process is Ancestor or one of its descendants.
uint64_t ProcessStart(uint32_t Process);
bool DescendsFrom(uint32_t Process, uint32_t Ancestor);

// What the server is to remember for one key: a two-sided volume in a map,
// and the mute.
struct TRememberedStream {
    pa_channel_map Map{};
    pa_cvolume Volume{};
    bool Mute = false;
};

// The journal's record of a routing: the program (its process and start) and
// the keys of its streams with what they are to remember; one line of words.
struct TStreamsRecord {
    uint32_t Process = 0;
    uint64_t Start = 0;
    std::map<std::string, TRememberedStream> Keys;
};
std::string WriteStreamsRecord(const TStreamsRecord& Record);
// False when Text is no such record.
bool ReadStreamsRecord(const std::string& Text, TStreamsRecord& Record);

class TPulseStreams {
public:
    explicit TPulseStreams(TPulseLink& Link);
    ~TPulseStreams();
    TPulseStreams(const TPulseStreams&) = delete;
    TPulseStreams& operator=(const TPulseStreams&) = delete;

    // TSoundPort::RouteProgram, ProgramRoutingRecord and UndoProgramRouting,
    // waiting for the server's answers.
    TProgramRouting Route(uint32_t Process, TProgramSides Sides);
    std::string Record(uint32_t Process);
    bool Undo(const std::string& Record);
    // The output's end: everything put back, the timer gone.
    void End();
    // Whether streams are routed or left to put back.
    bool Busy() const;

    // The connection's events, from its callbacks: a stream came, changed or
    // went; the context became ready (a routing in force goes on with the
    // streams there now); the connection was lost (the streams it knew went
    // with it, the routing stays for the next connection).
    void Event(pa_subscription_event_type_t Type, uint32_t Index);
    void Connected();
    void Lost();

    struct TJob;

private:
    struct TChanged {
        std::string Key;
        pa_cvolume Before{}; // its volume before the routing
    };
    // A stream of the server's, new or changed: the program's is routed
    // (through Job, or on its own without one); another program's that
    // starts one-sided under one of the routing's keys gets both sides.
    void Seen(const TPulseStream& Stream, bool New, TJob* Job);
    bool Mine(const TPulseStream& Stream) const;
    // Whether a stream is Process's or one of its descendants'.
    bool OfProgram(const TPulseStream& Stream, uint32_t Process) const;
    void SetVolume(uint32_t Index, const pa_cvolume& Volume, TJob* Job);
    void Watch(bool On);
    // Takes the routing's streams and keys back in a job; Wait: until it is
    // done (false when it could not all be done).
    bool PutBack(bool Wait);
    // Puts back the streams in Changed, what the server remembers under
    // Keys, and the streams that play one-sided under Keys or as the
    // program Tree (while it still runs as started at TreeStart).
    std::shared_ptr<TJob> PutBackJob(std::map<uint32_t, TChanged> Changed,
                                     std::map<std::string, TRememberedStream> Keys, uint32_t Tree,
                                     uint64_t TreeStart);
    std::shared_ptr<TJob> Start(std::deque<std::function<void(TJob&)>> Steps);
    bool Wait(const std::shared_ptr<TJob>& Job);
    void ListStep(TJob& Job);
    // A routed stream went: whether its program ended, now and once more a
    // little later.
    void CheckEnd();
    static void NewAnswer(pa_context*, const pa_sink_input_info* Info, int Eol, void* User);
    static void ChangeAnswer(pa_context*, const pa_sink_input_info* Info, int Eol, void* User);

    TPulseLink& FLink;
    uint32_t FOwn;         // this process
    uint32_t FProcess = 0; // the program routed; 0: none
    uint64_t FStart = 0;
    TProgramSides FSides = TProgramSides::Both;
    std::map<uint32_t, TChanged> FChanged;          // by stream index
    std::map<std::string, TRememberedStream> FKeys; // touched, two-sided
    std::list<std::shared_ptr<TJob>> FJobs;         // under way
    bool FWatching = false;
    pa_time_event* FEndCheck = nullptr;
};
