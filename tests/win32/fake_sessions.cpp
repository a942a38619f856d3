/*
 * Simulates the audio sessions of a device and the table of processes they belong to. Callers
 * reach a session manager through a handle, whose calls pass a check for reentry and one for the
 * service's generation before they touch the shared state; sessions make the same two checks
 * themselves. A level written to a session also goes into a store shared with the manager, from
 * which the next session with the same identifier starts. New sessions are announced on the
 * service's notification thread, but only once the sessions have been enumerated, so a listener
 * has to be registered and the list taken before a session starts.
 */
#include "win32/fake_sessions.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

// True only on the thread that is running a listener's callback, and only for that long. Being
// thread-local, it leaves calls made by other threads during a notification unaffected.
thread_local bool InSessionNotification = false;
// Counts the refused calls of all managers and sessions in the process. Nothing here sets it back,
// so a test compares it with an earlier reading.
std::atomic<int> NotificationFaults{0};

// A call made from within a session notification: the system's session
// manager would wait for its own thread.
HRESULT Reentered() {
    if (!InSessionNotification) return S_OK;
    ++NotificationFaults;
    return E_UNEXPECTED;
}

// The copy belongs to the caller, who frees it with CoTaskMemFree, as for the real identifier
// calls. The size includes the terminating null: with two-byte wchar_t, "abc" takes (3 + 1) * 2 =
// 8 bytes.
HRESULT CopyOut(const std::wstring& Text, LPWSTR* Out) {
    if (!Out) return E_POINTER;
    const size_t Bytes = (Text.size() + 1) * sizeof(wchar_t);
    *Out = static_cast<LPWSTR>(CoTaskMemAlloc(Bytes));
    if (!*Out) return E_OUTOFMEMORY;
    std::wmemcpy(*Out, Text.c_str(), Text.size() + 1);
    return S_OK;
}

// A snapshot of the sessions at the time of the call. It holds a reference to each, so a session
// that expires or is dropped by the manager stays valid, at the same index, until the list is
// released.
class TFakeSessionList : public TFakeCom<IAudioSessionEnumerator> {
public:
    explicit TFakeSessionList(std::vector<TFakeSession*> Sessions) : FSessions(std::move(Sessions)) {
        for (TFakeSession* Session : FSessions)
            Session->AddRef();
    }
    ~TFakeSessionList() override {
        for (TFakeSession* Session : FSessions)
            Session->Release();
    }
    HRESULT STDMETHODCALLTYPE GetCount(int* Count) override {
        *Count = static_cast<int>(FSessions.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSession(int Index, IAudioSessionControl** Session) override {
        *Session = nullptr;
        if (Index < 0 || static_cast<size_t>(Index) >= FSessions.size()) return E_INVALIDARG;
        // This reference is the caller's, separate from the list's own, so the session may outlive
        // the list.
        FSessions[Index]->AddRef();
        *Session = static_cast<IAudioSessionControl2*>(FSessions[Index]);
        return S_OK;
    }

private:
    std::vector<TFakeSession*> FSessions;
};

// A handle on a session manager of one generation of the service.
class TFakeManagerHandle : public TFakeCom<IAudioSessionManager2> {
public:
    // The generation is taken once, here. A handle made in generation 3 keeps asking about 3, and
    // so goes on failing after a restart while a new handle on the same state works.
    explicit TFakeManagerHandle(TFakeSessionManager* State)
        : FState(State), FBorn(FakeAudioService().Generation()) {
        FState->AddRef();
    }
    ~TFakeManagerHandle() override { FState->Release(); }

// Expands to a whole function body, which is why the declarations below run on without semicolons.
// Reentry is checked first, so a call from within a notification is counted even when the service
// is down; the state is reached only when both checks pass.
#define TEMBREL_FORWARD(Call)                                                                                \
    {                                                                                                        \
        HRESULT Alive = Reentered();                                                                         \
        if (SUCCEEDED(Alive)) Alive = FakeAudioService().Check(FBorn);                                       \
        return FAILED(Alive) ? Alive : FState->Call;                                                         \
    }
    HRESULT STDMETHODCALLTYPE GetAudioSessionControl(LPCGUID G, DWORD F, IAudioSessionControl** S) override
        TEMBREL_FORWARD(GetAudioSessionControl(G, F, S)) HRESULT STDMETHODCALLTYPE
        GetSimpleAudioVolume(LPCGUID G, DWORD F, ISimpleAudioVolume** V) override
        TEMBREL_FORWARD(GetSimpleAudioVolume(G, F, V)) HRESULT STDMETHODCALLTYPE
        GetSessionEnumerator(IAudioSessionEnumerator** S) override
        TEMBREL_FORWARD(GetSessionEnumerator(S)) HRESULT STDMETHODCALLTYPE
        RegisterSessionNotification(IAudioSessionNotification* N) override
        TEMBREL_FORWARD(RegisterSessionNotification(N)) HRESULT STDMETHODCALLTYPE
        UnregisterSessionNotification(IAudioSessionNotification* N) override
        TEMBREL_FORWARD(UnregisterSessionNotification(N)) HRESULT STDMETHODCALLTYPE
        RegisterDuckNotification(LPCWSTR S, IAudioVolumeDuckNotification* N) override
        TEMBREL_FORWARD(RegisterDuckNotification(S, N)) HRESULT STDMETHODCALLTYPE
        UnregisterDuckNotification(IAudioVolumeDuckNotification* N) override
        TEMBREL_FORWARD(UnregisterDuckNotification(N))
#undef TEMBREL_FORWARD

            private : TFakeSessionManager* FState;
    int FBorn;
};

} // namespace

// The handle's first reference passes to the caller. Manager gets a reference of its own from the
// handle, so it lives at least as long.
HRESULT NewSessionManagerHandle(TFakeSessionManager& Manager, void** Object) {
    *Object = static_cast<IAudioSessionManager2*>(new TFakeManagerHandle(&Manager));
    return S_OK;
}
// This and ReleaseSessions let code that knows the manager only by its forward declaration hold a
// reference to it.
void AddRefSessions(TFakeSessionManager& Manager) {
    Manager.AddRef();
}
void ReleaseSessions(TFakeSessionManager& Manager) {
    Manager.Release();
}

// ---- Processes ------------------------------------------------------------------

void TFakeProcesses::Add(uint32_t Id, uint32_t Parent, uint64_t Started, std::wstring Image) {
    std::lock_guard<std::mutex> Guard(FLock);
    // An Id already present is replaced as a whole, which is how a process id taken over by
    // another process is played.
    FProcesses[Id] = TProcess{Parent, Started, std::move(Image)};
}

void TFakeProcesses::End(uint32_t Id) {
    std::lock_guard<std::mutex> Guard(FLock);
    FProcesses.erase(Id);
}

std::vector<TProcessEntry> TFakeProcesses::List() {
    std::lock_guard<std::mutex> Guard(FLock);
    std::vector<TProcessEntry> Result;
    for (const auto& [Id, Process] : FProcesses)
        Result.push_back({Id, Process.Parent});
    return Result;
}

uint64_t TFakeProcesses::Started(uint32_t Id) {
    std::lock_guard<std::mutex> Guard(FLock);
    const auto Found = FProcesses.find(Id);
    // 0 stands for an unknown start time, and is also what an Id that is not in the table gives.
    return Found == FProcesses.end() ? 0 : Found->second.Started;
}

bool TFakeProcesses::Runs(uint32_t Id, uint64_t Started) {
    std::lock_guard<std::mutex> Guard(FLock);
    const auto Found = FProcesses.find(Id);
    // A start time of 0 on either side matches anything. With process 7 added as started at 500,
    // Runs(7, 500) and Runs(7, 0) are true, while Runs(7, 600) is false: the id is in use, but by
    // another process.
    return Found != FProcesses.end() &&
           (Started == 0 || Found->second.Started == 0 || Found->second.Started == Started);
}

std::wstring TFakeProcesses::ImagePath(uint32_t Id) {
    std::lock_guard<std::mutex> Guard(FLock);
    const auto Found = FProcesses.find(Id);
    return Found == FProcesses.end() ? std::wstring() : Found->second.Image;
}

// ---- A session ----------------------------------------------------------------------

TFakeSession::TFakeSession(std::shared_ptr<TRememberedLevels> Remembered,
                           std::shared_ptr<std::atomic<bool>> RefusesExpired, uint32_t Process,
                           std::wstring Identifier, std::wstring Instance, std::vector<float> Levels,
                           bool SystemSounds)
    : FRemembered(std::move(Remembered)), FRefusesExpired(std::move(RefusesExpired)),
      FBorn(FakeAudioService().Generation()), FProcess(Process), FIdentifier(std::move(Identifier)),
      FInstance(std::move(Instance)), FSystemSounds(SystemSounds), FLevels(std::move(Levels)) {}

ULONG STDMETHODCALLTYPE TFakeSession::Release() {
    // The count is kept in a local because FRefs no longer exists after the delete.
    const ULONG Left = --FRefs;
    if (Left == 0) delete this;
    return Left;
}

HRESULT STDMETHODCALLTYPE TFakeSession::QueryInterface(REFIID Iid, void** Object) {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    // The object has two interface bases, each with its own IUnknown. IUnknown is answered through
    // the control interface whichever base was asked, since COM compares objects by that pointer.
    if (IsEqualIID(Iid, __uuidof(IUnknown)) || IsEqualIID(Iid, __uuidof(IAudioSessionControl)) ||
        IsEqualIID(Iid, __uuidof(IAudioSessionControl2)))
        *Object = static_cast<IAudioSessionControl2*>(this);
    else if (IsEqualIID(Iid, __uuidof(IChannelAudioVolume)))
        *Object = static_cast<IChannelAudioVolume*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// Read by tests directly, without the checks in Alive, so the levels can still be looked at after
// the service has stopped.
std::vector<float> TFakeSession::Levels() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FLevels;
}

std::vector<GUID> TFakeSession::WriteContexts() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FContexts;
}

// Every interface method that reads or writes the session's state starts with this. Reentry comes
// before the generation, so it is counted on sessions of an old generation too.
HRESULT TFakeSession::Alive() const {
    const HRESULT Result = Reentered();
    return FAILED(Result) ? Result : FakeAudioService().Check(FBorn);
}

HRESULT STDMETHODCALLTYPE TFakeSession::GetState(AudioSessionState* State) {
    const HRESULT Result = Alive();
    if (FAILED(Result)) return Result;
    *State = FExpired ? AudioSessionStateExpired : AudioSessionStateActive;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeSession::GetSessionIdentifier(LPWSTR* Identifier) {
    const HRESULT Result = Alive();
    return FAILED(Result) ? Result : CopyOut(FIdentifier, Identifier);
}

HRESULT STDMETHODCALLTYPE TFakeSession::GetSessionInstanceIdentifier(LPWSTR* Identifier) {
    const HRESULT Result = Alive();
    return FAILED(Result) ? Result : CopyOut(FInstance, Identifier);
}

HRESULT STDMETHODCALLTYPE TFakeSession::GetProcessId(DWORD* Process) {
    const HRESULT Result = Alive();
    if (FAILED(Result)) return Result;
    *Process = FProcess;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeSession::IsSystemSoundsSession() {
    const HRESULT Result = Alive();
    // S_FALSE is a success code as well, so a caller has to compare with S_OK; SUCCEEDED is true
    // for both answers.
    return FAILED(Result) ? Result : (FSystemSounds ? S_OK : S_FALSE);
}

HRESULT STDMETHODCALLTYPE TFakeSession::GetChannelCount(UINT32* Count) {
    const HRESULT Result = Alive();
    if (FAILED(Result)) return Result;
    std::lock_guard<std::mutex> Guard(FLock);
    *Count = static_cast<UINT32>(FLevels.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeSession::GetChannelVolume(UINT32 Index, float* Level) {
    const HRESULT Result = Alive();
    if (FAILED(Result)) return Result;
    std::lock_guard<std::mutex> Guard(FLock);
    if (Index >= FLevels.size()) return E_INVALIDARG;
    *Level = FLevels[Index];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeSession::SetChannelVolume(UINT32 Index, const float Level, LPCGUID Context) {
    const HRESULT Result = Alive();
    if (FAILED(Result)) return Result;
    // The flag is shared with the manager, so changing it affects sessions that already exist.
    // While it is off, an expired session still takes writes, and they are remembered like any
    // others.
    if (FExpired && *FRefusesExpired) return AUDCLNT_E_DEVICE_INVALIDATED;
    std::lock_guard<std::mutex> Guard(FLock);
    // Both ends of the range, 0 and 1, are accepted. A refused write leaves the levels, the
    // contexts and the remembered levels as they were.
    if (Index >= FLevels.size() || Level < 0.0f || Level > 1.0f) return E_INVALIDARG;
    FLevels[Index] = Level;
    // One entry for each accepted write, in order; a missing context is kept as GUID_NULL so that
    // the entries still line up with the writes.
    FContexts.push_back(Context ? *Context : GUID_NULL);
    // What the application's next session starts with.
    std::lock_guard<std::mutex> Keep(FRemembered->Lock);
    // All channels are stored, under the identifier and not the instance, so sessions that share
    // an identifier overwrite each other and the last write stays. Setting channel 1 of {1, 1} to
    // 0.5 stores {1, 0.5}. This lock is taken inside the session's own; taking them the other way
    // round elsewhere could deadlock.
    FRemembered->Levels[FIdentifier] = FLevels;
    return S_OK;
}

// ---- The session manager ------------------------------------------------------------------

TFakeSessionManager::TFakeSessionManager(std::wstring Device) : FDevice(std::move(Device)) {}

TFakeSessionManager::~TFakeSessionManager() {
    ServiceWent();
}

int TFakeSessionManager::Faults() {
    return NotificationFaults;
}

bool TFakeSessionManager::InNotification() {
    return InSessionNotification;
}

std::wstring TFakeSessionManager::IdentifierOf(const std::wstring& Image,
                                               const std::wstring& Grouping) const {
    // With device "dev", image "app.exe" and grouping "g" this gives
    // "{0.0.0.00000000}.{dev}|app.exe%bg". The process id is not part of it, so levels carry over
    // from one run of a program to the next.
    return L"{0.0.0.00000000}.{" + FDevice + L"}|" + Image + L"%b" + Grouping;
}

TComPtr<TFakeSession> TFakeSessionManager::Add(uint32_t Process, const std::wstring& Identifier,
                                               size_t Channels, bool System) {
    // Full level on every channel, unless levels are remembered for exactly this number of
    // channels. After {1, 0.5} was stored, a new session with two channels starts with those, and
    // one with six starts with six times 1.
    std::vector<float> Levels(Channels, 1.0f);
    {
        std::lock_guard<std::mutex> Guard(FRemembered->Lock);
        const auto Kept = FRemembered->Levels.find(Identifier);
        if (Kept != FRemembered->Levels.end() && Kept->second.size() == Channels) Levels = Kept->second;
    }
    std::lock_guard<std::mutex> Guard(FLock);
    // The running number keeps instances apart even when one process opens several sessions with
    // the same identifier: process 12 gets "%12%1" at the end for the manager's first session and
    // "%12%2" for its second.
    const std::wstring Instance =
        Identifier + L"%" + std::to_wstring(Process) + L"%" + std::to_wstring(++FMade);
    auto* Session = new TFakeSession(FRemembered, RefusesExpired, Process, Identifier, Instance,
                                     std::move(Levels), System);
    Session->AddRef(); // the list's
    FSessions.push_back(Session);
    // As on the real system, sessions are not announced until somebody has enumerated them. Before
    // that a listener is registered but hears nothing, and sessions started in the meantime are
    // not announced afterwards.
    if (FListed) {
        for (IAudioSessionNotification* Listener : FListeners) {
            // The delivery runs later on another thread, and by then the listener may be
            // unregistered and the session expired. These two references keep both alive until the
            // call has been made.
            Listener->AddRef();
            Session->AddRef();
            FakeAudioService().DeliverLater([Listener, Session] {
                // Set just around the callback, so that any call the listener makes back into a
                // manager handle or a session on this thread is refused and counted.
                InSessionNotification = true;
                Listener->OnSessionCreated(static_cast<IAudioSessionControl2*>(Session));
                InSessionNotification = false;
                Session->Release();
                Listener->Release();
            });
        }
    }
    // Takes over the reference the session was created with; the list's was added above.
    return TComPtr<TFakeSession>(Session);
}

TComPtr<TFakeSession> TFakeSessionManager::Start(uint32_t Process, const std::wstring& Image, size_t Channels,
                                                 const std::wstring& Grouping) {
    return Add(Process, IdentifierOf(Image, Grouping), Channels, false);
}

TComPtr<TFakeSession> TFakeSessionManager::StartSystemSounds(size_t Channels) {
    // The identifier is fixed for the device, so the levels of the system sounds are remembered
    // like those of an application. The process id is 0.
    return Add(0, L"{0.0.0.00000000}.{" + FDevice + L"}|#%b{A9EF3FD9-4240-455E-A4D5-F2B3301887B2}", Channels,
               true);
}

void TFakeSessionManager::Expire(TFakeSession& Session) {
    // Marked first, so whoever still holds the session sees it expired by the time it has left the
    // list.
    Session.Expire();
    std::lock_guard<std::mutex> Guard(FLock);
    const auto Found = std::find(FSessions.begin(), FSessions.end(), &Session);
    // A session that already left the list, by an earlier Expire or with the service, has no list
    // reference left to give back, so a second call releases nothing.
    if (Found == FSessions.end()) return;
    FSessions.erase(Found);
    Session.Release();
}

std::vector<float> TFakeSessionManager::Remembered(const std::wstring& Identifier) const {
    std::lock_guard<std::mutex> Guard(FRemembered->Lock);
    const auto Kept = FRemembered->Levels.find(Identifier);
    // Empty when nothing was ever written under this identifier: a session that merely started
    // leaves no entry.
    return Kept == FRemembered->Levels.end() ? std::vector<float>() : Kept->second;
}

size_t TFakeSessionManager::ListenerCount() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FListeners.size();
}

// Drops listeners and sessions with the manager's references to them. Sessions held elsewhere are
// not marked expired; they fail through the generation check. The remembered levels and the
// running number stay, so sessions started afterwards get their old levels back.
void TFakeSessionManager::ServiceWent() {
    std::lock_guard<std::mutex> Guard(FLock);
    for (IAudioSessionNotification* Listener : FListeners)
        Listener->Release();
    FListeners.clear();
    for (TFakeSession* Session : FSessions)
        Session->Release();
    FSessions.clear();
    // Announcements wait for a new enumeration, just as for a new manager.
    FListed = false;
}

HRESULT STDMETHODCALLTYPE TFakeSessionManager::GetSessionEnumerator(IAudioSessionEnumerator** Sessions) {
    if (!Sessions) return E_POINTER;
    std::lock_guard<std::mutex> Guard(FLock);
    // Set under the same lock that Add takes, so a session is either in this list or announced to
    // the listeners registered when it starts, without a gap between the two.
    FListed = true;
    *Sessions = new TFakeSessionList(FSessions);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
TFakeSessionManager::RegisterSessionNotification(IAudioSessionNotification* Notification) {
    if (!Notification) return E_POINTER;
    std::lock_guard<std::mutex> Guard(FLock);
    Notification->AddRef();
    // Duplicates are kept: a listener registered twice is called twice for each session and has to
    // be unregistered twice.
    FListeners.push_back(Notification);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
TFakeSessionManager::UnregisterSessionNotification(IAudioSessionNotification* Notification) {
    std::lock_guard<std::mutex> Guard(FLock);
    const auto Found = std::find(FListeners.begin(), FListeners.end(), Notification);
    if (Found == FListeners.end()) return E_INVALIDARG;
    // Removes one registration. An announcement handed over before this still arrives, since it
    // holds its own reference to the listener.
    FListeners.erase(Found);
    Notification->Release();
    return S_OK;
}
