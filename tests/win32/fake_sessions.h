#pragma once
// Fakes of an endpoint's audio sessions and of the system's processes, for
// routing one program's sound.
//
// They behave as the documented system does where it matters:
// - Each session belongs to one process, has a channel count of its own (its
//   stream's) and its own channel volumes.
// - The system keeps a session's channel levels for its application (its
//   session identifier: the executable and the grouping, on that endpoint);
//   the application's next session starts with them, after the session
//   expired, after the program's restart and after a restart of the audio
//   service.
// - A session expires when its program lets go of its last stream or ends:
//   it leaves the session list; a control that is held stays valid and its
//   levels can still be set (set ExpiredRefusesWrites for a system that
//   does not take them any more).
// - New sessions are told to the registered notifications on the service's
//   thread, a little later than their start, and only once the session
//   list was enumerated; a call into a session or the manager from within
//   that callback counts as a fault (on the system it may hang) and fails.
// - After a stop of the audio service the sessions and the managers made
//   before it fail for good; the programs start new sessions.
#include "platform/win32/audio/process_tree.h"
#include "win32/fake_core_audio.h"

#include <map>
#include <memory>

// The system's processes.
class TFakeProcesses final : public TProcessTable {
public:
    // Started: when it started, growing with later processes (0: the system
    // does not tell).
    void Add(uint32_t Id, uint32_t Parent, uint64_t Started, std::wstring Image);
    void End(uint32_t Id);

    std::atomic<uint32_t> Own{1};
    std::atomic<uint32_t> Shell{0};

    std::vector<TProcessEntry> List() override;
    uint64_t Started(uint32_t Id) override;
    bool Runs(uint32_t Id, uint64_t Started) override;
    std::wstring ImagePath(uint32_t Id) override;
    uint32_t OwnProcess() override { return Own; }
    uint32_t ShellProcess() override { return Shell; }

private:
    struct TProcess {
        uint32_t Parent;
        uint64_t Started;
        std::wstring Image;
    };
    std::mutex FLock;
    std::map<uint32_t, TProcess> FProcesses;
};

// What the system keeps of each application's session levels.
struct TRememberedLevels {
    std::mutex Lock;
    std::map<std::wstring, std::vector<float>> Levels; // by session identifier
};

class TFakeSession final : public IAudioSessionControl2, public IChannelAudioVolume {
public:
    TFakeSession(std::shared_ptr<TRememberedLevels> Remembered,
                 std::shared_ptr<std::atomic<bool>> RefusesExpired, uint32_t Process, std::wstring Identifier,
                 std::wstring Instance, std::vector<float> Levels, bool SystemSounds);

    std::vector<float> Levels() const;
    bool Expired() const { return FExpired; }
    // Its program let go of its last stream, or ended.
    void Expire() { FExpired = true; }
    const std::wstring& Identifier() const { return FIdentifier; }
    // The contexts of the writes, in order.
    std::vector<GUID> WriteContexts() const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override;

    // IAudioSessionControl, IAudioSessionControl2
    HRESULT STDMETHODCALLTYPE GetState(AudioSessionState* State) override;
    HRESULT STDMETHODCALLTYPE GetDisplayName(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIconPath(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIconPath(LPCWSTR, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGroupingParam(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetGroupingParam(LPCGUID, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterAudioSessionNotification(IAudioSessionEvents*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnregisterAudioSessionNotification(IAudioSessionEvents*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetSessionIdentifier(LPWSTR* Identifier) override;
    HRESULT STDMETHODCALLTYPE GetSessionInstanceIdentifier(LPWSTR* Identifier) override;
    HRESULT STDMETHODCALLTYPE GetProcessId(DWORD* Process) override;
    HRESULT STDMETHODCALLTYPE IsSystemSoundsSession() override;
    HRESULT STDMETHODCALLTYPE SetDuckingPreference(BOOL) override { return E_NOTIMPL; }

    // IChannelAudioVolume
    HRESULT STDMETHODCALLTYPE GetChannelCount(UINT32* Count) override;
    HRESULT STDMETHODCALLTYPE SetChannelVolume(UINT32 Index, const float Level, LPCGUID Context) override;
    HRESULT STDMETHODCALLTYPE GetChannelVolume(UINT32 Index, float* Level) override;
    HRESULT STDMETHODCALLTYPE SetAllVolumes(UINT32, const float*, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAllVolumes(UINT32, float*) override { return E_NOTIMPL; }

private:
    ~TFakeSession() = default;
    // S_OK when a call may go on: the service runs for it, and it is not
    // made from within a session notification.
    HRESULT Alive() const;

    std::atomic<ULONG> FRefs{1};
    std::shared_ptr<TRememberedLevels> FRemembered;
    std::shared_ptr<std::atomic<bool>> FRefusesExpired;
    const int FBorn;
    const uint32_t FProcess;
    const std::wstring FIdentifier, FInstance;
    const bool FSystemSounds;
    std::atomic<bool> FExpired{false};
    mutable std::mutex FLock;
    std::vector<float> FLevels;
    std::vector<GUID> FContexts;
};

// The session manager of one endpoint, reached through handles
// (TFakeDevice::Activate) that fail once the service has gone.
class TFakeSessionManager : public TFakeCom<IAudioSessionManager2> {
public:
    // Device: the endpoint's name within the session identifiers.
    explicit TFakeSessionManager(std::wstring Device);
    ~TFakeSessionManager() override;

    // A process starts playing: a new session of Channels channels for the
    // application Image (the grouping: Grouping), with the levels the system
    // kept for it, else at full level. Told to the notifications later.
    TComPtr<TFakeSession> Start(uint32_t Process, const std::wstring& Image, size_t Channels,
                                const std::wstring& Grouping = L"{00000000-0000-0000-0000-000000000000}");
    // The system sounds' session.
    TComPtr<TFakeSession> StartSystemSounds(size_t Channels);
    // The session expires and leaves the list.
    void Expire(TFakeSession& Session);
    // The levels kept for an application's next session (empty: none).
    std::vector<float> Remembered(const std::wstring& Identifier) const;
    // The session identifier of an application's sessions here.
    std::wstring IdentifierOf(const std::wstring& Image,
                              const std::wstring& Grouping = L"{00000000-0000-0000-0000-000000000000}") const;
    size_t ListenerCount() const;
    // The service stopped: the registrations and the sessions are gone, the
    // kept levels stay.
    void ServiceWent();

    // Whether an expired session refuses new levels.
    std::shared_ptr<std::atomic<bool>> RefusesExpired = std::make_shared<std::atomic<bool>>(false);

    // Calls from within a session notification, over all fakes.
    static int Faults();
    // True on the service's thread while a session notification runs.
    static bool InNotification();

    HRESULT STDMETHODCALLTYPE GetAudioSessionControl(LPCGUID, DWORD, IAudioSessionControl**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetSimpleAudioVolume(LPCGUID, DWORD, ISimpleAudioVolume**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetSessionEnumerator(IAudioSessionEnumerator** Sessions) override;
    HRESULT STDMETHODCALLTYPE RegisterSessionNotification(IAudioSessionNotification* Notification) override;
    HRESULT STDMETHODCALLTYPE UnregisterSessionNotification(IAudioSessionNotification* Notification) override;
    HRESULT STDMETHODCALLTYPE RegisterDuckNotification(LPCWSTR, IAudioVolumeDuckNotification*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnregisterDuckNotification(IAudioVolumeDuckNotification*) override {
        return E_NOTIMPL;
    }

private:
    TComPtr<TFakeSession> Add(uint32_t Process, const std::wstring& Identifier, size_t Channels, bool System);

    const std::wstring FDevice;
    std::shared_ptr<TRememberedLevels> FRemembered = std::make_shared<TRememberedLevels>();
    mutable std::mutex FLock;
    std::vector<TFakeSession*> FSessions; // each with a reference
    std::vector<IAudioSessionNotification*> FListeners;
    bool FListed = false; // the session list was taken: new sessions are told
    int FMade = 0;
};
