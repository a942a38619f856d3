#pragma once
// TEndpointWorker: the thread that owns the endpoint. Every endpoint call is
// made there, in COM's multithreaded apartment, so that the system's volume
// notifications are answered at once (the routing put back within
// milliseconds) however long the GUI thread is busy: the time query, the CD
// door, the talking clock and the bar's fade each hold it for seconds.
//
// The GUI thread hands it requests and waits for the answer no longer than
// a time limit. What the program must hear of (a level changed elsewhere, a
// notice for the user) is kept for the GUI thread, which is woken to take it.
#include "platform/win32/audio/endpoint_output.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The answer of a request that the worker did not finish in time.
constexpr HRESULT EndpointBusy = HRESULT_FROM_WIN32(ERROR_TIMEOUT);

class TEndpointWorker {
public:
    // A request: the call on the endpoint, with one number to give back.
    using TCall = std::function<HRESULT(TEndpointOutput& Endpoint, uint32_t& Value)>;

    // Starts the thread, which opens the endpoint. WakeGui is called on the
    // worker thread when there is news for the GUI thread (TakeLevelNews,
    // TakeNotices); it must not block.
    // While a routing is kept, it is checked every CheckInterval as well.
    TEndpointWorker(TEnumeratorFactory CreateEnumerator, std::function<void()> WakeGui,
                    std::chrono::milliseconds CheckInterval = std::chrono::milliseconds(1000),
                    TProcessTable& Processes = SystemProcesses());
    // Ends the thread after the request it runs; the endpoint is let go there.
    ~TEndpointWorker();
    TEndpointWorker(const TEndpointWorker&) = delete;
    TEndpointWorker& operator=(const TEndpointWorker&) = delete;

    // Runs Call on the worker thread and waits at most Limit for it. A call
    // not finished by then answers EndpointBusy and runs to its end on its
    // own; Value is then left as it was.
    HRESULT Run(TCall Call, uint32_t& Value,
                std::chrono::milliseconds Limit = std::chrono::milliseconds(1000));

    // Whether the endpoint open now has a left and a right side (true while
    // none is open: nothing is known against it). Never waits.
    bool HasSides() const { return FHasSides; }

    // For the GUI thread: whether the level may have changed without the
    // program (once per change), and the notices for the user.
    bool TakeLevelNews();
    std::vector<std::string> TakeNotices();

private:
    struct TRequest;
    void Main(TEnumeratorFactory CreateEnumerator);
    // Hands what the endpoint found to the GUI thread.
    void Publish(TEndpointOutput& Endpoint);

    // An auto-reset event: set by the system's callbacks (which must not
    // block), by requests and by the end; shared with the callbacks, which
    // may outlive the worker.
    std::shared_ptr<void> FSignal;
    std::function<void()> FWakeGui;
    std::chrono::milliseconds FCheckInterval;
    TProcessTable& FProcesses;
    std::mutex FLock;
    std::deque<std::shared_ptr<TRequest>> FRequests; // under FLock
    bool FStop = false;                              // under FLock
    bool FLevelNews = false;                         // under FLock
    std::vector<std::string> FNotices;               // under FLock
    std::atomic<bool> FHasSides{true};
    std::thread FThread;
};
