/*
 * Runs calls on an audio endpoint from one dedicated thread and hands the results back. A caller
 * queues a request and sets the signal; the loop in Main wakes, swaps the whole queue out, brings
 * the endpoint up to date, runs the requests in order and marks each finished under that request's
 * own lock. News goes the other way: Publish stores it under FLock and wakes the GUI thread to
 * take it. FLock is not held while a call runs, so queueing does not wait for a slow one.
 */
#include "platform/win32/audio/endpoint_worker.h"

#include <utility>

// Shared by the caller and the queue: when a caller gives up waiting, the worker can still write
// its result here.
struct TEndpointWorker::TRequest {
    TCall Call;
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    HRESULT Result = E_FAIL;
    uint32_t Value = 0;
};

namespace {

HANDLE EventOf(const std::shared_ptr<void>& Signal) {
    return static_cast<HANDLE>(Signal.get());
}

} // namespace

TEndpointWorker::TEndpointWorker(TEnumeratorFactory CreateEnumerator, std::function<void()> WakeGui,
                                 std::chrono::milliseconds CheckInterval, TProcessTable& Processes)
    : FSignal(CreateEventW(nullptr, FALSE, FALSE, nullptr),
              [](void* Event) {
                  if (Event) CloseHandle(static_cast<HANDLE>(Event));
              }),
      FWakeGui(std::move(WakeGui)), FCheckInterval(CheckInterval), FProcesses(Processes) {
    FThread = std::thread([this, Factory = std::move(CreateEnumerator)]() mutable { Main(std::move(Factory)); });
}

TEndpointWorker::~TEndpointWorker() {
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FStop = true;
    }
    // Without this the thread could stay in an INFINITE wait and join would not return. Requests
    // swapped out together with FStop are still run first.
    SetEvent(EventOf(FSignal));
    FThread.join();
}

// Call may still run after EndpointBusy was returned, so it must not refer to the caller's locals.
// From inside another request, Run would only wait out Limit, as the one thread that could answer
// is busy.
HRESULT TEndpointWorker::Run(TCall Call, uint32_t& Value, std::chrono::milliseconds Limit) {
    auto Request = std::make_shared<TRequest>();
    Request->Call = std::move(Call);
    Request->Value = Value;
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FRequests.push_back(Request);
    }
    SetEvent(EventOf(FSignal));
    std::unique_lock<std::mutex> Wait(Request->Lock);
    if (!Request->Done.wait_for(Wait, Limit, [&] { return Request->Finished; })) return EndpointBusy;
    Value = Request->Value;
    return Request->Result;
}

bool TEndpointWorker::TakeLevelNews() {
    std::lock_guard<std::mutex> Guard(FLock);
    return std::exchange(FLevelNews, false);
}

std::vector<std::string> TEndpointWorker::TakeNotices() {
    std::lock_guard<std::mutex> Guard(FLock);
    return std::exchange(FNotices, {});
}

void TEndpointWorker::Publish(TEndpointOutput& Endpoint) {
    FHasSides = !Endpoint.IsOpen() || ::HasSides(Endpoint.Sides());
    const bool News = Endpoint.TakeLevelNews();
    std::vector<std::string> Notices = Endpoint.TakeNotices();
    if (!News && Notices.empty()) return;
    {
        std::lock_guard<std::mutex> Guard(FLock);
        // The OR keeps news not yet taken, which a later round with only notices would otherwise
        // erase.
        FLevelNews = FLevelNews || News;
        for (std::string& Notice : Notices)
            FNotices.push_back(std::move(Notice));
    }
    if (FWakeGui) FWakeGui();
}

void TEndpointWorker::Main(TEnumeratorFactory CreateEnumerator) {
    // The multithreaded apartment: the system calls our callbacks on its own
    // threads, and this thread runs no message loop.
    const bool ComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    {
        std::shared_ptr<void> Signal = FSignal;
        TEndpointOutput Endpoint(
            std::move(CreateEnumerator), [Signal] { SetEvent(EventOf(Signal)); }, FProcesses);
        Endpoint.Open();
        Publish(Endpoint);
        for (;;) {
            const DWORD Timeout =
                Endpoint.KeepsRouting() ? static_cast<DWORD>(FCheckInterval.count()) : INFINITE;
            const bool TimedOut = WaitForSingleObject(EventOf(FSignal), Timeout) == WAIT_TIMEOUT;
            std::deque<std::shared_ptr<TRequest>> Requests;
            bool Stop = false;
            {
                std::lock_guard<std::mutex> Guard(FLock);
                // Several SetEvent calls can end in one wake of an auto-reset event, so the whole
                // queue is taken at once.
                Requests.swap(FRequests);
                Stop = FStop;
            }
            // Notifications before requests: a write that follows a change
            // made elsewhere meets the endpoint as it is now.
            if (TimedOut)
                Endpoint.Recheck();
            else
                Endpoint.ProcessNotifications();
            Publish(Endpoint);
            for (const std::shared_ptr<TRequest>& Request : Requests) {
                uint32_t Value = Request->Value;
                const HRESULT Result = Request->Call(Endpoint, Value);
                // Known before the caller goes on, which may ask at once.
                FHasSides = !Endpoint.IsOpen() || ::HasSides(Endpoint.Sides());
                {
                    std::lock_guard<std::mutex> Guard(Request->Lock);
                    Request->Result = Result;
                    Request->Value = Value;
                    Request->Finished = true;
                }
                Request->Done.notify_all();
                Publish(Endpoint);
            }
            if (Stop) break;
        }
    }
    // Comes after the block above has destroyed Endpoint, whose COM objects must be released
    // before the apartment goes. A failed CoInitializeEx must not be paired with this call.
    if (ComInitialized) CoUninitialize();
}
