#pragma once
// TSessionRouter: one program's sound routed alone. The audio sessions of
// the default render endpoint whose process is the program's, or one it
// started, get the routing through the session's own channel volumes
// (IChannelAudioVolume): the silenced side's channels and the centre ones at
// 0, the others at the session's level. Other programs, the system sounds
// and this program's own voice are left as they are.
//
// What the system does that shapes it:
// - The system keeps a session's channel levels for the application (the
//   session identifier: its executable and its session grouping, on that
//   endpoint) past the session's end, the program's restart and the
//   machine's: the application's next session starts with them. So every
//   change is taken back on a live session; and a session that could not be
//   put back in time, or one an earlier run left one-sided (the record), is
//   watched for: the application's next session that starts one-sided is
//   put back as it appears.
// - New sessions are told through IAudioSessionNotification, on a thread of
//   the system's, once the session list was enumerated (after the
//   registration); the callback must neither block nor call the session
//   manager (TSessionCallback queues the session).
// - A session control stays valid while it is held, also once its session
//   expired: the levels can still be put back after the program ended.
// - A session's channel count is that of its stream format: the endpoint's
//   channel map holds when the counts agree, else the usual layout for the
//   count. A session with one channel cannot be routed.
//
// Every method runs on the endpoint's thread (TEndpointWorker), which also
// releases every interface it obtained.
#include "platform/win32/audio/channel_map.h"
#include "platform/win32/audio/com_ptr.h"
#include "platform/win32/audio/endpoint_events.h"
#include "platform/win32/audio/process_tree.h"
#include "platform/win32/audio/session_callback.h"
#include "ports/sound_port.h"
#include "sound/channel_sides.h"

#include <windows.h>

#include <audioclient.h>
#include <audiopolicy.h>
#include <mmdeviceapi.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TSessionRouter {
public:
    TSessionRouter(std::shared_ptr<TEndpointEvents> Events, TProcessTable& Processes);
    ~TSessionRouter() { Abandon(); }
    TSessionRouter(const TSessionRouter&) = delete;
    TSessionRouter& operator=(const TSessionRouter&) = delete;

    // Lets go of every session and of the endpoint without putting anything
    // back: the program's end has asked for what it wants put back before,
    // and what an end without that leaves is the next start's to undo.
    void Abandon();

    // A program's routing lasts: its new sessions are routed as they come,
    // and the owner calls Recheck now and then.
    bool Lasts() const { return FProcess != 0; }

    // The endpoint was opened: Device, the channel sides of its mix. A
    // lasting routing goes onto its sessions, and the sessions watched for
    // are looked for among them.
    HRESULT Attach(IMMDevice& Device, const std::vector<TChannelSide>& Sides);
    // The endpoint is let go (a new default, a failure): its sessions are
    // put back and let go; a lasting routing goes onto the next one attached.
    void Detach();
    // The endpoint's speaker layout changed.
    HRESULT SidesChanged(const std::vector<TChannelSide>& Sides);

    // TSoundPort::RouteProgram on the attached endpoint. A failure of the
    // sound system is returned as well (Result then Failed), so that the
    // owner can make its objects again.
    HRESULT Route(uint32_t Process, TProgramSides Sides, TProgramRouting& Result);
    // TSoundPort::ProgramRoutingRecord: the session identifiers of the
    // program's sessions now and the executables of its processes (process
    // numbers do not outlive a restart; these do), with what is still
    // watched for, so that a new record keeps it.
    std::string Record(uint32_t Process);
    // TSoundPort::UndoProgramRouting over every active render endpoint:
    // every session the record names that plays one-sided is put back. What
    // it names that plays nowhere now is watched for; Done is then false.
    HRESULT Undo(IMMDeviceEnumerator& Enumerator, const std::string& Record, bool& Done);

    // The sessions told since the last call: the routed program's are
    // routed, those watched for put back.
    void ProcessNotifications();
    // While a routing lasts: its end when the program ended, the routing put
    // back onto sessions that lost it. A failure of the sound system is
    // returned.
    HRESULT Recheck();

private:
    struct TSession {
        TComPtr<IAudioSessionControl2> Control;
        TComPtr<IChannelAudioVolume> Channels;
        std::wstring Instance;   // this session alone
        std::wstring Identifier; // what the system keeps the levels by
        uint32_t Process = 0;
        std::vector<float> Before; // its levels without the routing
    };
    // What a session says of itself; false for one that is not a program's
    // (the system sounds, one of several processes) or has expired.
    struct TFacts {
        uint32_t Process = 0;
        std::wstring Instance;
        std::wstring Identifier;
    };
    struct TNoCase {
        bool operator()(const std::wstring& A, const std::wstring& B) const;
    };

    bool Inspect(IAudioSessionControl2& Control, TFacts& Facts);
    std::set<uint32_t> Tree(uint32_t Root);
    std::vector<TChannelSide> SidesOf(size_t Count) const;
    bool IsRouted(const std::wstring& Instance) const;
    // The sessions of an endpoint now.
    static HRESULT SessionsOf(IAudioSessionManager2& Manager,
                              std::vector<TComPtr<IAudioSessionControl2>>& Sessions);
    // Listens to the attached endpoint's session manager (once) and lists its
    // sessions; Unlisten lets it go, QuietWhenIdle when nothing is routed
    // or watched for.
    HRESULT Listen(std::vector<TComPtr<IAudioSessionControl2>>& Listed);
    void Unlisten();
    void QuietWhenIdle();
    // A session came into view (listed, or Told): routed when it is the
    // routed program's, put back when it is watched for.
    HRESULT Offer(IAudioSessionControl2& Control, bool Told);
    // A session of the program made ready to be routed; S_FALSE for one that
    // cannot be (one channel, no channel volumes).
    HRESULT Prepare(IAudioSessionControl2& Control, const TFacts& Facts, TSession& Session);
    HRESULT Apply(TSession& Session);
    HRESULT PutBack(TSession& Session);
    // Every routed session put back and forgotten; one that could not be is
    // watched for. The first failure of the sound system, or S_OK.
    HRESULT PutBackAll();
    // The routing over: every session put back, the program forgotten.
    HRESULT Forget();
    // Whether a session is watched for (Image: its executable, when that
    // was asked).
    bool IsWatched(const TFacts& Facts, std::wstring& Image);
    // A one-sided session played on both sides again; Playing when it plays
    // both now.
    HRESULT Unroute(IAudioSessionControl2& Control, bool& Playing);
    HRESULT Write(IChannelAudioVolume& Channels, const std::vector<float>& Levels);

    std::shared_ptr<TEndpointEvents> FEvents;
    TProcessTable& FProcesses;
    TComPtr<IMMDevice> FDevice;
    std::vector<TChannelSide> FSides;
    TComPtr<IAudioSessionManager2> FManager;
    TComPtr<TSessionCallback> FCallback;
    bool FRegistered = false;
    // The routing: the program, when it started, its processes, the side kept.
    uint32_t FProcess = 0;
    uint64_t FStarted = 0;
    std::set<uint32_t> FTree;
    TChannelSide FKept = TChannelSide::Left;
    std::vector<TSession> FSessions;
    // Watched for. The session identifiers whose levels the system keeps
    // one-sided as far as is known: the last levels written to a session of
    // theirs were a routing's (a write that failed does not change what it
    // keeps), or an earlier run's record names them. And the executables
    // such a record names.
    std::set<std::wstring> FOneSided;
    std::set<std::wstring, TNoCase> FWatchedImages;
};
