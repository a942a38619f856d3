#include "platform/linux/pulse_streams.h"

#include <pulse/ext-stream-restore.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <unistd.h>

namespace {

// A process whose descendant plays lies at most this deep above it.
constexpr int AncestorLimit = 64;
// A routed stream went while its program still runs: whether the program
// ended is looked at again after this long (the server may tell of a
// stream's end before the process is gone).
constexpr int EndCheckMs = 1000;
// The property that names a stream's entry in the server's memory.
const char RestoreIdProperty[] = "module-stream-restore.id";

// The fields of /proc/PID/stat after the command's name: state, parent, ...
// Empty when there is no such process.
std::vector<std::string> StatFields(uint32_t Process) {
    std::ifstream File("/proc/" + std::to_string(Process) + "/stat");
    std::string Line;
    if (!File || !std::getline(File, Line)) return {};
    const std::size_t NameEnd = Line.rfind(')');
    if (NameEnd == std::string::npos) return {};
    std::istringstream Rest(Line.substr(NameEnd + 1));
    std::vector<std::string> Fields;
    for (std::string Field; Rest >> Field;)
        Fields.push_back(Field);
    return Fields;
}

bool Alive(const std::vector<std::string>& Fields) {
    return Fields.size() > 19 && Fields[0] != "Z" && Fields[0] != "X";
}

TPulseStream StreamOf(const pa_sink_input_info& Info) {
    TPulseStream Stream;
    Stream.Index = Info.index;
    if (const char* Pid = pa_proplist_gets(Info.proplist, PA_PROP_APPLICATION_PROCESS_ID))
        Stream.Process = static_cast<uint32_t>(std::strtoul(Pid, nullptr, 10));
    if (const char* Key = pa_proplist_gets(Info.proplist, RestoreIdProperty)) Stream.Key = Key;
    Stream.Map = Info.channel_map;
    Stream.Volume = Info.volume;
    Stream.Mute = Info.mute != 0;
    Stream.Routable = Info.has_volume && Info.volume_writable &&
                      Info.volume.channels == Info.channel_map.channels && Info.channel_map.channels >= 2 &&
                      HasSides(SidesOfMap(Info.channel_map));
    return Stream;
}

// A record's words: names and maps with their spaces, commas and other
// bytes beyond the plain ones as %XX.
std::string Escaped(const std::string& Text) {
    std::string Result;
    for (const unsigned char C : Text) {
        if (std::isalnum(C) || std::strchr("._:/+-", C)) {
            Result += static_cast<char>(C);
        } else {
            char Hex[4];
            std::snprintf(Hex, sizeof Hex, "%%%02X", C);
            Result += Hex;
        }
    }
    return Result;
}

std::string Unescaped(const std::string& Text) {
    std::string Result;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '%' && I + 2 < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[I + 1])) &&
            std::isxdigit(static_cast<unsigned char>(Text[I + 2]))) {
            Result += static_cast<char>(std::stoi(Text.substr(I + 1, 2), nullptr, 16));
            I += 2;
        } else {
            Result += Text[I];
        }
    }
    return Result;
}

std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> Parts;
    std::size_t At = 0;
    for (;;) {
        const std::size_t End = Text.find(Separator, At);
        Parts.push_back(Text.substr(At, End == std::string::npos ? std::string::npos : End - At));
        if (End == std::string::npos) return Parts;
        At = End + 1;
    }
}

bool SameVolume(const pa_cvolume& A, const pa_cvolume& B) {
    return pa_cvolume_equal(&A, &B) != 0;
}

} // namespace

std::vector<TChannelSide> SidesOfMap(const pa_channel_map& Map) {
    std::vector<TChannelSide> Sides;
    for (unsigned I = 0; I < Map.channels; ++I) {
        switch (Map.map[I]) {
        case PA_CHANNEL_POSITION_FRONT_LEFT:
        case PA_CHANNEL_POSITION_REAR_LEFT:
        case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
        case PA_CHANNEL_POSITION_SIDE_LEFT:
        case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
        case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
            Sides.push_back(TChannelSide::Left);
            break;
        case PA_CHANNEL_POSITION_FRONT_RIGHT:
        case PA_CHANNEL_POSITION_REAR_RIGHT:
        case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
        case PA_CHANNEL_POSITION_SIDE_RIGHT:
        case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
        case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
            Sides.push_back(TChannelSide::Right);
            break;
        default: // mono, centre, LFE, rear and top centre, auxiliary channels
            Sides.push_back(TChannelSide::Centre);
        }
    }
    return Sides;
}

pa_cvolume RoutedStreamVolume(const pa_cvolume& Base, const std::vector<TChannelSide>& Sides,
                              TProgramSides Play) {
    pa_cvolume Result = Base;
    for (unsigned I = 0; I < Result.channels; ++I) {
        const TChannelSide Side = I < Sides.size() ? Sides[I] : TChannelSide::Centre;
        const bool Plays = Play == TProgramSides::Both ||
                           (Play == TProgramSides::LeftOnly && Side == TChannelSide::Left) ||
                           (Play == TProgramSides::RightOnly && Side == TChannelSide::Right);
        if (!Plays) Result.values[I] = PA_VOLUME_MUTED;
    }
    return Result;
}

bool IsOneSided(const pa_cvolume& Volume, const std::vector<TChannelSide>& Sides) {
    bool LeftPlays = false, RightPlays = false, HasLeft = false, HasRight = false;
    for (unsigned I = 0; I < Volume.channels && I < Sides.size(); ++I) {
        const bool Plays = Volume.values[I] != PA_VOLUME_MUTED;
        if (Sides[I] == TChannelSide::Left) {
            HasLeft = true;
            LeftPlays = LeftPlays || Plays;
        } else if (Sides[I] == TChannelSide::Right) {
            HasRight = true;
            RightPlays = RightPlays || Plays;
        }
    }
    return HasLeft && HasRight && LeftPlays != RightPlays;
}

pa_cvolume PutBackVolume(const pa_cvolume& Now, const pa_cvolume* Before,
                         const std::vector<TChannelSide>& Sides) {
    bool AsBefore = Before && Before->channels == Now.channels && !IsOneSided(*Before, Sides);
    for (unsigned I = 0; AsBefore && I < Now.channels; ++I)
        AsBefore = Now.values[I] == PA_VOLUME_MUTED || Now.values[I] == Before->values[I];
    if (AsBefore) return *Before;
    pa_cvolume Even = Now;
    pa_cvolume_set(&Even, Now.channels, pa_cvolume_max(&Now));
    return Even;
}

uint64_t ProcessStart(uint32_t Process) {
    if (Process == 0) return 0;
    const std::vector<std::string> Fields = StatFields(Process);
    return Alive(Fields) ? std::strtoull(Fields[19].c_str(), nullptr, 10) : 0;
}

bool DescendsFrom(uint32_t Process, uint32_t Ancestor) {
    for (int Depth = 0; Depth < AncestorLimit && Process > 1; ++Depth) {
        if (Process == Ancestor) return true;
        const std::vector<std::string> Fields = StatFields(Process);
        if (Fields.size() < 2) return false;
        Process = static_cast<uint32_t>(std::strtoul(Fields[1].c_str(), nullptr, 10));
    }
    return Process == Ancestor && Ancestor != 0;
}

std::string WriteStreamsRecord(const TStreamsRecord& Record) {
    std::string Text = "pid=" + std::to_string(Record.Process) + " start=" + std::to_string(Record.Start);
    for (const auto& [Name, Remembered] : Record.Keys) {
        char Map[PA_CHANNEL_MAP_SNPRINT_MAX];
        pa_channel_map_snprint(Map, sizeof Map, &Remembered.Map);
        Text += " key=" + Escaped(Name) + "," + Escaped(Map) + "," +
                std::to_string(pa_cvolume_max(&Remembered.Volume)) + "," + (Remembered.Mute ? "1" : "0");
    }
    return Text;
}

bool ReadStreamsRecord(const std::string& Text, TStreamsRecord& Record) {
    Record = TStreamsRecord();
    bool HasProcess = false;
    for (const std::string& Word : Split(Text, ' ')) {
        if (Word.rfind("pid=", 0) == 0) {
            Record.Process = static_cast<uint32_t>(std::strtoul(Word.c_str() + 4, nullptr, 10));
            HasProcess = true;
        } else if (Word.rfind("start=", 0) == 0) {
            Record.Start = std::strtoull(Word.c_str() + 6, nullptr, 10);
        } else if (Word.rfind("key=", 0) == 0) {
            const std::vector<std::string> Parts = Split(Word.substr(4), ',');
            if (Parts.size() != 4) continue;
            TRememberedStream Remembered;
            if (!pa_channel_map_parse(&Remembered.Map, Unescaped(Parts[1]).c_str())) continue;
            const auto Level = static_cast<pa_volume_t>(std::strtoul(Parts[2].c_str(), nullptr, 10));
            pa_cvolume_set(&Remembered.Volume, Remembered.Map.channels,
                           std::min<pa_volume_t>(Level, PA_VOLUME_MAX));
            Remembered.Mute = Parts[3] == "1";
            const std::string Name = Unescaped(Parts[0]);
            if (!Name.empty()) Record.Keys[Name] = Remembered;
        }
    }
    return HasProcess;
}

// ---- The work that waits for the server's answers ---------------------------

// One piece of work with the server, in steps: each step sends its requests
// and the next runs once they are all answered. Owned by the streams' list
// (a wait may give up while answers are still to come) until it is done.
struct TPulseStreams::TJob {
    TPulseStreams* Owner = nullptr;
    int Pending = 0;
    bool Failed = false;
    bool Done = false;
    std::deque<std::function<void(TJob&)>> Steps;

    // What the steps learn.
    std::vector<TPulseStream> Streams;
    bool PipeWire = false;
    bool MemoryRead = false;
    struct TEntry {
        std::string Name, Device;
        pa_channel_map Map{};
        pa_cvolume Volume{};
        bool Mute = false;
    };
    std::vector<TEntry> Memory;

    // Sends one request; false (the job failed) when it could not be sent.
    bool Send(pa_operation* Op) {
        if (!Op) {
            Failed = true;
            return false;
        }
        pa_operation_unref(Op);
        ++Pending;
        return true;
    }
    void Answered() {
        --Pending;
        Go();
    }
    // Runs the steps for which nothing is to come any more.
    void Go() {
        while (Pending == 0 && !Done) {
            if (Steps.empty()) {
                Done = true;
                Owner->FLink.WakeWaits();
                return;
            }
            std::function<void(TJob&)> Step = std::move(Steps.front());
            Steps.pop_front();
            if (!Owner->FLink.Connection()) {
                Failed = true;
                continue;
            }
            Step(*this);
        }
    }
};

namespace {

using TJob = TPulseStreams::TJob;

void ListAnswer(pa_context*, const pa_sink_input_info* Info, int Eol, void* User) {
    auto* Job = static_cast<TJob*>(User);
    if (Eol) {
        if (Eol < 0) Job->Failed = true;
        Job->Answered();
    } else if (Info) {
        Job->Streams.push_back(StreamOf(*Info));
    }
}

void ServerAnswer(pa_context*, const pa_server_info* Info, void* User) {
    auto* Job = static_cast<TJob*>(User);
    Job->PipeWire = Info && Info->server_name && std::strstr(Info->server_name, "PipeWire");
    Job->Answered();
}

void MemoryAnswer(pa_context*, const pa_ext_stream_restore_info* Info, int Eol, void* User) {
    auto* Job = static_cast<TJob*>(User);
    if (Eol) {
        // A server without the memory (no stream-restore) answers with a
        // failure: nothing to put right there.
        Job->MemoryRead = Eol > 0;
        Job->Answered();
    } else if (Info && Info->name) {
        TJob::TEntry Entry;
        Entry.Name = Info->name;
        if (Info->device) Entry.Device = Info->device;
        Entry.Map = Info->channel_map;
        Entry.Volume = Info->volume;
        Entry.Mute = Info->mute != 0;
        Job->Memory.push_back(std::move(Entry));
    }
}

// A stream gone meanwhile refuses its volume: nothing is left of it to put
// back, so that is no failure.
void VolumeAnswer(pa_context*, int, void* User) {
    static_cast<TJob*>(User)->Answered();
}

void WriteAnswer(pa_context*, int Success, void* User) {
    auto* Job = static_cast<TJob*>(User);
    if (!Success) Job->Failed = true;
    Job->Answered();
}

} // namespace

TPulseStreams::TPulseStreams(TPulseLink& Link) : FLink(Link), FOwn(static_cast<uint32_t>(getpid())) {}

TPulseStreams::~TPulseStreams() = default;

void TPulseStreams::End() {
    PutBack(true);
    if (FEndCheck) FLink.LoopApi()->time_free(FEndCheck);
    FEndCheck = nullptr;
}

bool TPulseStreams::Busy() const {
    return FProcess != 0 || !FChanged.empty() || !FKeys.empty();
}

std::shared_ptr<TJob> TPulseStreams::Start(std::deque<std::function<void(TJob&)>> Steps) {
    FJobs.remove_if([](const std::shared_ptr<TJob>& Job) { return Job->Done; });
    auto Job = std::make_shared<TJob>();
    Job->Owner = this;
    Job->Steps = std::move(Steps);
    FJobs.push_back(Job);
    Job->Go();
    return Job;
}

bool TPulseStreams::Wait(const std::shared_ptr<TJob>& Job) {
    return FLink.WaitUntil([&Job] { return Job->Done; }) && !Job->Failed;
}

void TPulseStreams::ListStep(TJob& Job) {
    Job.Streams.clear();
    Job.Send(pa_context_get_sink_input_info_list(FLink.Connection(), ListAnswer, &Job));
}

bool TPulseStreams::OfProgram(const TPulseStream& Stream, uint32_t Process) const {
    // This program's own sounds (the talking clock) are never another's,
    // also when it was started from the program that has the focus.
    return Stream.Process != 0 && Stream.Process != FOwn && DescendsFrom(Stream.Process, Process);
}

void TPulseStreams::SetVolume(uint32_t Index, const pa_cvolume& Volume, TJob* Job) {
    pa_context* Context = FLink.Connection();
    if (!Context) return;
    if (Job)
        Job->Send(pa_context_set_sink_input_volume(Context, Index, &Volume, VolumeAnswer, Job));
    else if (pa_operation* Op = pa_context_set_sink_input_volume(Context, Index, &Volume, nullptr, nullptr))
        pa_operation_unref(Op);
}

bool TPulseStreams::Mine(const TPulseStream& Stream) const {
    if (FProcess == 0) return false;
    return FChanged.count(Stream.Index) || OfProgram(Stream, FProcess);
}

void TPulseStreams::Watch(bool On) {
    if (FWatching == On) return;
    FWatching = On;
    FLink.WatchStreams(On);
}

void TPulseStreams::Seen(const TPulseStream& Stream, bool New, TJob* Job) {
    if (!Stream.Routable) return;
    const std::vector<TChannelSide> Sides = SidesOfMap(Stream.Map);
    if (FSides != TProgramSides::Both && Mine(Stream)) {
        const auto Known = FChanged.find(Stream.Index);
        const pa_cvolume Before = Known != FChanged.end() ? Known->second.Before : Stream.Volume;
        // A side the user raised meanwhile (the player's own volume) is
        // silenced again; the level that plays is the stream's.
        const pa_cvolume Base = PutBackVolume(Stream.Volume, &Before, Sides);
        const pa_cvolume Wanted = RoutedStreamVolume(Base, Sides, FSides);
        FChanged[Stream.Index] = TChanged{Stream.Key, Before};
        if (!Stream.Key.empty()) {
            const bool NewKey = !FKeys.count(Stream.Key);
            FKeys[Stream.Key] = TRememberedStream{Stream.Map, Base, Stream.Mute};
            if (NewKey && !Job) FLink.News();
        }
        if (!SameVolume(Wanted, Stream.Volume)) SetVolume(Stream.Index, Wanted, Job);
        return;
    }
    // Another program's stream that the server started one-sided from what
    // it remembered of this routing.
    if (New && !FChanged.count(Stream.Index) && FKeys.count(Stream.Key) && IsOneSided(Stream.Volume, Sides))
        SetVolume(Stream.Index, PutBackVolume(Stream.Volume, nullptr, Sides), Job);
}

std::shared_ptr<TJob> TPulseStreams::PutBackJob(std::map<uint32_t, TChanged> Changed,
                                                std::map<std::string, TRememberedStream> Keys, uint32_t Tree,
                                                uint64_t TreeStart) {
    struct TWork {
        std::map<uint32_t, TChanged> Changed;
        std::map<std::string, TRememberedStream> Keys;
        uint32_t Tree;
        uint64_t TreeStart;
        std::set<uint32_t> Handled;
    };
    auto Work = std::make_shared<TWork>(TWork{std::move(Changed), std::move(Keys), Tree, TreeStart, {}});
    // A stream one-sided under one of the keys, or of the program of the
    // record, gets both sides at its loudest.
    auto Stray = [Work](const TPulseStream& Stream) {
        if (!Stream.Routable || !IsOneSided(Stream.Volume, SidesOfMap(Stream.Map))) return false;
        if (!Stream.Key.empty() && Work->Keys.count(Stream.Key)) return true;
        return Work->Tree != 0 && Stream.Process != 0 && ProcessStart(Work->Tree) == Work->TreeStart &&
               DescendsFrom(Stream.Process, Work->Tree);
    };
    std::deque<std::function<void(TJob&)>> Steps;
    Steps.push_back([this](TJob& Job) {
        Job.Send(pa_context_get_server_info(FLink.Connection(), ServerAnswer, &Job));
        ListStep(Job);
    });
    // The streams changed back, the stray ones both-sided. The server saves
    // what they get for their next start, unless one goes before: what it
    // remembers is put right below all the same, as for a stream gone.
    Steps.push_back([this, Work, Stray](TJob& Job) {
        for (const TPulseStream& Stream : Job.Streams) {
            const std::vector<TChannelSide> Sides = SidesOfMap(Stream.Map);
            const auto Known = Work->Changed.find(Stream.Index);
            pa_cvolume Wanted = Stream.Volume;
            if (Known != Work->Changed.end())
                Wanted = PutBackVolume(Stream.Volume, &Known->second.Before, Sides);
            else if (Stray(Stream))
                Wanted = PutBackVolume(Stream.Volume, nullptr, Sides);
            else
                continue;
            Work->Handled.insert(Stream.Index);
            if (!Stream.Key.empty())
                Work->Keys[Stream.Key] = TRememberedStream{Stream.Map, Wanted, Stream.Mute};
            if (!SameVolume(Wanted, Stream.Volume)) SetVolume(Stream.Index, Wanted, &Job);
        }
        if (!Work->Keys.empty()) Job.Send(pa_ext_stream_restore_read(FLink.Connection(), MemoryAnswer, &Job));
    });
    // What the server remembers under the keys, both-sided again.
    Steps.push_back([this, Work](TJob& Job) {
        if (Work->Keys.empty() || !Job.MemoryRead) return;
        for (const auto& [Name, Remembered] : Work->Keys) {
            const auto Entry = std::find_if(Job.Memory.begin(), Job.Memory.end(),
                                            [&Name = Name](const TJob::TEntry& E) { return E.Name == Name; });
            pa_ext_stream_restore_info Info{};
            Info.name = Name.c_str();
            if (Job.PipeWire) {
                // It lists what it keeps only in part, and what it lists may
                // be older than what it keeps: written as known. It hands a
                // write on only when the listed entry changes, so an entry
                // listed as this one already is first written a step off.
                Info.channel_map = Remembered.Map;
                Info.volume = Remembered.Volume;
                Info.mute = Remembered.Mute;
                if (Entry != Job.Memory.end() && Entry->Mute == Info.mute &&
                    SameVolume(Entry->Volume, Info.volume) &&
                    pa_channel_map_equal(&Entry->Map, &Info.channel_map)) {
                    pa_ext_stream_restore_info Off = Info;
                    for (unsigned I = 0; I < Off.volume.channels; ++I) {
                        const pa_volume_t Value = Off.volume.values[I];
                        Off.volume.values[I] = Value > 0 ? Value - 1 : Value + 1;
                    }
                    Job.Send(pa_ext_stream_restore_write(FLink.Connection(), PA_UPDATE_REPLACE, &Off, 1, 0,
                                                         WriteAnswer, &Job));
                }
            } else if (Entry != Job.Memory.end() && Entry->Volume.channels == Entry->Map.channels &&
                       IsOneSided(Entry->Volume, SidesOfMap(Entry->Map))) {
                Info.channel_map = Entry->Map;
                Info.volume = PutBackVolume(Entry->Volume, nullptr, SidesOfMap(Entry->Map));
                Info.device = Entry->Device.empty() ? nullptr : Entry->Device.c_str();
                Info.mute = Entry->Mute;
            } else {
                continue;
            }
            Job.Send(pa_ext_stream_restore_write(FLink.Connection(), PA_UPDATE_REPLACE, &Info, 1, 0,
                                                 WriteAnswer, &Job));
        }
    });
    // A stream that started meanwhile from what was remembered before.
    Steps.push_back([this](TJob& Job) { ListStep(Job); });
    Steps.push_back([this, Work, Stray](TJob& Job) {
        for (const TPulseStream& Stream : Job.Streams)
            if (!Work->Handled.count(Stream.Index) && Stray(Stream))
                SetVolume(Stream.Index, PutBackVolume(Stream.Volume, nullptr, SidesOfMap(Stream.Map)), &Job);
    });
    Steps.push_back([this](TJob&) {
        if (!Busy()) Watch(false);
    });
    return Start(std::move(Steps));
}

bool TPulseStreams::PutBack(bool Wait) {
    if (!Busy()) return true;
    std::map<uint32_t, TChanged> Changed;
    std::map<std::string, TRememberedStream> Keys;
    Changed.swap(FChanged);
    Keys.swap(FKeys);
    FProcess = 0;
    FStart = 0;
    FSides = TProgramSides::Both;
    const std::shared_ptr<TJob> Job = PutBackJob(std::move(Changed), std::move(Keys), 0, 0);
    return !Wait || this->Wait(Job);
}

TProgramRouting TPulseStreams::Route(uint32_t Process, TProgramSides Sides) {
    if (!FLink.Connection()) return TProgramRouting::Failed;
    if (Sides == TProgramSides::Both || Process == 0)
        return PutBack(true) ? TProgramRouting::Routed : TProgramRouting::Failed;
    const uint64_t Start = ProcessStart(Process);
    if (FProcess != 0 && (FProcess != Process || FStart != Start)) PutBack(true);
    if (Start == 0) return TProgramRouting::NoStreams; // the program is gone
    const std::shared_ptr<TJob> Listing = this->Start({[this](TJob& Job) { ListStep(Job); }});
    if (!Wait(Listing)) return TProgramRouting::Failed;
    const bool Plays =
        std::any_of(Listing->Streams.begin(), Listing->Streams.end(),
                    [this, Process](const TPulseStream& S) { return S.Routable && OfProgram(S, Process); });
    if (!Plays) return TProgramRouting::NoStreams;
    FProcess = Process;
    FStart = Start;
    FSides = Sides;
    Watch(true);
    const std::vector<TPulseStream> Streams = Listing->Streams;
    const std::shared_ptr<TJob> Routing = this->Start({[this, Streams](TJob& Job) {
        for (const TPulseStream& Stream : Streams)
            Seen(Stream, false, &Job);
    }});
    return Wait(Routing) ? TProgramRouting::Routed : TProgramRouting::Failed;
}

std::string TPulseStreams::Record(uint32_t Process) {
    if (!FLink.Connection() || Process == 0) return {};
    TStreamsRecord Record;
    Record.Process = Process;
    Record.Start = ProcessStart(Process);
    const std::shared_ptr<TJob> Listing = Start({[this](TJob& Job) { ListStep(Job); }});
    Wait(Listing);
    bool Plays = false;
    for (const TPulseStream& Stream : Listing->Streams) {
        if (!Stream.Routable || !OfProgram(Stream, Process)) continue;
        Plays = true;
        if (Stream.Key.empty()) continue;
        const auto Known = FChanged.find(Stream.Index);
        const std::vector<TChannelSide> Sides = SidesOfMap(Stream.Map);
        Record.Keys[Stream.Key] = TRememberedStream{
            Stream.Map,
            PutBackVolume(Stream.Volume, Known != FChanged.end() ? &Known->second.Before : &Stream.Volume,
                          Sides),
            Stream.Mute};
    }
    // What this routing changed and has not put back yet goes with it.
    for (const auto& [Name, Remembered] : FKeys)
        Record.Keys[Name] = Remembered;
    if (!Plays && Record.Keys.empty()) return {};
    return WriteStreamsRecord(Record);
}

bool TPulseStreams::Undo(const std::string& Text) {
    TStreamsRecord Record;
    if (!ReadStreamsRecord(Text, Record)) return true; // nothing this can put back
    if (!FLink.Connection()) return false;
    return Wait(PutBackJob({}, std::move(Record.Keys), Record.Process, Record.Start));
}

void TPulseStreams::Event(pa_subscription_event_type_t Type, uint32_t Index) {
    const auto Kind = Type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (Kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
        if (FChanged.erase(Index) && FProcess != 0) CheckEnd();
        return;
    }
    if (!FWatching || !FLink.Connection()) return;
    // Another program's change is its own; a new stream may be the
    // program's, or one the server started one-sided for another.
    if (Kind == PA_SUBSCRIPTION_EVENT_CHANGE && !FChanged.count(Index)) return;
    pa_operation* Op = pa_context_get_sink_input_info(
        FLink.Connection(), Index,
        Kind == PA_SUBSCRIPTION_EVENT_NEW ? &TPulseStreams::NewAnswer : &TPulseStreams::ChangeAnswer, this);
    if (Op) pa_operation_unref(Op);
}

void TPulseStreams::NewAnswer(pa_context*, const pa_sink_input_info* Info, int Eol, void* User) {
    if (!Eol && Info) static_cast<TPulseStreams*>(User)->Seen(StreamOf(*Info), true, nullptr);
}

void TPulseStreams::ChangeAnswer(pa_context*, const pa_sink_input_info* Info, int Eol, void* User) {
    if (!Eol && Info) static_cast<TPulseStreams*>(User)->Seen(StreamOf(*Info), false, nullptr);
}

void TPulseStreams::CheckEnd() {
    if (FProcess == 0) return;
    if (ProcessStart(FProcess) != FStart) {
        // The program ended: what it left changed goes back, and its next
        // start begins two-sided.
        PutBack(false);
        return;
    }
    timeval When;
    pa_gettimeofday(&When);
    pa_timeval_add(&When, EndCheckMs * PA_USEC_PER_MSEC);
    if (FEndCheck) {
        FLink.LoopApi()->time_restart(FEndCheck, &When);
        return;
    }
    FEndCheck = FLink.LoopApi()->time_new(
        FLink.LoopApi(), &When,
        [](pa_mainloop_api* Api, pa_time_event* Event, const timeval*, void* User) {
            auto* Streams = static_cast<TPulseStreams*>(User);
            Api->time_free(Event);
            Streams->FEndCheck = nullptr;
            if (Streams->FProcess != 0 && ProcessStart(Streams->FProcess) != Streams->FStart &&
                Streams->FLink.Connection())
                Streams->PutBack(false);
        },
        this);
}

void TPulseStreams::Connected() {
    if (FProcess == 0 || FSides == TProgramSides::Both) return;
    // The streams of the routed program that are there now (after a restart
    // of the server) are routed as those that come.
    Start({[this](TJob& Job) { ListStep(Job); },
           [this](TJob& Job) {
               const std::vector<TPulseStream> Streams = Job.Streams;
               for (const TPulseStream& Stream : Streams)
                   Seen(Stream, false, nullptr);
           }});
}

void TPulseStreams::Lost() {
    // The server's streams went with the connection; what it remembers
    // stays, and so does the routing, for the next connection.
    FChanged.clear();
    FJobs.clear();
}
