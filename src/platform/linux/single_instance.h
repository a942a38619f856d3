#pragma once
// One running copy per user: the first start listens on a local socket in the
// user's runtime folder; a later start tells it to show its main window and
// ends. A socket left behind by a copy that crashed is replaced.
#include <QLocalServer>
#include <QString>

#include <functional>

class TSingleInstance {
public:
    // The socket's path: $XDG_RUNTIME_DIR/tembrel.socket, or a private
    // folder of the user's in the temporary folder where that is not set.
    static QString SocketPath();

    // True when this process is the first; false when a running copy was
    // reached and asked to show itself. OnShowRequest runs for each later
    // start while this process runs.
    bool Claim(std::function<void()> OnShowRequest);

private:
    QLocalServer FServer;
    std::function<void()> FOnShowRequest;
};
