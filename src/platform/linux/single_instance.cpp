#include "platform/linux/single_instance.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char ShowRequest[] = "show\n";
const int ConnectTimeoutMs = 1000;
// A later start writes its one short line at once; a peer that sends more, or
// nothing for this long, is not a start of ours.
const int PeerIdleMs = 2000;
const std::size_t MaxLine = 16;
// Starts come one at a time; beyond this many connections at once the oldest
// is dropped, so that idle ones cannot use up the program's descriptors.
const std::size_t MaxPeers = 8;
// After the system refused to accept (out of descriptors, say), the next try.
const int AcceptRetryMs = 200;

// A folder of this user's that no other user may enter or change.
bool IsPrivateFolder(const QByteArray& Path) {
    struct stat Info;
    return lstat(Path.constData(), &Info) == 0 && S_ISDIR(Info.st_mode) && Info.st_uid == getuid() &&
           (Info.st_mode & 077) == 0;
}

// The folder, made private when missing; empty when it is not private.
QString PrivateFolder(const QString& Path) {
    if (Path.isEmpty()) return {};
    QDir().mkpath(QFileInfo(Path).path());
    mkdir(QFile::encodeName(Path).constData(), 0700);
    return IsPrivateFolder(QFile::encodeName(Path)) ? Path : QString();
}

// A plain socket rather than the toolkit's: the network library it would
// pull in costs every start its loading time and a megabyte and a half.
bool AskRunningCopy(const QString& Path) {
    const QByteArray Name = QFile::encodeName(Path);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(Name.size()) >= sizeof Address.sun_path) return false;
    std::memcpy(Address.sun_path, Name.constData(), static_cast<std::size_t>(Name.size()));
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0) return false;
    // A copy that hangs with its queue full holds the connect and the write
    // no longer than this.
    timeval Limit{ConnectTimeoutMs / 1000, (ConnectTimeoutMs % 1000) * 1000};
    setsockopt(Socket, SOL_SOCKET, SO_SNDTIMEO, &Limit, sizeof Limit);
    bool Reached = false;
    int Result;
    do
        Result = connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
    while (Result != 0 && errno == EINTR);
    if (Result == 0) {
        Reached = true;
        const std::size_t Length = sizeof ShowRequest - 1;
        std::size_t Sent = 0;
        while (Sent < Length) {
            const ssize_t Count = send(Socket, ShowRequest + Sent, Length - Sent, MSG_NOSIGNAL);
            if (Count < 0 && errno == EINTR) continue;
            if (Count <= 0) break;
            Sent += static_cast<std::size_t>(Count);
        }
    }
    close(Socket);
    return Reached;
}

// The lock that lets one start at a time decide whether it is the first. The
// system frees it when its holder ends, however it ends, so nothing stale is
// ever left to be judged; the file stays, as removing it would let a waiting
// start and a new one lock different files.
class TStartLock {
public:
    explicit TStartLock(const QString& Path)
        : FFile(open(QFile::encodeName(Path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (FFile < 0) return;
        for (int Waited = 0; Waited <= LockWaitMs; Waited += LockPollMs) {
            if (flock(FFile, LOCK_EX | LOCK_NB) == 0) {
                FHeld = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            usleep(LockPollMs * 1000);
        }
    }
    ~TStartLock() {
        if (FFile >= 0) close(FFile); // frees the lock
    }
    TStartLock(const TStartLock&) = delete;
    TStartLock& operator=(const TStartLock&) = delete;
    bool Held() const { return FHeld; }

private:
    static constexpr int LockWaitMs = 5000;
    static constexpr int LockPollMs = 10;
    int FFile;
    bool FHeld = false;
};

bool SameUser(int Socket) {
    ucred Peer{};
    socklen_t Size = sizeof Peer;
    return getsockopt(Socket, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0 && Peer.uid == getuid();
}

} // namespace

struct TSingleInstance::TPeer {
    int Socket = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
    QTimer Idle;
    std::string Line;
};

TSingleInstance::TSingleInstance() {
    FRetry.setSingleShot(true);
    FRetry.setInterval(AcceptRetryMs);
    QObject::connect(&FRetry, &QTimer::timeout, [this] {
        if (FNotifier && !FRelisten) FNotifier->setEnabled(true);
        else Listen();
    });
    // Peers that ended are freed outside their own notifier's signal.
    FSweep.setSingleShot(true);
    FSweep.setInterval(0);
    QObject::connect(&FSweep, &QTimer::timeout, [this] { FDropped.clear(); });
}

TSingleInstance::~TSingleInstance() {
    for (auto& Peer : FPeers)
        close(Peer->Socket);
    FNotifier.reset();
    if (FSocket >= 0) {
        close(FSocket);
        unlink(QFile::encodeName(FPath).constData());
    }
}

QString TSingleInstance::SocketPath() {
    QString Folder;
    const QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!Runtime.isEmpty() && Runtime.startsWith('/') && IsPrivateFolder(Runtime))
        Folder = QFile::decodeName(Runtime);
    else
        Folder = PrivateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                               "/tembrel");
    return Folder.isEmpty() ? QString() : Folder + "/tembrel.socket";
}

bool TSingleInstance::Claim(std::function<void()> OnShowRequest) {
    FPath = SocketPath();
    if (FPath.isEmpty()) {
        std::fprintf(stderr, "tembrel: no private folder for the single-instance socket; "
                             "a second start will not find this copy.\n");
        return true;
    }
    // Two starts at the same moment must not both become the first; a lock
    // held past the wait belongs to a start that hangs, and then the socket
    // alone decides.
    // Not the name of the lock file earlier versions made and removed again:
    // they would take this file, which stays, for a lock held by a start
    // that hangs, and wait for it.
    TStartLock Lock(FPath + ".start-lock");
    if (!Lock.Held())
        std::fprintf(stderr, "tembrel: the single-instance lock is held by another start; going on.\n");
    if (AskRunningCopy(FPath)) return false;
    FOnShowRequest = std::move(OnShowRequest);
    // Nobody answers: whatever is at the path was left by a copy that ended.
    unlink(QFile::encodeName(FPath).constData());
    Bind();
    return true;
}

void TSingleInstance::Serve() {
    if (FPath.isEmpty()) return;
    Watch();
}

void TSingleInstance::Listen() {
    Bind();
    Watch();
}

bool TSingleInstance::Bind() {
    FRelisten = false;
    FNotifier.reset();
    if (FSocket >= 0) close(FSocket);
    FSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Name = QFile::encodeName(FPath);
    bool Ok = FSocket >= 0 && static_cast<std::size_t>(Name.size()) < sizeof Address.sun_path;
    if (Ok) {
        std::memcpy(Address.sun_path, Name.constData(), static_cast<std::size_t>(Name.size()));
        unlink(Name.constData());
        const mode_t Mask = umask(077);
        Ok = bind(FSocket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0 &&
             listen(FSocket, static_cast<int>(MaxPeers)) == 0;
        umask(Mask);
    }
    if (!Ok) {
        if (FSocket >= 0) close(FSocket);
        FSocket = -1;
    }
    return Ok;
}

void TSingleInstance::Watch() {
    if (FSocket < 0) {
        // Without the socket the program still runs; a later start then runs
        // too. Tried again later, in case the folder comes back.
        FRelisten = true;
        FRetry.setInterval(AcceptRetryMs * 25);
        FRetry.start();
        return;
    }
    FRetry.setInterval(AcceptRetryMs);
    FNotifier = std::make_unique<QSocketNotifier>(FSocket, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { AcceptPending(); });
}

void TSingleInstance::AcceptPending() {
    for (;;) {
        const int Socket = accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (Socket < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of resources for now: wait a moment rather than spin.
                FNotifier->setEnabled(false);
                FRetry.start();
                return;
            }
            // The listening socket itself failed: make a new one, once out of
            // its notifier's signal.
            FNotifier->setEnabled(false);
            FRelisten = true;
            FRetry.start();
            return;
        }
        if (!SameUser(Socket)) {
            close(Socket);
            continue;
        }
        // The oldest connection makes room: a start that has just connected
        // writes its line at once, while idle ones only hold a place.
        if (FPeers.size() >= MaxPeers) DropPeer(*FPeers.front());
        auto Peer = std::make_unique<TPeer>();
        TPeer& P = *Peer;
        P.Socket = Socket;
        P.Notifier = std::make_unique<QSocketNotifier>(Socket, QSocketNotifier::Read);
        QObject::connect(P.Notifier.get(), &QSocketNotifier::activated, [this, &P] { ReadPeer(P); });
        P.Idle.setSingleShot(true);
        QObject::connect(&P.Idle, &QTimer::timeout, [this, &P] { DropPeer(P); });
        P.Idle.start(PeerIdleMs);
        FPeers.push_back(std::move(Peer));
    }
}

void TSingleInstance::ReadPeer(TPeer& Peer) {
    char Buffer[MaxLine];
    const ssize_t Count = read(Peer.Socket, Buffer, sizeof Buffer);
    if (Count < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (Count <= 0) {
        DropPeer(Peer);
        return;
    }
    Peer.Line.append(Buffer, static_cast<std::size_t>(Count));
    const std::size_t End = Peer.Line.find('\n');
    if (End == std::string::npos && Peer.Line.size() < MaxLine) return;
    // One line per connection, and only the one request is understood.
    const bool Show = End != std::string::npos && Peer.Line.compare(0, End + 1, ShowRequest) == 0;
    DropPeer(Peer);
    if (Show && FOnShowRequest) FOnShowRequest();
}

void TSingleInstance::DropPeer(TPeer& Peer) {
    for (auto It = FPeers.begin(); It != FPeers.end(); ++It) {
        if (It->get() != &Peer) continue;
        Peer.Notifier->setEnabled(false);
        Peer.Idle.stop();
        close(Peer.Socket);
        Peer.Socket = -1;
        // The peer may be dropped from inside its own notifier or timer.
        FDropped.push_back(std::move(*It));
        FPeers.erase(It);
        FSweep.start();
        return;
    }
}
