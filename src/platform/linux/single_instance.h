#pragma once
// One running copy per user: the first start listens on a local socket in a
// folder only the user can enter; a later start tells it to show its main
// window and ends. A socket left behind by a copy that crashed is replaced.
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class TSingleInstance {
public:
    TSingleInstance();
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // The socket's path: $XDG_RUNTIME_DIR/tembrel.socket when that is a folder
    // of the user's that nobody else may enter, else the same name in a
    // private folder under the user's cache folder. Empty when neither can be
    // had: the program then runs without the guard rather than meet other
    // users' sockets in a shared folder.
    static QString SocketPath();

    // True when this process is the first; false when a running copy was
    // reached and asked to show itself. Needs no application object: the
    // check comes before the toolkit is set up. A later start that comes
    // before Serve waits in the socket's queue.
    bool Claim(std::function<void()> OnShowRequest);
    // From the event loop on: OnShowRequest runs for each later start while
    // this process runs.
    void Serve();

private:
    struct TPeer;

    // Binds and listens on the socket; false when it cannot be had.
    bool Bind();
    void Listen();
    void Watch();
    void AcceptPending();
    void ReadPeer(TPeer& Peer);
    void DropPeer(TPeer& Peer);

    QString FPath;
    int FSocket = -1;
    std::unique_ptr<QSocketNotifier> FNotifier;
    QTimer FRetry;
    bool FRelisten = false;
    std::vector<std::unique_ptr<TPeer>> FPeers;
    std::vector<std::unique_ptr<TPeer>> FDropped;
    QTimer FSweep;
    std::function<void()> FOnShowRequest;
};
