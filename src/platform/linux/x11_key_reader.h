#pragma once
// TX11KeyReader: the global keys' grabs on an X connection of the program's
// own, read on the GUI thread the moment the X server sends something, so
// that a press is acted on at once: no toolkit thread reads it first and no
// queued event hands it on. The connection carries nothing but the grabs
// and the keyboard's mapping, so it has nothing else to read.
//
// A press is handled as it is read. A handler may run an event loop of its
// own (a message box); a press read meanwhile is handled there, after the
// ones read before it: every event is taken off one queue, once, in order.
#include "platform/linux/x11_hotkeys.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <memory>

class QSocketNotifier;

class TX11KeyReader {
public:
    // Connects to the display named (that of the toolkit) and reads it from
    // the event loop of the calling thread. OnHotKey is called for a press.
    TX11KeyReader(const char* DisplayName, TX11Hotkeys::THandler OnHotKey);
    ~TX11KeyReader();
    TX11KeyReader(const TX11KeyReader&) = delete;
    TX11KeyReader& operator=(const TX11KeyReader&) = delete;

    // Whether the display could be reached.
    bool Connected() const;
    // As TX11Hotkeys'. An answer of the X server waited for meanwhile may
    // bring events along, which are read then too.
    bool Register(int Number, const TKeyCombination& Combination);
    void Unregister(int Number);
    // Returns once the X server has carried out what was sent here, the
    // keyboard let go at a press among it: input faked on another connection
    // after this reaches the focused program, not this one's grab.
    void Sync();
    // Handles what the X server has sent so far. The event loop calls it
    // when the connection has something to read; a caller that keeps the
    // event loop from running (a sound being heard) calls it between its
    // steps.
    void Read();

private:
    struct TFree {
        void operator()(xcb_generic_event_t* Event) const { std::free(Event); }
    };
    using TEvent = std::unique_ptr<xcb_generic_event_t, TFree>;

    // Events that an answer brought along, read when the loop next runs.
    void TakeQueued();

    xcb_connection_t* FConnection = nullptr;
    std::unique_ptr<TX11Hotkeys> FHotkeys;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::deque<TEvent> FQueue;
};
