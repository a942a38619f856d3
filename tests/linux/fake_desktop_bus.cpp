// Stand-ins for the desktop's and the system's services on a private bus:
// org.freedesktop.ScreenSaver, org.freedesktop.login1 and
// org.freedesktop.timedate1. Each call is written as one line to the log
// ("Member arg arg ..."); nothing is ever done.
//   fake_desktop_bus ADDRESS LOG accept|refuse FD
// refuse answers login1's and timedate1's calls with an access error.
// Writes "ready" and a newline to descriptor FD once the names are owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTextStream>

#include <cstdlib>
#include <unistd.h>

namespace {

class TFake : public QDBusVirtualObject {
public:
    TFake(QFile& Log, bool Refuse) : FLog(Log), FRefuse(Refuse) {}
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
        QString Line = Message.member();
        for (const QVariant& Argument : Message.arguments())
            Line += ' ' + Argument.toString();
        QTextStream(&FLog) << Line << '\n';
        FLog.flush();
        const bool System = Message.interface().startsWith("org.freedesktop.login1") ||
                            Message.interface() == "org.freedesktop.timedate1";
        if (System && FRefuse) {
            Connection.send(Message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                     QStringLiteral("Refused by the test")));
        } else if (Message.member() == "Inhibit") {
            Connection.send(Message.createReply(QVariant::fromValue(uint(42))));
        } else {
            Connection.send(Message.createReply());
        }
        return true;
    }

private:
    QFile& FLog;
    bool FRefuse;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    if (argc < 5) return 2;
    QDBusConnection Bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "fake");
    QFile Log(QString::fromLocal8Bit(argv[2]));
    if (!Bus.isConnected() || !Log.open(QIODevice::WriteOnly | QIODevice::Append)) return 1;
    TFake Fake(Log, QByteArray(argv[3]) == "refuse");
    for (const char* Path : {"/org/freedesktop/ScreenSaver", "/org/freedesktop/login1", "/org/freedesktop/timedate1"})
        Bus.registerVirtualObject(Path, &Fake);
    for (const char* Name : {"org.freedesktop.ScreenSaver", "org.freedesktop.login1", "org.freedesktop.timedate1"})
        if (!Bus.registerService(Name)) return 1;
    const int Ready = std::atoi(argv[4]);
    if (write(Ready, "ready\n", 6) != 6) return 1;
    close(Ready);
    return App.exec();
}
