#include "platform/linux/x11_key_reader.h"

#include "platform/linux/x11_screen.h"

#include <QSocketNotifier>

TX11KeyReader::TX11KeyReader(const char* DisplayName, TX11Hotkeys::THandler OnHotKey) {
    int Screen = 0;
    FConnection = xcb_connect(DisplayName, &Screen);
    if (xcb_connection_has_error(FConnection)) return;
    FHotkeys = std::make_unique<TX11Hotkeys>(FConnection, NumberedScreen(FConnection, Screen)->root,
                                             std::move(OnHotKey));
    FNotifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(FConnection), QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Read(); });
}

TX11KeyReader::~TX11KeyReader() {
    FNotifier.reset();
    FHotkeys.reset(); // the grabs let go
    FQueue.clear();
    xcb_disconnect(FConnection);
}

bool TX11KeyReader::Connected() const {
    return FHotkeys != nullptr;
}

bool TX11KeyReader::Register(int Number, const TKeyCombination& Combination) {
    if (!FHotkeys) return false;
    const bool Taken = FHotkeys->Register(Number, Combination);
    TakeQueued();
    return Taken;
}

void TX11KeyReader::Unregister(int Number) {
    if (!FHotkeys) return;
    FHotkeys->Unregister(Number);
    TakeQueued();
}

void TX11KeyReader::Sync() {
    if (!FHotkeys) return;
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    TakeQueued();
}

void TX11KeyReader::Read() {
    if (!FHotkeys) return;
    for (;;) {
        // All that has come first: a press and what followed it are known
        // before the press is acted on.
        while (xcb_generic_event_t* Event = xcb_poll_for_event(FConnection))
            FQueue.emplace_back(Event);
        if (FQueue.empty()) break;
        // Off the queue before it is handled: a handler that reads again
        // (through an event loop of its own) goes on with the next one.
        const TEvent Event = std::move(FQueue.front());
        FQueue.pop_front();
        FHotkeys->HandleEvent(Event.get());
    }
    // The display is gone (the toolkit ends the program): nothing to watch.
    if (xcb_connection_has_error(FConnection)) FNotifier->setEnabled(false);
}

void TX11KeyReader::TakeQueued() {
    // Read from the socket while the answer was awaited: the socket itself
    // may have nothing left to wake the loop with.
    bool Taken = false;
    while (xcb_generic_event_t* Event = xcb_poll_for_queued_event(FConnection)) {
        FQueue.emplace_back(Event);
        Taken = true;
    }
    if (Taken)
        QMetaObject::invokeMethod(
            FNotifier.get(), [this] { Read(); }, Qt::QueuedConnection);
}
