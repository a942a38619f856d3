#pragma once
// TQtPulseLoop: libpulse's main-loop interface served by Qt's event loop on
// the thread that makes it, so that a connection to the sound server lives on
// the GUI thread and a key's write needs no other thread to go out.
//
// The server's sockets are watched by socket notifiers, its timers by one Qt
// timer, and its deferred work (libpulse queues each packet it sends that
// way) runs as soon as the event or the call that queued it ends.
//
// A synchronous call (the program waits for an answer in the middle of a
// handler) must not run Qt's event loop, which would run other handlers and
// timers inside it: Serve waits on the sockets and timers of this loop alone.
#include <pulse/mainloop-api.h>

#include <chrono>
#include <memory>

class TQtPulseLoop {
public:
    TQtPulseLoop();
    // Frees the events still registered; their destroy callbacks run.
    ~TQtPulseLoop();
    TQtPulseLoop(const TQtPulseLoop&) = delete;
    TQtPulseLoop& operator=(const TQtPulseLoop&) = delete;

    pa_mainloop_api* Api();

    // A call into libpulse from outside its events (a method of the output)
    // lies between these: the events it frees and the timers it sets take
    // effect at its end, where the deferred events run, so that what it
    // queued is sent before it returns, not when the event loop next turns.
    // Calls may nest.
    void BeginCall();
    void EndCall();
    // Waits until a socket of this loop is ready, one of its timers is due or
    // Until has come, and serves what is then ready (deferred events
    // included). Qt's event loop does not run meanwhile.
    void Serve(std::chrono::steady_clock::time_point Until);

    struct TImpl;

private:
    std::unique_ptr<TImpl> F;
};
