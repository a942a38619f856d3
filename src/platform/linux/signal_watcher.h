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

private:
    std::function<void(int)> FOnSignal;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
