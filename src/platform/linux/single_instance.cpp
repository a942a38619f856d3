#include "platform/linux/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char ShowRequest[] = "show\n";
const int ConnectTimeoutMs = 1000;

// A folder only this user can enter (made when missing), or empty.
QString PrivateFolder(const QString& Path) {
    mkdir(Path.toLocal8Bit().constData(), 0700);
    struct stat Info;
    if (lstat(Path.toLocal8Bit().constData(), &Info) != 0 || !S_ISDIR(Info.st_mode) || Info.st_uid != getuid() ||
        (Info.st_mode & 077) != 0)
        return {};
    return Path;
}

bool AskRunningCopy(const QString& Path) {
    QLocalSocket Socket;
    Socket.connectToServer(Path);
    if (!Socket.waitForConnected(ConnectTimeoutMs)) return false;
    Socket.write(ShowRequest);
    Socket.waitForBytesWritten(ConnectTimeoutMs);
    Socket.disconnectFromServer();
    return true;
}

} // namespace

QString TSingleInstance::SocketPath() {
    const QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
    QString Folder;
    if (!Runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(Runtime)).isDir())
        Folder = QString::fromLocal8Bit(Runtime);
    else
        Folder = PrivateFolder(QDir::tempPath() + "/tembrel-" + QString::number(getuid()));
    if (Folder.isEmpty()) Folder = QDir::tempPath();
    return Folder + "/tembrel.socket";
}

bool TSingleInstance::Claim(std::function<void()> OnShowRequest) {
    const QString Path = SocketPath();
    // Two starts at the same moment must not both become the first.
    QLockFile Lock(Path + ".lock");
    Lock.tryLock(5000);
    if (AskRunningCopy(Path)) return false;
    // Nobody answers: whatever is at the path was left by a copy that ended.
    QLocalServer::removeServer(Path);
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    FOnShowRequest = std::move(OnShowRequest);
    QObject::connect(&FServer, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* Peer = FServer.nextPendingConnection()) {
            QObject::connect(Peer, &QLocalSocket::disconnected, Peer, &QObject::deleteLater);
            QObject::connect(Peer, &QLocalSocket::readyRead, [this, Peer] {
                // Only the one request is understood; anything else is dropped.
                while (Peer->canReadLine())
                    if (Peer->readLine() == ShowRequest && FOnShowRequest) FOnShowRequest();
            });
        }
    });
    // Without the socket the program still runs; a later start then runs too.
    FServer.listen(Path);
    return true;
}
