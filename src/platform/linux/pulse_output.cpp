#include "platform/linux/pulse_output.h"

#include "platform/linux/embedded_sounds.h"
#include "platform/linux/qt_pulse_loop.h"
#include "base/errors.h"
#include "sound/volume_word.h"
#include "sound/wave_decode.h"
#include "platform/linux/pulse_streams.h"

#include <pulse/pulseaudio.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <list>
#include <optional>
#include <utility>

namespace {

// Counted from the moment the loss is noticed, not from the start of the failed attempt.
constexpr int RetryMs = 500;
// How often a wait looks at its time limit and whether it is cut short.
constexpr int WaitTickMs = 50;
constexpr pa_usec_t BufferUsec = 50 * PA_USEC_PER_MSEC;

using TSteady = std::chrono::steady_clock;

// A level is that share of 65535 of the normal volume. Both ways round to the
// nearest, in double: a level lies close to half a volume step above a whole
// one, where float arithmetic would make a read-write cycle creep.
pa_volume_t VolumeOfLevel(uint32_t Level) {
    // PA_VOLUME_NORM is 65536, so level 32768 becomes 32768.50001 and rounds to 32769;
    // LevelOfVolume turns that into 32768.49998 and so back to 32768. Levels above 65535 count as
    // 65535.
    return static_cast<pa_volume_t>(std::lround(std::min<uint32_t>(Level, 65535) * double(PA_VOLUME_NORM) / 65535.0));
}

// A sink amplified above its normal volume reads as the full level 65535.
uint32_t LevelOfVolume(pa_volume_t Volume) {
    return static_cast<uint32_t>(std::lround(std::min<pa_volume_t>(Volume, PA_VOLUME_NORM) * 65535.0 / PA_VOLUME_NORM));
}

// The sink's volume for a packed word, channel by channel.
void SpreadWord(const std::vector<TChannelSide>& Sides, uint32_t Word, pa_cvolume& Volume) {
    // Volume comes in as a copy of the sink's present volume: its channel count bounds the loop,
    // and a channel without a scalar keeps the value it had.
    const std::vector<float> Scalars = ChannelScalars(Sides, Word);
    for (unsigned I = 0; I < Volume.channels && I < Scalars.size(); ++I)
        Volume.values[I] = VolumeOfLevel(LevelFromScalar(Scalars[I]));
}

// One call of the output. Everything runs on the GUI thread, so there is no
// lock to take; what the call queued for the server is sent as it ends, so
// that a write goes out at once and not when the event loop next turns.
class TLoopLock {
public:
    explicit TLoopLock(TQtPulseLoop& Loop) : FLoop(Loop) { FLoop.BeginCall(); }
    ~TLoopLock() { FLoop.EndCall(); }
    TLoopLock(const TLoopLock&) = delete;
    TLoopLock& operator=(const TLoopLock&) = delete;

private:
    TQtPulseLoop& FLoop;
};

} // namespace

// One sound on its way to the server.
struct TPlayback {
    TPulseOutput::TState* S = nullptr;
    pa_stream* Stream = nullptr;
    std::string Pcm;
    std::size_t Written = 0;
    pa_operation* Drain = nullptr;
    bool Done = false;
    bool Failed = false;
    // Another sound took its place while it was heard.
    bool Replaced = false;
};

struct TPulseOutput::TState {
    // First made, last gone: every event of the connection is the loop's.
    TQtPulseLoop Loop;
    pa_mainloop_api* Api = Loop.Api();
    pa_context* Context = nullptr;
    std::string Name, Server;
    pa_time_event* Retry = nullptr;
    // The first connection attempt is under way (bounded by StartLimit).
    bool Starting = true;
    pa_time_event* StartLimit = nullptr;

    bool Connected = false;
    bool SinkKnown = false;
    std::string DefaultSink;
    uint32_t SinkIndex = PA_INVALID_INDEX;
    pa_channel_map Map{};
    pa_cvolume Volume{};
    std::vector<TChannelSide> Sides;
    // Counts the writes of this client: a sink query sent before the last
    // write answers with a volume that write has already replaced.
    uint64_t WriteSeq = 0;
    // The sink the program last read the levels of: a level it writes was
    // worked out from that one's. A write that comes after another sink was
    // taken and before the program read that one (Changed is on its way) is
    // left out, so that no level of one device lands on another: the
    // program reads the new sink and routes it at its own level.
    uint32_t ReadSink = PA_INVALID_INDEX;
    bool WriteMeantForAnother() const { return ReadSink != PA_INVALID_INDEX && ReadSink != SinkIndex; }
    std::function<void()> Changed;
    uint32_t Changes = 0;
    // Changed runs from the event loop, after the handler or the wait in
    // which the change was seen; changes seen meanwhile ride along.
    QObject Reporter;
    bool ReportPosted = false;
    void Report();

    std::unique_ptr<TPlayback> Async;
    // The synchronous sound being heard, and the event loop that runs
    // meanwhile (Wake ends a turn of it, so that the end is seen at once).
    TPlayback* Heard = nullptr;
    QEventLoop* HearingLoop = nullptr;
    std::function<bool()> CutShort;
    // Set while the remap sink is taken back and while streams move: the end
    // waits for these (within their time limits) also after a signal cut
    // everything else short.
    bool NotCutShort = false;

    // One side on both speakers: the remap sink's module while it is loaded,
    // and what it plays.
    uint32_t RemapModule = PA_INVALID_INDEX;
    uint32_t RemapSink = PA_INVALID_INDEX;
    TEarsPlay Ears = TEarsPlay::Stereo;
    // The default sink the server named last.
    std::string ServerDefault;
    // The program is making a sink the default: until the server names it
    // (on PipeWire the session manager does so a moment after the server
    // took it, naming the sink left meanwhile), the names it gives are steps
    // on the way and are not judged; the name it gives then is.
    bool MakingDefault = false;
    // The sinks the server announced since a remap sink was asked for.
    std::vector<uint32_t> NewSinks;
    bool WatchingSinks = false;
    // Counts the server's news of streams (made, moved, gone).
    uint64_t StreamNews = 0;

    // One program's streams routed alone, through this connection, and
    // whether their events are asked for (only while a routing needs them).
    struct TLink : TPulseLink {
        explicit TLink(TState& State) : S(State) {}
        pa_context* Connection() override;
        bool WaitUntil(const std::function<bool()>& Done) override;
        void WakeWaits() override { S.Wake(); }
        void WatchStreams(bool On) override;
        void News() override;
        pa_mainloop_api* LoopApi() override { return S.Api; }
        TState& S;
    };
    TLink Link{*this};
    TPulseStreams Streams{Link};
    bool StreamsWatched = false;

    // The user data of one sink query. libpulse keeps its address until the reply, which is why
    // the queries live in a list, whose nodes do not move.
    struct TSinkQuery {
        TState* S;
        uint64_t Seq;
    };
    // The sink queries under way. A query that goes with its context is
    // cancelled without a call back, so the state owns them, not the reply.
    std::list<TSinkQuery> Queries;

    // Wakes a wait for the server (WaitFor, AwaitStart): what it waits for
    // may have come. A wait serves the connection itself on this thread and
    // looks again after every event it served, so no one needs signalling.
    void Wake();
    void Connect();
    // The server's news of sinks and of itself, and of the streams too while
    // a switch waits for them (Streams) or a program's streams are routed:
    // an idle program hears nothing of others'.
    void Subscribe(bool Streams);
    void LimitStart();
    void EndStart();
    void AwaitStart();
    void ScheduleRetry();
    void Lost();
    void QueryServer();
    void QuerySink(const std::string& SinkName);
    void TakeSink(const pa_sink_info& Info);
    bool SetVolume(const pa_cvolume& NewVolume);
    void StopAsync();
    // Stops the sound being heard, if any: its wait ends.
    void StopHeard();
    void Finish(TPlayback& Playback);
    // How a wait for the server ended.
    enum class TWaitEnd { Done, Lost, CutShort, TimedOut };
    // Waits, the loop locked, until Done holds, the server is lost, the wait
    // is cut short or LimitMs have passed.
    TWaitEnd WaitFor(const std::function<bool()>& Done, int64_t LimitMs);
    TWaitEnd WaitFor(const std::function<bool()>& Done, TSteady::time_point Until);
    // How a wait ends if it ends now; none while it goes on.
    std::optional<TWaitEnd> WaitOver(const std::function<bool()>& Done, TSteady::time_point Until);
    // Waits until the sound has been heard (or failed, or was replaced) as
    // WaitFor does, but outside the call and with Qt's whole event loop
    // running: a synchronous sound lasts seconds, and the program's other
    // work goes on meanwhile. The end of the program cuts it short.
    TWaitEnd Hear(TPlayback& Playback, int64_t LimitMs);
    // The server let a time limit pass: it counts as away, and is connected
    // afresh in the background.
    void Drop();

    // Waits for an operation's answer (Answer.Done); false when it did not
    // come (the operation is then cancelled, so its answer never arrives).
    struct TAnswer {
        TState* S = nullptr;
        bool Done = false;
        int Success = 0;
        uint32_t Index = PA_INVALID_INDEX;
        std::string Name;
        pa_cvolume Volume{};
        std::vector<uint32_t> Modules;
        std::string Wanted; // a module argument's sink name looked for
        uint32_t Moving = 0; // streams still on the sink left or between sinks
    };
    bool Await(pa_operation* Op, TAnswer& Answer);
    bool SetDefault(const std::string& SinkName);
    // Makes the sink the default and waits (at most ServerWaitMs) until the
    // server names it so, or names one chosen elsewhere meanwhile: false
    // only when the server refused it.
    bool MakeDefault(const std::string& SinkName);
    // The index of the sink of that name among those announced since
    // WatchingSinks was set, waiting (at most ServerWaitMs) for it to come;
    // PA_INVALID_INDEX when it did not.
    uint32_t AwaitNewSink(const std::string& SinkName);
    // Waits (at most MoveWaitMs) until no stream is left on the sink From or
    // between two sinks, but those of the server's own modules (a remap
    // sink's stream to its master): the streams that follow the default have
    // arrived on the new one. Moving them on before that can leave them
    // wrongly linked (PipeWire: a stream on its way to a one-channel sink
    // sent on to a stereo one keeps a link from its left channel to the
    // right speaker), so a signal does not cut this wait short.
    void AwaitStreamsMoved(uint32_t From);
    bool Unload(uint32_t Module);
    // Takes back the remap sink: the sink the default again, the module gone.
    void TakeBackEars();
};

namespace {

void SuccessAnswer(pa_context*, int Success, void* User) {
    auto* A = static_cast<TPulseOutput::TState::TAnswer*>(User);
    A->Success = Success;
    A->Done = true;
    A->S->Wake();
}

// A sink's index, name and volume; none when there is no such sink.
void SinkAnswer(pa_context*, const pa_sink_info* Info, int Eol, void* User) {
    auto* A = static_cast<TPulseOutput::TState::TAnswer*>(User);
    if (Eol) {
        A->Done = true;
        A->S->Wake();
        return;
    }
    if (!Info) return;
    A->Index = Info->index;
    A->Name = Info->name ? Info->name : "";
    A->Volume = Info->volume;
}

// Counts the streams on the sink Index or on none, but the modules' own.
void StreamAnswer(pa_context*, const pa_sink_input_info* Info, int Eol, void* User) {
    auto* A = static_cast<TPulseOutput::TState::TAnswer*>(User);
    if (Eol) {
        A->Done = true;
        A->S->Wake();
        return;
    }
    if (Info && Info->owner_module == PA_INVALID_INDEX && (Info->sink == A->Index || Info->sink == PA_INVALID_INDEX))
        ++A->Moving;
}

void IndexAnswer(pa_context*, uint32_t Index, void* User) {
    auto* A = static_cast<TPulseOutput::TState::TAnswer*>(User);
    A->Index = Index;
    A->Done = true;
    A->S->Wake();
}

// Whether a module's argument names a sink whose name begins with Name.
bool NamesSink(const char* Argument, const std::string& Name) {
    if (!Argument) return false;
    const std::string Text = Argument;
    const std::string Key = "sink_name=" + Name;
    for (std::size_t At = Text.find(Key); At != std::string::npos; At = Text.find(Key, At + 1))
        if (At == 0 || Text[At - 1] == ' ') return true;
    return false;
}

// What PipeWire's pulse service answers for the default sink's name while
// it cannot name it.
constexpr const char* UnnamedDefault = "@DEFAULT_SINK@";

bool IsBothEarsSink(const std::string& Name) {
    return Name.rfind(TPulseOutput::BothEarsSinkName, 0) == 0;
}

// The value of "Key=" in a record of words.
std::string RecordValue(const std::string& Record, const std::string& Key) {
    const std::string Prefix = Key + "=";
    std::size_t At = 0;
    while (At < Record.size()) {
        const std::size_t End = std::min(Record.find(' ', At), Record.size());
        if (Record.compare(At, Prefix.size(), Prefix) == 0) return Record.substr(At + Prefix.size(), End - At - Prefix.size());
        At = End + 1;
    }
    return {};
}

} // namespace

void TPulseOutput::TState::Wake() {
    // The waits inside a call look again after every event they serve; the
    // hearing of a sound runs Qt's loop, whose turn ends here.
    if (HearingLoop) HearingLoop->quit();
}

void TPulseOutput::TState::Report() {
    if (!Changed || ReportPosted) return;
    ReportPosted = true;
    QMetaObject::invokeMethod(
        &Reporter,
        [this] {
            ReportPosted = false;
            Changed();
        },
        Qt::QueuedConnection);
}

void TPulseOutput::TState::Connect() {
    Context = pa_context_new(Api, Name.c_str());
    if (!Context) return ScheduleRetry();
    pa_context_set_state_callback(
        Context,
        [](pa_context* C, void* User) {
            auto* S = static_cast<TState*>(User);
            if (C != S->Context) return;
            switch (pa_context_get_state(C)) {
            case PA_CONTEXT_READY:
                S->Connected = true;
                S->Subscribe(false);
                S->QueryServer();
                S->Streams.Connected();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                S->Lost();
                break;
            default:
                break;
            }
        },
        this);
    pa_context_set_subscribe_callback(
        Context,
        [](pa_context*, pa_subscription_event_type_t Type, uint32_t Index, void* User) {
            auto* S = static_cast<TState*>(User);
            const auto Facility = Type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
            const auto Kind = Type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
            if (Facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT) {
                ++S->StreamNews;
                S->Wake();
                S->Streams.Event(Type, Index);
                return;
            }
            if (Facility == PA_SUBSCRIPTION_EVENT_SINK && Kind == PA_SUBSCRIPTION_EVENT_NEW) {
                if (S->WatchingSinks) {
                    S->NewSinks.push_back(Index);
                    S->Wake();
                }
                // The default the server could not name yet may be this one.
                if (!S->SinkKnown) S->QueryServer();
            }
            if (Facility == PA_SUBSCRIPTION_EVENT_SERVER) {
                S->QueryServer(); // the default sink may have changed
            } else if (Facility == PA_SUBSCRIPTION_EVENT_SINK && S->SinkKnown && Index == S->SinkIndex) {
                if (Kind == PA_SUBSCRIPTION_EVENT_REMOVE)
                    S->SinkKnown = false; // the server names the next default
                else
                    S->QuerySink(S->DefaultSink);
            }
        },
        this);
    if (pa_context_connect(Context, Server.empty() ? nullptr : Server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) <
        0)
        Lost();
}

void TPulseOutput::TState::Subscribe(bool Streams) {
    const int Mask = PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER |
                     (Streams || StreamsWatched ? PA_SUBSCRIPTION_MASK_SINK_INPUT : PA_SUBSCRIPTION_MASK_NULL);
    if (pa_operation* Op = pa_context_subscribe(Context, pa_subscription_mask_t(Mask), nullptr, nullptr))
        pa_operation_unref(Op);
}

// Arms a one-shot timer that ends the start phase even if the server never answers, since
// AwaitStart has no time limit of its own.
void TPulseOutput::TState::LimitStart() {
    timeval When;
    pa_gettimeofday(&When);
    pa_timeval_add(&When, StartWaitMs * PA_USEC_PER_MSEC);
    StartLimit = Api->time_new(
        Api, &When, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* User) { static_cast<TState*>(User)->EndStart(); },
        this);
}

void TPulseOutput::TState::EndStart() {
    if (!Starting) return;
    Starting = false;
    if (StartLimit) Api->time_free(StartLimit);
    StartLimit = nullptr;
    Wake();
}

void TPulseOutput::TState::AwaitStart() {
    // StartLimit ends it within StartWaitMs.
    while (Starting)
        Loop.Serve(TSteady::now() + std::chrono::milliseconds(WaitTickMs));
}

void TPulseOutput::TState::ScheduleRetry() {
    // A second report of the same loss keeps the first deadline.
    if (Retry) return;
    timeval When;
    pa_gettimeofday(&When);
    pa_timeval_add(&When, RetryMs * PA_USEC_PER_MSEC);
    Retry = Api->time_new(
        Api, &When,
        [](pa_mainloop_api* A, pa_time_event* Event, const timeval*, void* User) {
            auto* S = static_cast<TState*>(User);
            A->time_free(Event);
            // Cleared before Connect: if that fails at once, ScheduleRetry must find no pending
            // timer, or the reconnection would stop here for good.
            S->Retry = nullptr;
            // The old context is released here and not in Lost, which can run inside that
            // context's own state callback.
            if (S->Context) {
                pa_context_unref(S->Context);
                S->Context = nullptr;
            }
            S->Queries.clear(); // the lost context cancelled them
            S->Connect();
        },
        this);
}

void TPulseOutput::TState::Lost() {
    Streams.Lost();
    RemapModule = PA_INVALID_INDEX;
    RemapSink = PA_INVALID_INDEX;
    Ears = TEarsPlay::Stereo;
    Connected = false;
    SinkKnown = false;
    SinkIndex = PA_INVALID_INDEX;
    DefaultSink.clear();
    if (Context) {
        pa_context_set_state_callback(Context, nullptr, nullptr);
        pa_context_set_subscribe_callback(Context, nullptr, nullptr);
    }
    ScheduleRetry();
    EndStart(); // a failed first attempt is not waited for again
    Wake(); // a waiting sound gives up
}

void TPulseOutput::TState::QueryServer() {
    pa_operation* Op = pa_context_get_server_info(
        Context,
        [](pa_context*, const pa_server_info* Info, void* User) {
            auto* S = static_cast<TState*>(User);
            if (!Info || !Info->default_sink_name) return;
            const std::string Default = Info->default_sink_name;
            // PipeWire's pulse service names no sink while the sink it holds
            // for the default is not complete (made or going): the next
            // change of the server names it.
            if (Default == UnnamedDefault) return;
            S->ServerDefault = Default;
            S->Wake();
            if (S->MakingDefault) return;
            // The remap sink on top of the sink is the program's own doing:
            // the sink stays the one whose levels the program sets.
            if (S->RemapModule != PA_INVALID_INDEX && IsBothEarsSink(Default)) return;
            if (S->RemapModule != PA_INVALID_INDEX && Default != S->DefaultSink) {
                // Another sink was chosen: the remap sink goes with the old
                // one, and Changed lets the program set it up again.
                if (pa_operation* Unload = pa_context_unload_module(S->Context, S->RemapModule, nullptr, nullptr))
                    pa_operation_unref(Unload);
                S->RemapModule = PA_INVALID_INDEX;
                S->RemapSink = PA_INVALID_INDEX;
                S->Ears = TEarsPlay::Stereo;
                S->SinkKnown = false;
            }
            if (Default != S->DefaultSink || !S->SinkKnown) {
                S->DefaultSink = Default;
                S->QuerySink(Default);
            }
        },
        this);
    if (Op) pa_operation_unref(Op);
}

void TPulseOutput::TState::QuerySink(const std::string& SinkName) {
    // The query remembers the write count at its sending. Sent at 4 and answered after a write has
    // raised WriteSeq to 5, it carries the old volume and is dropped, unless it brings a sink that
    // was not known yet.
    TSinkQuery* Query = &Queries.emplace_back(TSinkQuery{this, WriteSeq});
    pa_operation* Op = pa_context_get_sink_info_by_name(
        Context, SinkName.c_str(),
        [](pa_context*, const pa_sink_info* Info, int Eol, void* User) {
            auto* Q = static_cast<TSinkQuery*>(User);
            // The callback comes once with the sink and once more with Eol set, also negative on
            // an error. That last call frees the node, so Q must not be used after it.
            if (Eol) {
                Q->S->Queries.remove_if([Q](const TSinkQuery& Pending) { return &Pending == Q; });
                return;
            }
            TState* S = Q->S;
            // The default may have moved on while the query was under way; the answer for the
            // former sink is ignored.
            if (!Info || Info->name != S->DefaultSink) return;
            // A write of ours went out after this query: its own change event
            // brings the volume it left.
            if (Q->Seq != S->WriteSeq && S->SinkKnown && Info->index == S->SinkIndex) return;
            S->TakeSink(*Info);
        },
        Query);
    // Without an operation no callback will come to remove the node. It is still the last one, as
    // the lock is held.
    if (Op)
        pa_operation_unref(Op);
    else
        Queries.pop_back();
}

void TPulseOutput::TState::TakeSink(const pa_sink_info& Info) {
    // A sink that holds what this client last knew of it brings no news: so
    // come back the client's own writes.
    const bool News = !SinkKnown || Info.index != SinkIndex || !pa_cvolume_equal(&Info.volume, &Volume);
    SinkIndex = Info.index;
    Map = Info.channel_map;
    Volume = Info.volume;
    Sides = SidesOfMap(Map);
    SinkKnown = true;
    EndStart();
    Wake();
    if (News) {
        ++Changes;
        Report();
    }
}

bool TPulseOutput::TState::SetVolume(const pa_cvolume& NewVolume) {
    // The sink holds what this client last wrote or read of it (a change made
    // elsewhere since comes as news): the same again changes nothing, and
    // would only hold the server up before it tells everyone of the first
    // (a volume key writes twice, once for the slider that follows).
    if (pa_cvolume_equal(&NewVolume, &Volume)) return true;
    pa_operation* Op = pa_context_set_sink_volume_by_index(Context, SinkIndex, &NewVolume, nullptr, nullptr);
    if (!Op) return false;
    pa_operation_unref(Op);
    Volume = NewVolume;
    ++WriteSeq;
    return true;
}

void TPulseOutput::TState::StopAsync() {
    if (!Async) return;
    Finish(*Async);
    Async.reset();
}

void TPulseOutput::TState::StopHeard() {
    if (!Heard) return;
    Heard->Replaced = true;
    Finish(*Heard);
    Heard = nullptr;
    Wake();
}

// The same teardown for a playback that Play still owns. It clears the pointers and leaves the
// memory to the caller.
void TPulseOutput::TState::Finish(TPlayback& Playback) {
    if (Playback.Drain) {
        pa_operation_cancel(Playback.Drain);
        pa_operation_unref(Playback.Drain);
        Playback.Drain = nullptr;
    }
    if (Playback.Stream) {
        pa_stream_set_state_callback(Playback.Stream, nullptr, nullptr);
        pa_stream_set_write_callback(Playback.Stream, nullptr, nullptr);
        if (!Playback.Done) pa_stream_disconnect(Playback.Stream);
        pa_stream_unref(Playback.Stream);
        Playback.Stream = nullptr;
    }
}

std::optional<TPulseOutput::TState::TWaitEnd> TPulseOutput::TState::WaitOver(const std::function<bool()>& Done,
                                                                             TSteady::time_point Until) {
    if (Done()) return TWaitEnd::Done;
    if (!Connected) return TWaitEnd::Lost;
    if (CutShort && !NotCutShort && CutShort()) return TWaitEnd::CutShort;
    if (TSteady::now() >= Until) return TWaitEnd::TimedOut;
    return std::nullopt;
}

TPulseOutput::TState::TWaitEnd TPulseOutput::TState::WaitFor(const std::function<bool()>& Done, int64_t LimitMs) {
    return WaitFor(Done, TSteady::now() + std::chrono::milliseconds(LimitMs));
}

TPulseOutput::TState::TWaitEnd TPulseOutput::TState::WaitFor(const std::function<bool()>& Done,
                                                             TSteady::time_point Until) {
    for (;;) {
        if (const auto End = WaitOver(Done, Until)) return *End;
        // Only the connection's own events are served: the program is in the
        // middle of a handler, which Qt's event loop must not interrupt.
        Loop.Serve(std::min(Until, TSteady::now() + std::chrono::milliseconds(WaitTickMs)));
    }
}

TPulseOutput::TState::TWaitEnd TPulseOutput::TState::Hear(TPlayback& Playback, int64_t LimitMs) {
    const auto Until = TSteady::now() + std::chrono::milliseconds(LimitMs);
    TPlayback* const Outer = Heard;
    QEventLoop* const OuterLoop = HearingLoop;
    Heard = &Playback;
    // Handlers run meanwhile make calls of their own: this one's queued
    // requests go out now, and the loop's timers are set for what is left.
    Loop.EndCall();
    const auto Over = [&Playback] { return Playback.Done || Playback.Failed || Playback.Replaced; };
    std::optional<TWaitEnd> End;
    while (!(End = WaitOver(Over, Until))) {
        QEventLoop Turn;
        HearingLoop = &Turn;
        // The time limit and the question whether to cut it short are looked
        // at between turns.
        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(Until - TSteady::now()).count();
        QTimer::singleShot(int(std::clamp<int64_t>(Left, 0, WaitTickMs)), &Turn, &QEventLoop::quit);
        // The application is ending (a handler meanwhile asked it to): no
        // event loop runs any more, and the sound is not waited for.
        const bool Ending = Turn.exec() < 0;
        HearingLoop = OuterLoop;
        if (Ending) {
            End = TWaitEnd::CutShort;
            break;
        }
    }
    Loop.BeginCall();
    if (Heard == &Playback) Heard = Outer;
    return *End;
}

// The background sound goes first, while its context is still connected. Lost then detaches the
// callbacks, so that the disconnect does not report a second loss; the retry timer drops the
// reference.
void TPulseOutput::TState::Drop() {
    StopAsync();
    pa_context* Hung = Context;
    Lost();
    if (Hung) pa_context_disconnect(Hung);
}

bool TPulseOutput::TState::Await(pa_operation* Op, TAnswer& Answer) {
    if (!Op) return false;
    const TWaitEnd End = WaitFor([&Answer] { return Answer.Done; }, ServerWaitMs);
    if (End != TWaitEnd::Done) pa_operation_cancel(Op);
    pa_operation_unref(Op);
    if (End == TWaitEnd::TimedOut) Drop();
    return End == TWaitEnd::Done;
}

bool TPulseOutput::TState::SetDefault(const std::string& SinkName) {
    TAnswer Answer;
    Answer.S = this;
    return Await(pa_context_set_default_sink(Context, SinkName.c_str(), SuccessAnswer, &Answer), Answer) &&
           Answer.Success;
}

bool TPulseOutput::TState::MakeDefault(const std::string& SinkName) {
    const std::string Leaving = ServerDefault;
    MakingDefault = true;
    const bool Set = SetDefault(SinkName);
    if (Set && Connected) {
        // The answers from here on tell the state after the change; on
        // PipeWire the session manager makes it the default a little later.
        // On the way the server names the sink left; another one, not the
        // program's, was chosen meanwhile.
        ServerDefault.clear();
        QueryServer();
        WaitFor(
            [this, &SinkName, &Leaving] {
                return ServerDefault == SinkName || (!ServerDefault.empty() && ServerDefault != Leaving &&
                                                     !IsBothEarsSink(ServerDefault));
            },
            ServerWaitMs);
    }
    MakingDefault = false;
    if (Connected) QueryServer(); // what it names now counts as any change
    return Set;
}

uint32_t TPulseOutput::TState::AwaitNewSink(const std::string& SinkName) {
    const auto Until = TSteady::now() + std::chrono::milliseconds(ServerWaitMs);
    for (std::size_t Next = 0;;) {
        while (Next < NewSinks.size()) {
            TAnswer Answer;
            Answer.S = this;
            if (!Await(pa_context_get_sink_info_by_index(Context, NewSinks[Next++], SinkAnswer, &Answer), Answer))
                return PA_INVALID_INDEX;
            if (Answer.Index != PA_INVALID_INDEX && Answer.Name == SinkName) return Answer.Index;
        }
        if (WaitFor([this, Next] { return NewSinks.size() > Next; }, Until) != TWaitEnd::Done)
            return PA_INVALID_INDEX;
    }
}

void TPulseOutput::TState::AwaitStreamsMoved(uint32_t From) {
    const bool WasNotCutShort = NotCutShort;
    NotCutShort = true;
    const auto Until = TSteady::now() + std::chrono::milliseconds(MoveWaitMs);
    Subscribe(true); // every move after the first list below is heard of
    for (;;) {
        const uint64_t Seen = StreamNews;
        TAnswer Streams;
        Streams.S = this;
        Streams.Index = From;
        if (!Await(pa_context_get_sink_input_info_list(Context, StreamAnswer, &Streams), Streams) ||
            Streams.Moving == 0)
            break;
        if (WaitFor([this, Seen] { return StreamNews != Seen; }, Until) != TWaitEnd::Done) break;
    }
    if (Connected) Subscribe(false);
    NotCutShort = WasNotCutShort;
}

bool TPulseOutput::TState::Unload(uint32_t Module) {
    TAnswer Answer;
    Answer.S = this;
    return Await(pa_context_unload_module(Context, Module, SuccessAnswer, &Answer), Answer) && Answer.Success;
}

pa_context* TPulseOutput::TState::TLink::Connection() {
    return S.Connected ? S.Context : nullptr;
}

bool TPulseOutput::TState::TLink::WaitUntil(const std::function<bool()>& Done) {
    // Putting a program's streams back is what the end must still do when a
    // signal asked for it: only the time limit ends this wait.
    std::function<bool()> Asked = std::move(S.CutShort);
    const TWaitEnd End = S.WaitFor(Done, ServerWaitMs);
    S.CutShort = std::move(Asked);
    if (End == TWaitEnd::TimedOut) S.Drop();
    return End == TWaitEnd::Done;
}

void TPulseOutput::TState::TLink::WatchStreams(bool On) {
    S.StreamsWatched = On;
    if (S.Connected) S.Subscribe(false);
}

void TPulseOutput::TState::TLink::News() {
    ++S.Changes;
    S.Report();
}

void TPulseOutput::TState::TakeBackEars() {
    if (RemapModule == PA_INVALID_INDEX) return;
    const uint32_t Module = RemapModule;
    // The sink the default first: the streams move back to it, not to
    // whichever sink the server would pick once the remap sink is gone.
    NotCutShort = true;
    if (Connected && SinkKnown && MakeDefault(DefaultSink)) AwaitStreamsMoved(RemapSink);
    if (Connected) Unload(Module);
    NotCutShort = false;
    RemapModule = PA_INVALID_INDEX;
    RemapSink = PA_INVALID_INDEX;
    Ears = TEarsPlay::Stereo;
}

TPulseOutput::TPulseOutput(const std::string& Name, const std::string& Server, std::function<void()> Changed)
    : F(std::make_unique<TState>()) {
    F->Name = Name;
    F->Server = Server;
    F->Changed = std::move(Changed);
    TLoopLock Lock(F->Loop);
    F->LimitStart();
    F->Connect();
}

TPulseOutput::~TPulseOutput() {
    {
        TLoopLock Lock(F->Loop);
        F->StopAsync();
        F->Streams.End();
        F->TakeBackEars();
        if (F->Retry) F->Api->time_free(F->Retry);
        F->Retry = nullptr;
        if (F->StartLimit) F->Api->time_free(F->StartLimit);
        F->StartLimit = nullptr;
        if (F->Context) {
            pa_context_set_state_callback(F->Context, nullptr, nullptr);
            pa_context_set_subscribe_callback(F->Context, nullptr, nullptr);
            pa_context_disconnect(F->Context);
            pa_context_unref(F->Context);
            F->Context = nullptr;
        }
    }
}

bool TPulseOutput::WaitReady(int TimeoutMs) {
    const auto Until = TSteady::now() + std::chrono::milliseconds(TimeoutMs);
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    while (!(F->Connected && F->SinkKnown)) {
        const auto Now = TSteady::now();
        if (Now >= Until) return false;
        F->Loop.Serve(std::min(Until, Now + std::chrono::milliseconds(WaitTickMs)));
    }
    return true;
}

bool TPulseOutput::Ready() {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    return F->Connected && F->SinkKnown;
}

uint32_t TPulseOutput::ChannelCount() {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    return F->Connected && F->SinkKnown ? F->Map.channels : 0;
}

uint32_t TPulseOutput::Changes() {
    TLoopLock Lock(F->Loop);
    return F->Changes;
}

uint32_t TPulseOutput::WriteWord(uint32_t Word) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    if (!F->Connected || !F->SinkKnown) return SoundNoDevice;
    if (F->WriteMeantForAnother()) return SoundOk;
    pa_cvolume NewVolume = F->Volume;
    SpreadWord(F->Sides, Word, NewVolume);
    return F->SetVolume(NewVolume) ? SoundOk : SoundFailed;
}

uint32_t TPulseOutput::ReadWord(uint32_t& Word) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    if (!F->Connected || !F->SinkKnown) return SoundNoDevice;
    std::vector<float> Scalars;
    for (unsigned I = 0; I < F->Volume.channels; ++I)
        Scalars.push_back(ScalarFromLevel(LevelOfVolume(F->Volume.values[I])));
    Word = PackedWordFromScalars(F->Sides, Scalars);
    F->ReadSink = F->SinkIndex;
    return SoundOk;
}

uint32_t TPulseOutput::SetMaster(uint32_t Level) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    if (!F->Connected || !F->SinkKnown) return SoundNoDevice;
    if (F->WriteMeantForAnother()) return SoundOk;
    pa_cvolume NewVolume = F->Volume;
    pa_cvolume_scale(&NewVolume, VolumeOfLevel(Level));
    return F->SetVolume(NewVolume) ? SoundOk : SoundFailed;
}

bool TPulseOutput::HasSoundOutput() {
    return true;
}

bool TPulseOutput::ReadLevels(TSideLevels& Levels) {
    uint32_t Word = 0;
    if (ReadWord(Word) != SoundOk) return false;
    Levels = LevelsOfWord(Word);
    return true;
}

bool TPulseOutput::WriteLevels(const TSideLevels& Levels) {
    return WriteWord(WordOfLevels(Levels)) == SoundOk;
}

bool TPulseOutput::HasSides() {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    // The leading colons pick the free function over this method of the same name.
    return !(F->Connected && F->SinkKnown) || ::HasSides(F->Sides);
}

uint32_t TPulseOutput::WriteMasterLevel(uint16_t Level) {
    return SetMaster(Level);
}

bool TPulseOutput::PlayClip(const std::string& Name, bool Wait) {
    const std::string Wave = EmbeddedSound(Name);
    return !Wave.empty() && Play(Wave, Wait);
}

void TPulseOutput::StopClip() {
    TLoopLock Lock(F->Loop);
    F->StopAsync();
    F->StopHeard();
}

std::string TPulseOutput::OutputName() {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    return F->Connected && F->SinkKnown ? F->DefaultSink : std::string();
}

bool TPulseOutput::RestoreSides(const std::string& Output) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    if (!F->Connected) return false;
    TState::TAnswer Answer;
    Answer.S = F.get();
    if (!F->Await(pa_context_get_sink_info_by_name(F->Context, Output.c_str(), SinkAnswer, &Answer), Answer))
        return false;
    if (Answer.Index == PA_INVALID_INDEX) return true; // that sink is gone
    pa_cvolume Even = Answer.Volume;
    pa_cvolume_set(&Even, Even.channels, pa_cvolume_max(&Answer.Volume));
    if (pa_cvolume_equal(&Even, &Answer.Volume)) return true;
    TState::TAnswer Set;
    Set.S = F.get();
    return F->Await(pa_context_set_sink_volume_by_index(F->Context, Answer.Index, &Even, SuccessAnswer, &Set), Set) &&
           Set.Success;
}

std::string TPulseOutput::OneSideOnBothRecord() {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    return std::string("sink_name=") + BothEarsSinkName + " master=" + (F->SinkKnown ? F->DefaultSink : std::string());
}

TEarsPlay TPulseOutput::OneSideOnBoth() {
    TLoopLock Lock(F->Loop);
    return F->Ears;
}

bool TPulseOutput::PlayOneSideOnBoth(TEarsPlay Play) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    if (Play == F->Ears) return true;
    if (Play == TEarsPlay::Stereo || !F->Connected || !F->SinkKnown) {
        F->TakeBackEars();
        return Play == TEarsPlay::Stereo;
    }
    // One channel, the chosen side's: a stereo stream gives it that side
    // alone; handed to the sink as mono, it plays on every speaker.
    const bool Left = Play == TEarsPlay::LeftOnBoth;
    const std::string Sink = std::string(BothEarsSinkName) + (Left ? "_left" : "_right");
    const std::string Arguments = "sink_name=" + Sink + " master=" + F->DefaultSink + " channels=1 channel_map=" +
                                  (Left ? "front-left" : "front-right") +
                                  " master_channel_map=mono"
                                  " sink_properties=device.description=Tembrel-both-ears";
    // The new sink is known by the server's word that it is there, not by
    // the module's index: PipeWire's pulse service may answer the load before
    // it knows the sink, and makes no sink it does not know the default.
    const std::string Master = F->DefaultSink;
    F->NewSinks.clear();
    F->WatchingSinks = true;
    TState::TAnswer Loaded;
    Loaded.S = F.get();
    const bool Answered =
        F->Await(pa_context_load_module(F->Context, "module-remap-sink", Arguments.c_str(), IndexAnswer, &Loaded),
                 Loaded) &&
        Loaded.Index != PA_INVALID_INDEX;
    const uint32_t SinkIndex = Answered ? F->AwaitNewSink(Sink) : PA_INVALID_INDEX;
    F->WatchingSinks = false;
    if (!Answered) {
        F->TakeBackEars();
        return false;
    }
    // The other side's remap sink, if any, goes once the new one plays.
    const uint32_t Old = F->RemapModule;
    // The sink the streams leave: the other side's remap sink or the sink.
    const uint32_t From = Old != PA_INVALID_INDEX ? F->RemapSink : F->SinkIndex;
    F->RemapModule = Loaded.Index;
    F->RemapSink = SinkIndex;
    F->Ears = Play;
    // Another default sink chosen meanwhile: the new remap sink is not
    // wanted (Changed tells, and the program sets it up on that one).
    bool Made = SinkIndex != PA_INVALID_INDEX && F->DefaultSink == Master;
    if (Made) {
        // Its own level is full: the sink's is the one the user sets. A level
        // the server remembers for a sink of this name is not wanted.
        pa_cvolume Full;
        pa_cvolume_set(&Full, 1, PA_VOLUME_NORM);
        if (pa_operation* Op = pa_context_set_sink_volume_by_index(F->Context, SinkIndex, &Full, nullptr, nullptr))
            pa_operation_unref(Op);
        Made = F->MakeDefault(Sink);
        if (Made) F->AwaitStreamsMoved(From);
    }
    if (Old != PA_INVALID_INDEX && F->Connected) F->Unload(Old);
    if (!Made) {
        F->TakeBackEars();
        return false;
    }
    // Another default sink chosen meanwhile dropped it (Changed tells).
    return F->Ears == Play;
}

bool TPulseOutput::UndoOneSideOnBoth(const std::string& Record) {
    const std::string Remap = RecordValue(Record, "sink_name");
    const std::string Master = RecordValue(Record, "master");
    if (Remap.empty()) return true;
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    if (!F->Connected) return false;
    TState::TAnswer Server;
    Server.S = F.get();
    pa_operation* Op = pa_context_get_server_info(
        F->Context,
        [](pa_context*, const pa_server_info* Info, void* User) {
            auto* A = static_cast<TState::TAnswer*>(User);
            if (Info && Info->default_sink_name) A->Name = Info->default_sink_name;
            A->Done = true;
            A->S->Wake();
        },
        &Server);
    if (!F->Await(Op, Server)) return false;
    TState::TAnswer Modules;
    Modules.S = F.get();
    Modules.Wanted = Remap;
    Op = pa_context_get_module_info_list(
        F->Context,
        [](pa_context*, const pa_module_info* Info, int Eol, void* User) {
            auto* A = static_cast<TState::TAnswer*>(User);
            if (Eol) {
                A->Done = true;
                A->S->Wake();
                return;
            }
            if (Info && Info->name && std::string(Info->name) == "module-remap-sink" &&
                NamesSink(Info->argument, A->Wanted))
                A->Modules.push_back(Info->index);
        },
        &Modules);
    if (!F->Await(Op, Modules)) return false;
    // The sink under it the default again, as before, unless the user chose
    // another one since.
    if (Server.Name.rfind(Remap, 0) == 0 && !Master.empty() && F->MakeDefault(Master)) {
        TState::TAnswer Left;
        Left.S = F.get();
        if (F->Await(pa_context_get_sink_info_by_name(F->Context, Server.Name.c_str(), SinkAnswer, &Left), Left) &&
            Left.Index != PA_INVALID_INDEX)
            F->AwaitStreamsMoved(Left.Index);
    }
    for (const uint32_t Module : Modules.Modules)
        if (!F->Unload(Module) && !F->Connected) return false;
    return true;
}

void TPulseOutput::CutShortWhen(std::function<bool()> Asked) {
    TLoopLock Lock(F->Loop);
    // It is asked with the loop locked, so a slow answer would hold up the server's thread as
    // well.
    F->CutShort = std::move(Asked);
}

bool TPulseOutput::Play(const std::string& Wave, bool Sync) {
    TWaveSound Sound;
    try {
        Sound = DecodeWave(Wave);
    } catch (const EError&) {
        return false;
    }
    pa_sample_spec Format;
    Format.format = PA_SAMPLE_S16NE;
    Format.channels = static_cast<uint8_t>(Sound.Channels);
    Format.rate = Sound.SampleRate;
    if (!pa_sample_spec_valid(&Format)) return false;

    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    if (!F->Connected) return false;
    // A new sound replaces one still playing, also one heard synchronously
    // further up (a handler run while it was heard plays this one).
    F->StopAsync();
    F->StopHeard();

    auto Playback = std::make_unique<TPlayback>();
    Playback->Pcm.assign(reinterpret_cast<const char*>(Sound.Samples.data()), Sound.Samples.size() * sizeof(int16_t));
    Playback->Stream = pa_stream_new(F->Context, "Tembrel", &Format, nullptr);
    if (!Playback->Stream) return false;
    TPlayback* P = Playback.get();
    P->S = F.get();
    pa_stream_set_state_callback(
        P->Stream,
        [](pa_stream* Stream, void* User) {
            auto* Pb = static_cast<TPlayback*>(User);
            const pa_stream_state_t State = pa_stream_get_state(Stream);
            if (State == PA_STREAM_FAILED || State == PA_STREAM_TERMINATED) Pb->Failed = true;
            Pb->S->Wake();
        },
        P);
    pa_stream_set_write_callback(
        P->Stream,
        [](pa_stream* Stream, size_t Bytes, void* User) {
            auto* Pb = static_cast<TPlayback*>(User);
            const std::size_t Count = std::min(Bytes, Pb->Pcm.size() - Pb->Written);
            if (Count > 0) {
                pa_stream_write(Stream, Pb->Pcm.data() + Pb->Written, Count, nullptr, 0, PA_SEEK_RELATIVE);
                Pb->Written += Count;
            }
            if (Pb->Written < Pb->Pcm.size() || Pb->Drain) return;
            // All is written: the drain answers when the last sample was heard.
            Pb->Drain = pa_stream_drain(
                Stream,
                [](pa_stream* Drained, int, void* DrainUser) {
                    auto* D = static_cast<TPlayback*>(DrainUser);
                    D->Done = true;
                    pa_stream_disconnect(Drained);
                    D->S->Wake();
                },
                Pb);
        },
        P);
    // A short buffer: the server's default of two seconds would keep a
    // synchronous sound waiting that long after its last sample.
    pa_buffer_attr Buffer;
    Buffer.maxlength = uint32_t(-1);
    Buffer.tlength = uint32_t(pa_usec_to_bytes(BufferUsec, &Format));
    Buffer.prebuf = uint32_t(-1);
    Buffer.minreq = uint32_t(-1);
    Buffer.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(P->Stream, nullptr, &Buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        F->Finish(*P);
        return false;
    }
    // A stream can be taken back only once the server has made it: wait for
    // that (one round trip), so that a next sound can replace this one.
    const TState::TWaitEnd Made =
        F->WaitFor([P] { return pa_stream_get_state(P->Stream) != PA_STREAM_CREATING; }, ServerWaitMs);
    if (Made != TState::TWaitEnd::Done) {
        F->Finish(*P);
        if (Made == TState::TWaitEnd::TimedOut) F->Drop();
        return false;
    }
    if (!Sync) {
        F->Async = std::move(Playback);
        return true;
    }
    const int64_t LengthMs =
        int64_t(Sound.Samples.size()) * 1000 / (int64_t(Sound.SampleRate) * std::max<uint32_t>(Sound.Channels, 1));
    const TState::TWaitEnd Heard = F->Hear(*P, LengthMs + 2 * ServerWaitMs);
    const bool Done = P->Done && !P->Replaced;
    F->Finish(*P);
    if (Heard == TState::TWaitEnd::TimedOut) F->Drop();
    return Done;
}

TProgramRouting TPulseOutput::RouteProgram(uint32_t ProcessId, TProgramSides Sides) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    return F->Streams.Route(ProcessId, Sides);
}

std::string TPulseOutput::ProgramRoutingRecord(uint32_t ProcessId) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    return F->Streams.Record(ProcessId);
}

bool TPulseOutput::UndoProgramRouting(const std::string& Record) {
    TLoopLock Lock(F->Loop);
    F->AwaitStart();
    return F->Streams.Undo(Record);
}
