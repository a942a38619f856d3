/*
 * Plays the part of the Windows audio service in memory: endpoint volumes, devices, their
 * enumerator and the thread that reports changes. The lasting state sits in TFakeEndpointVolume
 * and TFakeEnumerator, while Activate and NewHandle give out thin handles that remember the
 * service generation they were made in. A handle passes a call on while Check accepts that
 * generation; Stop and Reset raise it, so older handles stay dead even after Start. A change
 * updates the state under its lock and queues a report for one shared delivery thread, so wait for
 * deliveries before judging what listeners did.
 */
#include "win32/fake_core_audio.h"

#include <mmreg.h>
#include <propidl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <thread>
#include <utility>

namespace {

// Builds the text kept in the write log, with four decimals so that it can be compared exactly:
// "master" and 0.5 give "master 0.5000".
std::string Describe(const char* What, float Level) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof(Buffer), "%s %.4f", What, static_cast<double>(Level));
    return Buffer;
}

// The block comes from CoTaskMemAlloc because the receiver of a mix format or of a blob property
// frees it with the COM allocator. Each call makes a new block, which the receiver then owns.
WAVEFORMATEXTENSIBLE* NewFormat(WORD Channels, DWORD Mask) {
    auto* Format = static_cast<WAVEFORMATEXTENSIBLE*>(CoTaskMemAlloc(sizeof(WAVEFORMATEXTENSIBLE)));
    *Format = WAVEFORMATEXTENSIBLE{};
    Format->Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    Format->Format.nChannels = Channels;
    Format->Format.nSamplesPerSec = 48000;
    Format->Format.wBitsPerSample = 32;
    // Four bytes for each channel, matching the 32 bits above: two channels give a block of 8
    // bytes and 384000 bytes a second.
    Format->Format.nBlockAlign = static_cast<WORD>(Channels * 4);
    Format->Format.nAvgBytesPerSec = 48000u * Format->Format.nBlockAlign;
    // Counts just the bytes that follow the plain WAVEFORMATEX part, as the extensible format
    // demands.
    Format->Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    Format->Samples.wValidBitsPerSample = 32;
    Format->dwChannelMask = Mask;
    return Format;
}

// The master level is derived with this: {0.6, 0.3} gives 0.6. An empty list needs its own answer,
// since max_element would then return the end, which must not be read.
float Loudest(const std::vector<float>& Channels) {
    return Channels.empty() ? 0.0f : *std::max_element(Channels.begin(), Channels.end());
}

// The system's notification thread: runs the calls handed to it in order,
// each not before its time. It lives as long as the process.
class TDeliveries {
public:
    // Detaching needs an object that outlives the thread; Deliveries() sees to that by never
    // deleting it.
    TDeliveries() : FThread([this] { Main(); }) { FThread.detach(); }

    // The order of handing in wins over the delay: a call due in 50 ms followed by one without
    // delay holds the second back until the first has run.
    void Add(std::function<void()> Call, std::chrono::milliseconds Delay) {
        std::lock_guard<std::mutex> Guard(FLock);
        FQueue.push_back({std::chrono::steady_clock::now() + Delay, std::move(Call)});
        // The delivery thread and the callers of WaitIdle sleep on the same condition, so waking
        // just one could wake the wrong one.
        FChanged.notify_all();
    }
    // An empty queue is not enough, because the last call may have been taken out and still be
    // running. A delivered call must not wait here: FRunning stays true until it returns, so it
    // would wait for itself.
    void WaitIdle() {
        std::unique_lock<std::mutex> Wait(FLock);
        FChanged.wait(Wait, [this] { return FQueue.empty() && !FRunning; });
    }

private:
    struct TItem {
        std::chrono::steady_clock::time_point Due;
        std::function<void()> Call;
    };
    void Main() {
        std::unique_lock<std::mutex> Wait(FLock);
        for (;;) {
            FChanged.wait(Wait, [this] { return !FQueue.empty(); });
            const auto Due = FQueue.front().Due;
            if (std::chrono::steady_clock::now() < Due) {
                // A newly added item can end this wait early, so the loop looks at the front and
                // its time again instead of running it straight away.
                FChanged.wait_until(Wait, Due);
                continue;
            }
            TItem Item = std::move(FQueue.front());
            FQueue.pop_front();
            FRunning = true;
            // The call runs without the lock, so it may queue further calls. It may also take an
            // endpoint's lock, which a writer holds while it calls Add; keeping both here could
            // deadlock the two threads.
            Wait.unlock();
            Item.Call();
            Wait.lock();
            FRunning = false;
            // Item and whatever its call captured are destroyed at the end of this pass with the
            // lock still held, so a caller of WaitIdle goes on only after they are gone.
            FChanged.notify_all();
        }
    }

    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TItem> FQueue;
    bool FRunning = false;
    // Must stay the last member: members are built in the order declared, and Main uses the lock,
    // the condition and the queue as soon as the thread starts.
    std::thread FThread;
};

TDeliveries& Deliveries() {
    static auto* Instance = new TDeliveries; // never ended: the thread may still wait at exit
    return *Instance;
}

} // namespace

// Polls on the calling thread about every millisecond. The condition is tested before the clock,
// so it gets at least one try even with a limit of zero, and a success seen after the last sleep
// still counts.
bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Limit) {
    const auto End = std::chrono::steady_clock::now() + Limit;
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > End) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// ---- The service ------------------------------------------------------------

TFakeAudioService& FakeAudioService() {
    static TFakeAudioService Service;
    return Service;
}

// Draining the queue first keeps reports of an earlier test from reaching the next one. The raised
// generation then cuts off handles left over from before. Like any wait for deliveries, it must
// not run inside a delivered call.
void TFakeAudioService::Reset() {
    WaitForDeliveries();
    FRunning = true;
    ++FGeneration;
}

// From here on Check answers with Error. Registrations stay in the state objects; a test that
// wants them gone as well calls ForgetRegistrations.
void TFakeAudioService::Stop(HRESULT Error) {
    FError = Error;
    FRunning = false;
    ++FGeneration;
}

// Leaves the generation alone, so handles from before the stop stay dead, while one made during
// the stop starts to work now.
void TFakeAudioService::Start() {
    FRunning = true;
}

// A handle born in generation 3 passes while the service runs in 3. After Stop the generation is
// 4, so that handle gets FError even once Start has run, and a new one born in 4 passes.
HRESULT TFakeAudioService::Check(int Born) const {
    if (FRunning && Born == FGeneration) return S_OK;
    return FError;
}

void TFakeAudioService::DeliverLater(std::function<void()> Call, std::chrono::milliseconds Delay) {
    Deliveries().Add(std::move(Call), Delay);
}

void TFakeAudioService::WaitForDeliveries() {
    Deliveries().WaitIdle();
}

// ---- Endpoint volume: a handle on the state, of one generation --------------------------

namespace {

// What Activate hands out for the volume. Several handles can share one state, so levels and
// registrations outlive the handle through which they were set.
class TFakeVolumeHandle : public TFakeCom<IAudioEndpointVolume> {
public:
    explicit TFakeVolumeHandle(TFakeEndpointVolume* State)
        : FState(State), FBorn(FakeAudioService().Generation()) {
        FState->AddRef();
    }
    ~TFakeVolumeHandle() override { FState->Release(); }

// Forms a whole method body: the generation is checked anew at each call, and a dead handle
// returns the service's error without touching the state. An unregistration through a dead handle
// therefore leaves the callback registered.
#define TEMBREL_FORWARD(Call)                                                                          \
    {                                                                                                  \
        const HRESULT Alive = FakeAudioService().Check(FBorn);                                         \
        return FAILED(Alive) ? Alive : FState->Call;                                                   \
    }
    HRESULT STDMETHODCALLTYPE RegisterControlChangeNotify(IAudioEndpointVolumeCallback* N) override
        TEMBREL_FORWARD(RegisterControlChangeNotify(N))
    HRESULT STDMETHODCALLTYPE UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* N) override
        TEMBREL_FORWARD(UnregisterControlChangeNotify(N))
    HRESULT STDMETHODCALLTYPE GetChannelCount(UINT* Count) override TEMBREL_FORWARD(GetChannelCount(Count))
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevel(float L, LPCGUID C) override
        TEMBREL_FORWARD(SetMasterVolumeLevel(L, C))
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevelScalar(float L, LPCGUID C) override
        TEMBREL_FORWARD(SetMasterVolumeLevelScalar(L, C))
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevel(float* L) override TEMBREL_FORWARD(GetMasterVolumeLevel(L))
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevelScalar(float* L) override
        TEMBREL_FORWARD(GetMasterVolumeLevelScalar(L))
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevel(UINT N, float L, LPCGUID C) override
        TEMBREL_FORWARD(SetChannelVolumeLevel(N, L, C))
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevelScalar(UINT N, float L, LPCGUID C) override
        TEMBREL_FORWARD(SetChannelVolumeLevelScalar(N, L, C))
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevel(UINT N, float* L) override
        TEMBREL_FORWARD(GetChannelVolumeLevel(N, L))
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevelScalar(UINT N, float* L) override
        TEMBREL_FORWARD(GetChannelVolumeLevelScalar(N, L))
    HRESULT STDMETHODCALLTYPE SetMute(BOOL M, LPCGUID C) override TEMBREL_FORWARD(SetMute(M, C))
    HRESULT STDMETHODCALLTYPE GetMute(BOOL* M) override TEMBREL_FORWARD(GetMute(M))
    HRESULT STDMETHODCALLTYPE GetVolumeStepInfo(UINT* S, UINT* C) override
        TEMBREL_FORWARD(GetVolumeStepInfo(S, C))
    HRESULT STDMETHODCALLTYPE VolumeStepUp(LPCGUID C) override TEMBREL_FORWARD(VolumeStepUp(C))
    HRESULT STDMETHODCALLTYPE VolumeStepDown(LPCGUID C) override TEMBREL_FORWARD(VolumeStepDown(C))
    HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD* M) override TEMBREL_FORWARD(QueryHardwareSupport(M))
    HRESULT STDMETHODCALLTYPE GetVolumeRange(float* A, float* B, float* C) override
        TEMBREL_FORWARD(GetVolumeRange(A, B, C))
#undef TEMBREL_FORWARD

private:
    TFakeEndpointVolume* FState;
    int FBorn;
};

// The same scheme for the enumerator: after a stop the holder has to ask NewHandle for another
// one, as the old one never recovers.
class TFakeEnumeratorHandle : public TFakeCom<IMMDeviceEnumerator> {
public:
    explicit TFakeEnumeratorHandle(TFakeEnumerator* State)
        : FState(State), FBorn(FakeAudioService().Generation()) {
        FState->AddRef();
    }
    ~TFakeEnumeratorHandle() override { FState->Release(); }

#define TEMBREL_FORWARD(Call)                                                                          \
    {                                                                                                  \
        const HRESULT Alive = FakeAudioService().Check(FBorn);                                         \
        return FAILED(Alive) ? Alive : FState->Call;                                                   \
    }
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow F, DWORD S, IMMDeviceCollection** D) override
        TEMBREL_FORWARD(EnumAudioEndpoints(F, S, D))
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow F, ERole R, IMMDevice** D) override
        TEMBREL_FORWARD(GetDefaultAudioEndpoint(F, R, D))
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR I, IMMDevice** D) override TEMBREL_FORWARD(GetDevice(I, D))
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* C) override
        TEMBREL_FORWARD(RegisterEndpointNotificationCallback(C))
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* C) override
        TEMBREL_FORWARD(UnregisterEndpointNotificationCallback(C))
#undef TEMBREL_FORWARD

private:
    TFakeEnumerator* FState;
    int FBorn;
};

} // namespace

// ---- Endpoint volume ------------------------------------------------------------

TFakeEndpointVolume::TFakeEndpointVolume(std::vector<float> Start)
    : FChannels(std::move(Start)), FMaster(Loudest(FChannels)) {}

// This and the getters below return copies made under the lock, so a test can look at them while
// another thread goes on writing.
std::vector<float> TFakeEndpointVolume::Levels() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FChannels;
}
float TFakeEndpointVolume::Master() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FMaster;
}
std::vector<std::string> TFakeEndpointVolume::Writes() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FWrites;
}
std::vector<std::vector<float>> TFakeEndpointVolume::History() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FHistory;
}
std::vector<GUID> TFakeEndpointVolume::WriteContexts() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FWriteContexts;
}
size_t TFakeEndpointVolume::CallbackCount() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FCallbacks.size();
}
// The three lists are cleared together because entry N of each describes the same write.
void TFakeEndpointVolume::ClearWrites() {
    std::lock_guard<std::mutex> Guard(FLock);
    FWrites.clear();
    FHistory.clear();
    FWriteContexts.clear();
}

// The caller must hold FLock, since the levels and the callback list are read here without taking
// it. The data is copied, so two quick changes give two reports, each with the levels of its own
// moment.
void TFakeEndpointVolume::Announce(const GUID& Context) {
    AUDIO_VOLUME_NOTIFICATION_DATA Data{};
    Data.guidEventContext = Context;
    Data.fMasterVolume = FMaster;
    Data.nChannels = static_cast<UINT>(FChannels.size());
    // The structure's own array has a single entry, so channel 0's level is the one carried.
    Data.afChannelVolumes[0] = FChannels.empty() ? 0.0f : FChannels[0];
    // The references taken below keep the callbacks alive until the delivery thread has called
    // them. One that is unregistered in the meantime still gets this report.
    std::vector<IAudioEndpointVolumeCallback*> Callbacks = FCallbacks;
    for (IAudioEndpointVolumeCallback* Callback : Callbacks)
        Callback->AddRef();
    FakeAudioService().DeliverLater([Data, Callbacks]() mutable {
        for (IAudioEndpointVolumeCallback* Callback : Callbacks) {
            Callback->OnNotify(&Data);
            Callback->Release();
        }
    });
}

// Call it with FLock held and after the levels have changed, because FHistory keeps the state that
// results from the write. A write without a context is logged as GUID_NULL.
void TFakeEndpointVolume::Record(const std::string& Write, LPCGUID Context) {
    FWrites.push_back(Write);
    FWriteContexts.push_back(Context ? *Context : GUID_NULL);
    FHistory.push_back(FChannels);
}

// With {0.6, 0.3} a move to 0.8 gives {0.8, 0.5}. A move to 0.2 gives {0.2, 0.0}, and going back
// to 0.6 from there gives {0.6, 0.4}: the distance lost at the bottom does not return. The caller
// holds FLock.
void TFakeEndpointVolume::MoveMaster(float Level) {
    // The channels keep their distance from the master on the tapered scale,
    // within its ends: a channel at the bottom rises with the master.
    const float Step = Level - FMaster;
    for (float& Channel : FChannels)
        Channel = std::min(1.0f, std::max(0.0f, Channel + Step));
    // Taken from the channels, not from Level, so a level beyond the ends, which
    // ChangeMasterElsewhere lets through, ends up clamped.
    FMaster = Loudest(FChannels);
}

// Acts as another program or the user would: listeners get a report with an empty context, and the
// write log stays untouched, so Writes() shows just what came through the interface.
void TFakeEndpointVolume::ChangeElsewhere(std::vector<float> NewChannels) {
    std::lock_guard<std::mutex> Guard(FLock);
    FChannels = std::move(NewChannels);
    FMaster = Loudest(FChannels);
    Announce(GUID_NULL);
}

void TFakeEndpointVolume::ChangeMasterElsewhere(float Level) {
    std::lock_guard<std::mutex> Guard(FLock);
    MoveMaster(Level);
    Announce(GUID_NULL);
}

// Added channels start at the master level: {0.6, 0.3} grown to three becomes {0.6, 0.3, 0.6}.
// Nothing is announced or logged.
void TFakeEndpointVolume::SetChannelCount(size_t Count) {
    std::lock_guard<std::mutex> Guard(FLock);
    FChannels.resize(Count, FMaster);
}

// Drops the registrations behind the listeners' backs; a later unregistration of one of them gets
// E_INVALIDARG.
void TFakeEndpointVolume::ForgetRegistrations() {
    std::lock_guard<std::mutex> Guard(FLock);
    for (IAudioEndpointVolumeCallback* Callback : FCallbacks)
        Callback->Release();
    FCallbacks.clear();
}

// The reference taken here is held until the callback is unregistered or forgotten. Registering
// the same callback twice makes two entries, so it is called twice and must be unregistered twice.
HRESULT STDMETHODCALLTYPE
TFakeEndpointVolume::RegisterControlChangeNotify(IAudioEndpointVolumeCallback* Notify) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (!Notify) return E_POINTER;
    std::lock_guard<std::mutex> Guard(FLock);
    Notify->AddRef();
    FCallbacks.push_back(Notify);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
TFakeEndpointVolume::UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* Notify) {
    std::lock_guard<std::mutex> Guard(FLock);
    auto Found = std::find(FCallbacks.begin(), FCallbacks.end(), Notify);
    if (Found == FCallbacks.end()) return E_INVALIDARG;
    FCallbacks.erase(Found);
    // Comes after the search and the erase, as this may be the last reference to the callback.
    Notify->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::GetChannelCount(UINT* Count) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(ChannelCountResult)) return ChannelCountResult;
    std::lock_guard<std::mutex> Guard(FLock);
    *Count = static_cast<UINT>(FChannels.size());
    return S_OK;
}

// A refused write returns before anything changes, so it leaves no log entry and causes no report.
// The writer's context travels with the report, which lets a listener tell its own writes from
// others.
HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::SetMasterVolumeLevelScalar(float Level, LPCGUID Context) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(MasterResult)) return MasterResult;
    if (Level < 0.0f || Level > 1.0f) return E_INVALIDARG;
    std::lock_guard<std::mutex> Guard(FLock);
    MoveMaster(Level);
    Record(Describe("master", Level), Context);
    Announce(Context ? *Context : GUID_NULL);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::GetMasterVolumeLevelScalar(float* Level) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    std::lock_guard<std::mutex> Guard(FLock);
    *Level = FMaster;
    return S_OK;
}

// Setting channel 1 of {0.6, 0.6} to 0.8 raises the master to 0.8 and logs "channel 1 0.8000".
// Setting it to 0.3 instead leaves the master at 0.6. ChannelResult, when set to a failure, turns
// away reads of channels as well as writes.
HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::SetChannelVolumeLevelScalar(UINT Channel, float Level,
                                                                           LPCGUID Context) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(ChannelResult)) return ChannelResult;
    std::lock_guard<std::mutex> Guard(FLock);
    if (Channel >= FChannels.size() || Level < 0.0f || Level > 1.0f) return E_INVALIDARG;
    FChannels[Channel] = Level;
    FMaster = Loudest(FChannels);
    Record(Describe(("channel " + std::to_string(Channel)).c_str(), Level), Context);
    Announce(Context ? *Context : GUID_NULL);
    return S_OK;
}

// ReadError shifts just the answer, not the stored level: 0.6 read with an error of -0.01 gives
// 0.59, and a sum below zero is answered as 0.
HRESULT STDMETHODCALLTYPE TFakeEndpointVolume::GetChannelVolumeLevelScalar(UINT Channel, float* Level) {
    if (Invalidated) return AUDCLNT_E_DEVICE_INVALIDATED;
    if (FAILED(ChannelResult)) return ChannelResult;
    std::lock_guard<std::mutex> Guard(FLock);
    if (Channel >= FChannels.size()) return E_INVALIDARG;
    *Level = std::max(0.0f, FChannels[Channel] + ReadError.load());
    return S_OK;
}

// ---- Audio client and property store ----------------------------------------------

HRESULT STDMETHODCALLTYPE TFakeAudioClient::GetMixFormat(WAVEFORMATEX** Format) {
    *Format = &NewFormat(FChannels, FMask)->Format;
    return S_OK;
}

// The blob's memory passes to the caller, who frees it by clearing the PROPVARIANT.
HRESULT STDMETHODCALLTYPE TFakePropertyStore::GetValue(REFPROPERTYKEY Key, PROPVARIANT* Value) {
    PropVariantInit(Value);
    if (!IsEqualPropertyKey(Key, PKEY_AudioEngine_DeviceFormat)) return S_OK; // VT_EMPTY: not set
    Value->vt = VT_BLOB;
    Value->blob.cbSize = sizeof(WAVEFORMATEXTENSIBLE);
    Value->blob.pBlobData = reinterpret_cast<BYTE*>(NewFormat(FChannels, FMask));
    return S_OK;
}

// ---- Device and enumerator ------------------------------------------------------------

TFakeDevice::TFakeDevice(TFakeEndpointVolume* Volume, TFakeAudioClient* Client, TFakePropertyStore* Store)
    : FVolume(Volume), FClient(Client), FStore(Store) {
    // The volume is required, whereas the client and the store may be null and then count as not
    // offered by this device.
    FVolume->AddRef();
    if (FClient) FClient->AddRef();
    if (FStore) FStore->AddRef();
}

TFakeDevice::~TFakeDevice() {
    FVolume->Release();
    if (FClient) FClient->Release();
    if (FStore) FStore->Release();
    SetSessions(nullptr);
}

// The new manager is referenced before the old one is released, so setting the same one again
// cannot destroy it. The exchange hands each old pointer to one caller, so it is released once.
// Null takes the manager away.
void TFakeDevice::SetSessions(TFakeSessionManager* Sessions) {
    if (Sessions) AddRefSessions(*Sessions);
    if (TFakeSessionManager* Old = FSessions.exchange(Sessions)) ReleaseSessions(*Old);
}

HRESULT STDMETHODCALLTYPE TFakeDevice::Activate(REFIID Iid, DWORD, PROPVARIANT*, void** Object) {
    *Object = nullptr;
    // Each activation makes a new handle of the present generation on the same volume state. The
    // cast matters, because the caller will read the untyped pointer as exactly this interface.
    if (IsEqualIID(Iid, __uuidof(IAudioEndpointVolume))) {
        ++VolumeActivations;
        *Object = static_cast<IAudioEndpointVolume*>(new TFakeVolumeHandle(FVolume));
        return S_OK;
    }
    // The client is handed out directly, without a handle, so the service's generation is not
    // checked on its calls.
    if (IsEqualIID(Iid, __uuidof(IAudioClient)))
        return FClient ? FClient->QueryInterface(Iid, Object) : E_NOINTERFACE;
    if (IsEqualIID(Iid, __uuidof(IAudioSessionManager2))) {
        TFakeSessionManager* Sessions = FSessions;
        return Sessions ? NewSessionManagerHandle(*Sessions, Object) : E_NOINTERFACE;
    }
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TFakeDevice::OpenPropertyStore(DWORD, IPropertyStore** Store) {
    *Store = nullptr;
    if (!FStore) return E_NOTIMPL;
    FStore->AddRef();
    *Store = FStore;
    return S_OK;
}

// Gives back the references held on the default, on the added devices and on the clients that
// never unregistered.
TFakeEnumerator::~TFakeEnumerator() {
    SetDefault(nullptr);
    for (TFakeDevice* Device : FOthers)
        Device->Release();
    ForgetRegistrations();
}

void TFakeEnumerator::AddDevice(TFakeDevice* Device) {
    std::lock_guard<std::mutex> Guard(FLock);
    Device->AddRef();
    FOthers.push_back(Device);
}

namespace {

// A snapshot of the devices at the time of the listing. It holds its own references, so later
// changes to the enumerator neither alter the list nor end its devices.
class TFakeDeviceCollection : public TFakeCom<IMMDeviceCollection> {
public:
    explicit TFakeDeviceCollection(std::vector<TFakeDevice*> Devices) : FDevices(std::move(Devices)) {
        for (TFakeDevice* Device : FDevices)
            Device->AddRef();
    }
    ~TFakeDeviceCollection() override {
        for (TFakeDevice* Device : FDevices)
            Device->Release();
    }
    HRESULT STDMETHODCALLTYPE GetCount(UINT* Count) override {
        *Count = static_cast<UINT>(FDevices.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Item(UINT Index, IMMDevice** Device) override {
        *Device = nullptr;
        if (Index >= FDevices.size()) return E_INVALIDARG;
        FDevices[Index]->AddRef();
        *Device = FDevices[Index];
        return S_OK;
    }

private:
    std::vector<TFakeDevice*> FDevices;
};

} // namespace

// Answers for active render endpoints alone. The default comes first and is skipped among the
// others, so a device that is both added and default is listed once.
HRESULT STDMETHODCALLTYPE TFakeEnumerator::EnumAudioEndpoints(EDataFlow Flow, DWORD States,
                                                             IMMDeviceCollection** Devices) {
    *Devices = nullptr;
    if (Flow != eRender || !(States & DEVICE_STATE_ACTIVE)) return E_INVALIDARG;
    std::lock_guard<std::mutex> Guard(FLock);
    std::vector<TFakeDevice*> Listed;
    if (FDefault) Listed.push_back(FDefault);
    for (TFakeDevice* Device : FOthers)
        if (Device != FDefault) Listed.push_back(Device);
    *Devices = new TFakeDeviceCollection(std::move(Listed));
    return S_OK;
}

HRESULT TFakeEnumerator::NewHandle(IMMDeviceEnumerator** Handle) {
    ++HandlesMade;
    *Handle = new TFakeEnumeratorHandle(this);
    return S_OK;
}

// Referencing the new device before releasing the old one keeps a device alive that is set as
// default again. No client is told; ChangeDefault does that.
void TFakeEnumerator::SetDefault(TFakeDevice* Device) {
    std::lock_guard<std::mutex> Guard(FLock);
    if (Device) Device->AddRef();
    if (FDefault) FDefault->Release();
    FDefault = Device;
}

size_t TFakeEnumerator::ClientCount() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FClients.size();
}

void TFakeEnumerator::ForgetRegistrations() {
    std::lock_guard<std::mutex> Guard(FLock);
    for (IMMNotificationClient* Client : FClients)
        Client->Release();
    FClients.clear();
}

// Takes FLock itself, unlike the volume's Announce, so it must be called without it. The clients
// are called later on the delivery thread with no lock held, and may therefore ask the enumerator
// for the new default.
void TFakeEnumerator::Announce(std::function<void(IMMNotificationClient&)> Call) {
    std::vector<IMMNotificationClient*> Clients;
    {
        std::lock_guard<std::mutex> Guard(FLock);
        Clients = FClients;
    }
    for (IMMNotificationClient* Client : Clients)
        Client->AddRef();
    FakeAudioService().DeliverLater([Clients, Call = std::move(Call)] {
        for (IMMNotificationClient* Client : Clients) {
            Call(*Client);
            Client->Release();
        }
    });
}

// The default is replaced before the report is queued, so a client that asks at once gets the new
// device. The ids are fixed texts that do not depend on Device, and null announces the change the
// same way but leaves no default.
void TFakeEnumerator::ChangeDefault(TFakeDevice* Device) {
    SetDefault(Device);
    Announce([](IMMNotificationClient& Client) {
        // The other roles and capture devices are no concern of the program.
        Client.OnDefaultDeviceChanged(eCapture, eConsole, L"{capture}");
        Client.OnDefaultDeviceChanged(eRender, eCommunications, L"{new}");
        Client.OnDefaultDeviceChanged(eRender, eConsole, L"{new}");
        Client.OnDefaultDeviceChanged(eRender, eMultimedia, L"{new}");
    });
}

// Key is copied into the call because the caller's reference may be gone by the time it runs.
void TFakeEnumerator::AnnounceProperty(const PROPERTYKEY& Key) {
    Announce([Key](IMMNotificationClient& Client) { Client.OnPropertyValueChanged(L"{default}", Key); });
}

HRESULT STDMETHODCALLTYPE TFakeEnumerator::GetDefaultAudioEndpoint(EDataFlow Flow, ERole Role,
                                                                   IMMDevice** Device) {
    *Device = nullptr;
    if (Flow != eRender || Role != eConsole) return E_INVALIDARG;
    // The lock covers the added reference too; otherwise SetDefault on another thread could
    // release the device between reading the pointer and referencing it.
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FDefault) return E_NOTFOUND;
    FDefault->AddRef();
    *Device = FDefault;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
TFakeEnumerator::RegisterEndpointNotificationCallback(IMMNotificationClient* Client) {
    if (!Client) return E_POINTER;
    std::lock_guard<std::mutex> Guard(FLock);
    Client->AddRef();
    FClients.push_back(Client);
    return S_OK;
}

// Removes one registration at a time. A report already queued holds its own reference and still
// reaches the client afterwards.
HRESULT STDMETHODCALLTYPE
TFakeEnumerator::UnregisterEndpointNotificationCallback(IMMNotificationClient* Client) {
    std::lock_guard<std::mutex> Guard(FLock);
    auto Found = std::find(FClients.begin(), FClients.end(), Client);
    if (Found == FClients.end()) return E_INVALIDARG;
    FClients.erase(Found);
    Client->Release();
    return S_OK;
}
