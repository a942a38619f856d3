#include "platform/win32/audio/session_router.h"

#include "platform/win32/audio/endpoint_output.h"
#include "platform/win32/win32_text.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace {

// A level difference smaller than this is no difference.
constexpr float LevelTolerance = 1e-4f;

// GetProcessId's answer for a session of several processes
// (AUDCLNT_S_NO_SINGLE_PROCESS): routing it would route other programs too.
constexpr HRESULT NoSingleProcess = MAKE_HRESULT(SEVERITY_SUCCESS, 0x889, 0x00D);

// A refusal of what was asked, not a sign that the objects are lost; here
// also a session that offers no channel levels.
bool IsSessionRefusal(HRESULT Result) {
    return IsRefusal(Result) || Result == E_NOINTERFACE;
}

// A session's own calls answer this once the session is gone from its
// endpoint (disconnected, its device removed): the session, not the sound
// system, is lost.
bool IsSessionGone(HRESULT Result) {
    return Result == AUDCLNT_E_DEVICE_INVALIDATED;
}

// A failure that tells of the sound system, not of what was asked of one
// session.
bool IsLoss(HRESULT Result) {
    return FAILED(Result) && !IsSessionRefusal(Result) && !IsSessionGone(Result);
}

std::wstring Taken(LPWSTR Text) {
    std::wstring Result = Text ? std::wstring(Text) : std::wstring();
    CoTaskMemFree(Text);
    return Result;
}

float Loudest(const std::vector<float>& Levels) {
    return Levels.empty() ? 0.0f : *std::max_element(Levels.begin(), Levels.end());
}

// Some channels silent while another sounds: how a routing leaves a session.
bool IsOneSided(const std::vector<float>& Levels) {
    const float Top = Loudest(Levels);
    return Top > LevelTolerance &&
           std::any_of(Levels.begin(), Levels.end(), [](float Level) { return Level <= LevelTolerance; });
}

// The levels with the silent channels at the loudest one's level.
std::vector<float> Unrouted(std::vector<float> Levels) {
    if (!IsOneSided(Levels)) return Levels;
    const float Top = Loudest(Levels);
    for (float& Level : Levels)
        if (Level <= LevelTolerance) Level = Top;
    return Levels;
}

HRESULT ReadLevels(IChannelAudioVolume& Channels, std::vector<float>& Levels) {
    UINT32 Count = 0;
    HRESULT Result = Channels.GetChannelCount(&Count);
    if (FAILED(Result)) return Result;
    Levels.assign(Count, 0.0f);
    for (UINT32 I = 0; I < Count; ++I) {
        Result = Channels.GetChannelVolume(I, &Levels[I]);
        if (FAILED(Result)) return Result;
    }
    return S_OK;
}

HRESULT ChannelsOf(IAudioSessionControl2& Control, TComPtr<IChannelAudioVolume>& Channels) {
    const HRESULT Result = Control.QueryInterface(__uuidof(IChannelAudioVolume), Channels.PutVoid());
    if (SUCCEEDED(Result) && !Channels) return E_NOINTERFACE;
    return Result;
}

HRESULT ManagerOf(IMMDevice& Device, TComPtr<IAudioSessionManager2>& Manager) {
    const HRESULT Result =
        Device.Activate(__uuidof(IAudioSessionManager2), CLSCTX_INPROC_SERVER, nullptr, Manager.PutVoid());
    if (SUCCEEDED(Result) && !Manager) return E_NOINTERFACE;
    return Result;
}

// ---- The record: one line, its items apart by tabs, "s:" a session
// identifier, "p:" an executable's path. Neither holds a control character.

const char SessionItem[] = "s:";
const char ImageItem[] = "p:";

bool Recordable(const std::wstring& Text) {
    return !Text.empty() &&
           std::none_of(Text.begin(), Text.end(), [](wchar_t C) { return C < 0x20 || C == 0x7F; });
}

void AddItem(std::string& Record, const char* Kind, const std::wstring& Text) {
    if (!Recordable(Text)) return;
    if (!Record.empty()) Record += '\t';
    Record += Kind;
    Record += WideToUtf8(Text);
}

} // namespace

bool TSessionRouter::TNoCase::operator()(const std::wstring& A, const std::wstring& B) const {
    // As the file system compares names.
    return CompareStringOrdinal(A.c_str(), static_cast<int>(A.size()), B.c_str(), static_cast<int>(B.size()),
                                TRUE) == CSTR_LESS_THAN;
}

TSessionRouter::TSessionRouter(std::shared_ptr<TEndpointEvents> Events, TProcessTable& Processes)
    : FEvents(std::move(Events)), FProcesses(Processes) {}

void TSessionRouter::Abandon() {
    FSessions.clear();
    Unlisten();
    FDevice.Reset();
    FSides.clear();
    FProcess = 0;
    FStarted = 0;
    FTree.clear();
    FOneSided.clear();
    FWatchedImages.clear();
}

// ---- What a session is ------------------------------------------------------------

bool TSessionRouter::Inspect(IAudioSessionControl2& Control, TFacts& Facts) {
    if (Control.IsSystemSoundsSession() == S_OK) return false;
    AudioSessionState State = AudioSessionStateInactive;
    if (FAILED(Control.GetState(&State)) || State == AudioSessionStateExpired) return false;
    DWORD Process = 0;
    const HRESULT Owner = Control.GetProcessId(&Process);
    if (FAILED(Owner) || Owner == NoSingleProcess || Process == 0) return false;
    // The program's own voice keeps playing as it is.
    if (Process == FProcesses.OwnProcess()) return false;
    LPWSTR Text = nullptr;
    if (FAILED(Control.GetSessionInstanceIdentifier(&Text))) return false;
    Facts.Instance = Taken(Text);
    Text = nullptr;
    if (FAILED(Control.GetSessionIdentifier(&Text))) return false;
    Facts.Identifier = Taken(Text);
    Facts.Process = Process;
    return !Facts.Instance.empty();
}

std::set<uint32_t> TSessionRouter::Tree(uint32_t Root) {
    return ProcessTree(Root, FProcesses.List(), FProcesses.OwnProcess(), FProcesses.ShellProcess(),
                       [this](uint32_t Id) { return FProcesses.Started(Id); });
}

std::vector<TChannelSide> TSessionRouter::SidesOf(size_t Count) const {
    // A session's stream mostly has the mix format, whose map the endpoint
    // read; a stream of another count has the usual layout of its count.
    if (Count == FSides.size()) return FSides;
    return ChannelSides(0, static_cast<uint32_t>(Count));
}

bool TSessionRouter::IsRouted(const std::wstring& Instance) const {
    return std::any_of(FSessions.begin(), FSessions.end(),
                       [&](const TSession& Session) { return Session.Instance == Instance; });
}

// ---- Listening ------------------------------------------------------------------

HRESULT TSessionRouter::SessionsOf(IAudioSessionManager2& Manager,
                                   std::vector<TComPtr<IAudioSessionControl2>>& Sessions) {
    Sessions.clear();
    TComPtr<IAudioSessionEnumerator> List;
    HRESULT Result = Manager.GetSessionEnumerator(List.Put());
    if (SUCCEEDED(Result) && !List) Result = E_POINTER;
    if (FAILED(Result)) return Result;
    int Count = 0;
    Result = List->GetCount(&Count);
    if (FAILED(Result)) return Result;
    for (int I = 0; I < Count; ++I) {
        TComPtr<IAudioSessionControl> Session;
        if (FAILED(List->GetSession(I, Session.Put())) || !Session) continue;
        TComPtr<IAudioSessionControl2> Control;
        if (SUCCEEDED(Session->QueryInterface(__uuidof(IAudioSessionControl2), Control.PutVoid())) && Control)
            Sessions.push_back(std::move(Control));
    }
    return S_OK;
}

HRESULT TSessionRouter::Listen(std::vector<TComPtr<IAudioSessionControl2>>& Listed) {
    Listed.clear();
    if (!FManager) {
        if (!FDevice) return E_NOTFOUND;
        TComPtr<IAudioSessionManager2> Manager;
        const HRESULT Result = ManagerOf(*FDevice.Get(), Manager);
        if (FAILED(Result)) return Result;
        FManager = std::move(Manager);
        FCallback = TComPtr<TSessionCallback>(new TSessionCallback(FEvents));
        // Without the notification only the sessions there now are routed.
        FRegistered = SUCCEEDED(FManager->RegisterSessionNotification(FCallback.Get()));
    }
    // The system tells of new sessions only once the list was taken, after
    // the registration: a session started in between is in the list.
    return SessionsOf(*FManager.Get(), Listed);
}

void TSessionRouter::Unlisten() {
    if (FManager && FRegistered) FManager->UnregisterSessionNotification(FCallback.Get());
    FRegistered = false;
    FManager.Reset();
    FCallback.Reset();
}

void TSessionRouter::QuietWhenIdle() {
    if (!Lasts() && FOneSided.empty() && FWatchedImages.empty()) Unlisten();
}

// ---- Levels -------------------------------------------------------------------------

HRESULT TSessionRouter::Write(IChannelAudioVolume& Channels, const std::vector<float>& Levels) {
    // Silence first, so that no moment plays both sides.
    for (const bool Silent : {true, false}) {
        for (UINT32 I = 0; I < Levels.size(); ++I) {
            if ((Levels[I] == 0.0f) != Silent) continue;
            float Now = 0;
            if (SUCCEEDED(Channels.GetChannelVolume(I, &Now)) && std::fabs(Now - Levels[I]) < LevelTolerance)
                continue;
            const HRESULT Result = Channels.SetChannelVolume(I, Levels[I], &FEvents->OwnContext);
            if (FAILED(Result)) return Result;
        }
    }
    return S_OK;
}

HRESULT TSessionRouter::Prepare(IAudioSessionControl2& Control, const TFacts& Facts, TSession& Session) {
    HRESULT Result = ChannelsOf(Control, Session.Channels);
    if (Result == E_NOINTERFACE) return S_FALSE;
    if (FAILED(Result)) return Result;
    std::vector<float> Levels;
    Result = ReadLevels(*Session.Channels.Get(), Levels);
    if (FAILED(Result)) return Result;
    if (!HasSides(SidesOf(Levels.size()))) return S_FALSE;
    Control.AddRef();
    Session.Control = TComPtr<IAudioSessionControl2>(&Control);
    Session.Instance = Facts.Instance;
    Session.Identifier = Facts.Identifier;
    Session.Process = Facts.Process;
    // A session that starts one-sided got that from a routing (the system
    // keeps an application's levels): without the routing it plays both.
    Session.Before = Unrouted(std::move(Levels));
    return S_OK;
}

HRESULT TSessionRouter::Apply(TSession& Session) {
    UINT32 Count = 0;
    const HRESULT Result = Session.Channels->GetChannelCount(&Count);
    if (FAILED(Result)) return Result;
    if (Count != Session.Before.size()) {
        // Its stream format changed: the new channels at its loudest level.
        const float Top = Session.Before.empty() ? 1.0f : Loudest(Session.Before);
        Session.Before.assign(Count, Top);
    }
    const std::vector<TChannelSide> Sides = SidesOf(Count);
    if (!HasSides(Sides)) return S_FALSE;
    std::vector<float> Levels(Count, 0.0f);
    for (UINT32 I = 0; I < Count; ++I)
        if (Sides[I] == FKept) Levels[I] = Session.Before[I];
    // Marked before the write: one that fails may have set a channel.
    FOneSided.insert(Session.Identifier);
    return Write(*Session.Channels.Get(), Levels);
}

HRESULT TSessionRouter::PutBack(TSession& Session) {
    UINT32 Count = 0;
    const HRESULT Result = Session.Channels->GetChannelCount(&Count);
    if (FAILED(Result)) return Result;
    if (Count != Session.Before.size()) Session.Before.assign(Count, Loudest(Session.Before));
    const HRESULT Written = Write(*Session.Channels.Get(), Session.Before);
    if (SUCCEEDED(Written)) FOneSided.erase(Session.Identifier);
    return Written;
}

HRESULT TSessionRouter::PutBackAll() {
    HRESULT First = S_OK;
    for (TSession& Session : FSessions) {
        // One that fails stays marked one-sided: the application's next
        // session would start with what is left.
        const HRESULT Result = PutBack(Session);
        if (IsLoss(Result) && SUCCEEDED(First)) First = Result;
    }
    FSessions.clear();
    return First;
}

HRESULT TSessionRouter::Forget() {
    const HRESULT Back = PutBackAll();
    FProcess = 0;
    FStarted = 0;
    FTree.clear();
    QuietWhenIdle();
    return Back;
}

HRESULT TSessionRouter::Unroute(IAudioSessionControl2& Control, bool& Playing) {
    Playing = false;
    TComPtr<IChannelAudioVolume> Channels;
    HRESULT Result = ChannelsOf(Control, Channels);
    if (FAILED(Result)) return Result;
    std::vector<float> Levels;
    Result = ReadLevels(*Channels.Get(), Levels);
    if (SUCCEEDED(Result) && IsOneSided(Levels)) Result = Write(*Channels.Get(), Unrouted(Levels));
    Playing = SUCCEEDED(Result);
    return Result;
}

bool TSessionRouter::IsWatched(const TFacts& Facts, std::wstring& Image) {
    // Also another copy of the routed program: it shares the levels the
    // system keeps.
    Image = FWatchedImages.empty() ? std::wstring() : FProcesses.ImagePath(Facts.Process);
    return FOneSided.count(Facts.Identifier) || (!Image.empty() && FWatchedImages.count(Image));
}

// ---- Sessions coming into view ------------------------------------------------------

HRESULT TSessionRouter::Offer(IAudioSessionControl2& Control, bool Told) {
    TFacts Facts;
    if (!Inspect(Control, Facts) || IsRouted(Facts.Instance)) return S_OK;
    if (Lasts()) {
        // A process started since the tree was taken.
        if (Told && !FTree.count(Facts.Process)) FTree = Tree(FProcess);
        if (FTree.count(Facts.Process)) {
            TSession Session;
            const HRESULT Result = Prepare(Control, Facts, Session);
            if (Result != S_OK) return FAILED(Result) ? Result : S_OK;
            FSessions.push_back(std::move(Session));
            return Apply(FSessions.back());
        }
    }
    std::wstring Image;
    if (!IsWatched(Facts, Image)) return S_OK;
    bool Playing = false;
    const HRESULT Result = Unroute(Control, Playing);
    if (Playing) {
        FOneSided.erase(Facts.Identifier);
        if (!Image.empty()) FWatchedImages.erase(Image);
    }
    return Result;
}

HRESULT TSessionRouter::Attach(IMMDevice& Device, const std::vector<TChannelSide>& Sides) {
    Device.AddRef();
    FDevice = TComPtr<IMMDevice>(&Device);
    FSides = Sides;
    if (!Lasts() && FOneSided.empty() && FWatchedImages.empty()) return S_OK;
    std::vector<TComPtr<IAudioSessionControl2>> Listed;
    HRESULT Result = Listen(Listed);
    if (SUCCEEDED(Result)) {
        if (Lasts()) FTree = Tree(FProcess);
        for (const TComPtr<IAudioSessionControl2>& Control : Listed) {
            const HRESULT Offered = Offer(*Control.Get(), false);
            if (IsLoss(Offered) && SUCCEEDED(Result)) Result = Offered;
        }
    }
    QuietWhenIdle();
    return Result;
}

void TSessionRouter::Detach() {
    PutBackAll();
    Unlisten();
    FDevice.Reset();
    FSides.clear();
}

HRESULT TSessionRouter::SidesChanged(const std::vector<TChannelSide>& Sides) {
    FSides = Sides;
    HRESULT Result = S_OK;
    for (TSession& Session : FSessions) {
        const HRESULT Applied = Apply(Session);
        if (FAILED(Applied) && SUCCEEDED(Result)) Result = Applied;
    }
    return Result;
}

void TSessionRouter::ProcessNotifications() {
    if (!FCallback) return;
    for (const TComPtr<IAudioSessionControl>& Told : FCallback->Take()) {
        TComPtr<IAudioSessionControl2> Control;
        if (SUCCEEDED(Told->QueryInterface(__uuidof(IAudioSessionControl2), Control.PutVoid())) && Control)
            Offer(*Control.Get(), true);
    }
    QuietWhenIdle();
}

// ---- The routing ----------------------------------------------------------------------

HRESULT TSessionRouter::Route(uint32_t Process, TProgramSides Sides, TProgramRouting& Result) {
    Result = TProgramRouting::Failed;
    if (Sides == TProgramSides::Both) {
        const HRESULT Back = Forget();
        if (FAILED(Back)) return Back;
        Result = TProgramRouting::Routed;
        return S_OK;
    }
    // Listened to before the list is taken: a session that starts from now
    // on is told.
    std::vector<TComPtr<IAudioSessionControl2>> Listed;
    HRESULT Status = Listen(Listed);
    if (FAILED(Status)) {
        QuietWhenIdle();
        return Status;
    }
    const std::set<uint32_t> Processes = Tree(Process);
    const bool Same = Process == FProcess;
    std::vector<TSession> Fresh;
    for (const TComPtr<IAudioSessionControl2>& Control : Listed) {
        TFacts Facts;
        if (!Inspect(*Control.Get(), Facts) || !Processes.count(Facts.Process)) continue;
        if (Same && IsRouted(Facts.Instance)) continue;
        TSession Session;
        const HRESULT Prepared = Prepare(*Control.Get(), Facts, Session);
        if (Prepared == S_OK)
            Fresh.push_back(std::move(Session));
        else if (IsLoss(Prepared))
            Status = Prepared;
    }
    if (Fresh.empty() && !(Same && !FSessions.empty())) {
        // Nothing of it can be routed: everything stays as it was.
        QuietWhenIdle();
        if (FAILED(Status)) return Status;
        Result = TProgramRouting::NoStreams;
        return S_OK;
    }
    if (!Same) {
        PutBackAll();
        FProcess = Process;
        FStarted = FProcesses.Started(Process);
    }
    FTree = Processes;
    FKept = Sides == TProgramSides::LeftOnly ? TChannelSide::Left : TChannelSide::Right;
    for (TSession& Session : Fresh)
        FSessions.push_back(std::move(Session));
    bool Any = false;
    for (auto It = FSessions.begin(); It != FSessions.end();) {
        const HRESULT Applied = Apply(*It);
        if (IsSessionGone(Applied)) {
            It = FSessions.erase(It);
            continue;
        }
        if (Applied == S_OK) Any = true;
        if (FAILED(Applied) && SUCCEEDED(Status) && !IsSessionRefusal(Applied)) Status = Applied;
        ++It;
    }
    // Every session it had became one of one channel meanwhile.
    if (!Any && SUCCEEDED(Status)) Result = TProgramRouting::NoStreams;
    if (Any) Result = TProgramRouting::Routed;
    return Any ? S_OK : Status;
}

HRESULT TSessionRouter::Recheck() {
    if (!Lasts()) return S_OK;
    if (!FProcesses.Runs(FProcess, FStarted)) {
        // The program ended: what it leaves is put back now, so that its
        // next start plays both sides.
        return Forget();
    }
    for (auto It = FSessions.begin(); It != FSessions.end();) {
        const HRESULT Applied = Apply(*It);
        if (IsSessionGone(Applied)) {
            It = FSessions.erase(It);
            continue;
        }
        if (FAILED(Applied) && !IsSessionRefusal(Applied)) return Applied;
        ++It;
    }
    return S_OK;
}

// ---- Left behind by an end that did not clean up ---------------------------------------

std::string TSessionRouter::Record(uint32_t Process) {
    const std::set<uint32_t> Processes = Tree(Process);
    std::set<std::wstring> Identifiers = FOneSided;
    std::set<std::wstring, TNoCase> Images = FWatchedImages;
    TComPtr<IAudioSessionManager2> Manager;
    if (FManager) {
        FManager->AddRef();
        Manager = TComPtr<IAudioSessionManager2>(FManager.Get());
    } else if (FDevice) {
        ManagerOf(*FDevice.Get(), Manager);
    }
    std::vector<TComPtr<IAudioSessionControl2>> Listed;
    if (Manager) SessionsOf(*Manager.Get(), Listed);
    std::set<uint32_t> Playing;
    for (const TComPtr<IAudioSessionControl2>& Control : Listed) {
        TFacts Facts;
        if (!Inspect(*Control.Get(), Facts) || !Processes.count(Facts.Process)) continue;
        Identifiers.insert(Facts.Identifier);
        Playing.insert(Facts.Process);
    }
    // The executables that play: a session the routing meets later under
    // another identifier is most likely one of theirs.
    for (const uint32_t Id : Playing) {
        const std::wstring Image = FProcesses.ImagePath(Id);
        if (!Image.empty()) Images.insert(Image);
    }
    std::string Line;
    for (const std::wstring& Identifier : Identifiers)
        AddItem(Line, SessionItem, Identifier);
    for (const std::wstring& Image : Images)
        AddItem(Line, ImageItem, Image);
    return Line;
}

HRESULT TSessionRouter::Undo(IMMDeviceEnumerator& Enumerator, const std::string& Record, bool& Done) {
    Done = true;
    std::set<std::wstring> Identifiers;
    std::set<std::wstring, TNoCase> Images;
    std::istringstream Items(Record);
    std::string Item;
    while (std::getline(Items, Item, '\t')) {
        if (Item.rfind(SessionItem, 0) == 0 && Item.size() > 2)
            Identifiers.insert(Utf8ToWide(Item.substr(2)));
        if (Item.rfind(ImageItem, 0) == 0 && Item.size() > 2) Images.insert(Utf8ToWide(Item.substr(2)));
    }
    if (Identifiers.empty() && Images.empty()) return S_OK;

    TComPtr<IMMDeviceCollection> Devices;
    HRESULT Result = Enumerator.EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, Devices.Put());
    if (SUCCEEDED(Result) && !Devices) Result = E_POINTER;
    UINT Count = 0;
    if (SUCCEEDED(Result)) Result = Devices->GetCount(&Count);
    if (FAILED(Result)) return Result;
    std::set<std::wstring> SeenIdentifiers;
    std::set<std::wstring, TNoCase> SeenImages;
    for (UINT I = 0; I < Count; ++I) {
        TComPtr<IMMDevice> Device;
        TComPtr<IAudioSessionManager2> Manager;
        if (FAILED(Devices->Item(I, Device.Put())) || !Device) continue;
        Result = ManagerOf(*Device.Get(), Manager);
        std::vector<TComPtr<IAudioSessionControl2>> Listed;
        if (SUCCEEDED(Result)) Result = SessionsOf(*Manager.Get(), Listed);
        if (FAILED(Result)) {
            if (IsSessionRefusal(Result)) continue;
            return Result;
        }
        for (const TComPtr<IAudioSessionControl2>& Control : Listed) {
            TFacts Facts;
            if (!Inspect(*Control.Get(), Facts)) continue;
            const bool ByIdentifier = Identifiers.count(Facts.Identifier) != 0;
            const std::wstring Image = Images.empty() ? std::wstring() : FProcesses.ImagePath(Facts.Process);
            const bool ByImage = !Image.empty() && Images.count(Image);
            if (!ByIdentifier && !ByImage) continue;
            bool Playing = false;
            Unroute(*Control.Get(), Playing);
            if (!Playing) continue;
            FOneSided.erase(Facts.Identifier);
            if (ByIdentifier) SeenIdentifiers.insert(Facts.Identifier);
            if (ByImage) SeenImages.insert(Image);
        }
    }
    // What plays nowhere now starts one-sided when its program next plays.
    for (const std::wstring& Identifier : Identifiers)
        if (!SeenIdentifiers.count(Identifier)) FOneSided.insert(Identifier);
    for (const std::wstring& Image : Images)
        if (!SeenImages.count(Image)) FWatchedImages.insert(Image);
    // The identifiers are what the system keeps levels by; an executable
    // is only looked out for, during this run.
    Done = SeenIdentifiers.size() == Identifiers.size();
    if (!Done && FDevice) {
        std::vector<TComPtr<IAudioSessionControl2>> Listed;
        Listen(Listed);
    }
    return S_OK;
}
