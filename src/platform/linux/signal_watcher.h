#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the GUI thread, so that
// they end the program through its one tear-down.
#include <QSocketNotifier>

#include <functional>
#include <memory>

class TSignalWatcher {
public:
    explicit TSignalWatcher(std::function<void(int Signal)> OnSignal);
    ~TSignalWatcher();

    // Whether one of the watched signals has come, also before the GUI thread
    // has heard of it: a wait that blocks that thread (a sound being heard)
    // asks it to end early. Safe from any thread.
    static bool Raised();

private:
    std::function<void(int)> FOnSignal;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
