// A stand-in desktop behind the real xdg-desktop-portal: the backend of its
// GlobalShortcuts portal (org.freedesktop.impl.portal.GlobalShortcuts) on a
// private bus. It remembers what was bound in STORE, across its clients'
// sessions, as a desktop does, and lists that. Each call is written to LOG:
//   CreateSession APP_ID
//   ListShortcuts
//   BindShortcuts ID|TRIGGER|DESCRIPTION ID|TRIGGER|DESCRIPTION ...
//   Close
// and the test has it activate a shortcut of the newest session with
// org.tembrel.Test.Activate(s id).
//   fake_shortcuts_backend ADDRESS NAME LOG STORE accept|refuse FD
// refuse answers CreateSession with 2 (ended), as a desktop that refuses.
// Writes "ready" and a newline to descriptor FD once NAME is owned.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <cstdlib>
#include <unistd.h>

struct TShortcut {
    QString Id;
    QVariantMap Properties;
};
Q_DECLARE_METATYPE(TShortcut)

// Found by the D-Bus marshalling through the type's own namespace.
static QDBusArgument& operator<<(QDBusArgument& Argument, const TShortcut& Shortcut) {
    Argument.beginStructure();
    Argument << Shortcut.Id << Shortcut.Properties;
    Argument.endStructure();
    return Argument;
}

static const QDBusArgument& operator>>(const QDBusArgument& Argument, TShortcut& Shortcut) {
    Argument.beginStructure();
    Argument >> Shortcut.Id >> Shortcut.Properties;
    Argument.endStructure();
    return Argument;
}

namespace {

const QString Interface = QStringLiteral("org.freedesktop.impl.portal.GlobalShortcuts");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

class TBackend : public QDBusVirtualObject {
public:
    TBackend(QFile& Log, QString Store, bool Refuse) : FLog(Log), FStore(std::move(Store)), FRefuse(Refuse) {}
    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
        const QString Member = Message.member();
        const QVariantList Arguments = Message.arguments();
        if (Message.interface() == QStringLiteral("org.freedesktop.DBus.Properties")) {
            const QVariantMap Properties{{QStringLiteral("version"), QVariant::fromValue(uint(1))}};
            if (Member == QStringLiteral("GetAll"))
                Connection.send(Message.createReply(Properties));
            else
                Connection.send(Message.createReply(QVariant::fromValue(QDBusVariant(Properties.value("version")))));
            return true;
        }
        if (Member == QStringLiteral("Activate")) {
            QDBusMessage Signal = QDBusMessage::createSignal(PortalPath, Interface, QStringLiteral("Activated"));
            Signal << QVariant::fromValue(QDBusObjectPath(FSession)) << Arguments.value(0).toString()
                   << QVariant::fromValue(qulonglong(QDateTime::currentMSecsSinceEpoch())) << QVariantMap();
            Connection.send(Signal);
            Connection.send(Message.createReply());
            return true;
        }
        if (Member == QStringLiteral("CreateSession")) {
            Write(QStringLiteral("CreateSession ") + Arguments.value(2).toString());
            if (!FRefuse) FSession = Arguments.value(1).value<QDBusObjectPath>().path();
            Connection.send(Message.createReply({uint(FRefuse ? 2 : 0), QVariantMap()}));
            return true;
        }
        if (Member == QStringLiteral("ListShortcuts")) {
            Write(QStringLiteral("ListShortcuts"));
            Connection.send(Message.createReply(
                {uint(0), QVariantMap{{QStringLiteral("shortcuts"), QVariant::fromValue(Stored())}}}));
            return true;
        }
        if (Member == QStringLiteral("BindShortcuts")) {
            const auto Shortcuts = qdbus_cast<QList<TShortcut>>(Arguments.value(2));
            QString Line = QStringLiteral("BindShortcuts");
            for (const TShortcut& Shortcut : Shortcuts)
                Line += ' ' + Shortcut.Id + '|' + Shortcut.Properties.value("preferred_trigger").toString() + '|' +
                        Shortcut.Properties.value("description").toString();
            Write(Line);
            Store(Shortcuts);
            Connection.send(Message.createReply(
                {uint(0), QVariantMap{{QStringLiteral("shortcuts"), QVariant::fromValue(Stored())}}}));
            return true;
        }
        if (Member == QStringLiteral("Close")) {
            Write(QStringLiteral("Close"));
            if (Message.path() == FSession) FSession.clear();
        }
        Connection.send(Message.createReply());
        return true;
    }

private:
    void Write(const QString& Line) {
        QTextStream(&FLog) << Line << '\n';
        FLog.flush();
    }

    // The desktop's memory: one shortcut a line, "ID<TAB>DESCRIPTION<TAB>TRIGGER".
    QList<TShortcut> Stored() const {
        QList<TShortcut> Shortcuts;
        QFile File(FStore);
        if (!File.open(QIODevice::ReadOnly)) return Shortcuts;
        for (const QByteArray& Line : File.readAll().split('\n')) {
            const QStringList Fields = QString::fromUtf8(Line).split('\t');
            if (Fields.size() != 3) continue;
            Shortcuts.push_back({Fields[0],
                                 {{QStringLiteral("description"), Fields[1]},
                                  {QStringLiteral("trigger_description"), Fields[2]}}});
        }
        return Shortcuts;
    }

    void Store(const QList<TShortcut>& Shortcuts) {
        QFile File(FStore);
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        for (const TShortcut& Shortcut : Shortcuts)
            File.write((Shortcut.Id + '\t' + Shortcut.Properties.value("description").toString() + '\t' +
                        Shortcut.Properties.value("preferred_trigger").toString() + '\n')
                           .toUtf8());
    }

    QFile& FLog;
    QString FStore;
    bool FRefuse;
    QString FSession; // the newest session, for Activate
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    if (argc < 7) return 2;
    qDBusRegisterMetaType<TShortcut>();
    qDBusRegisterMetaType<QList<TShortcut>>();
    QDBusConnection Bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "backend");
    QFile Log(QString::fromLocal8Bit(argv[3]));
    if (!Bus.isConnected() || !Log.open(QIODevice::WriteOnly | QIODevice::Append)) return 1;
    TBackend Backend(Log, QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]) == "refuse");
    // The sessions and requests live below the portal's path.
    Bus.registerVirtualObject(PortalPath, &Backend, QDBusConnection::SubPath);
    if (!Bus.registerService(QString::fromLocal8Bit(argv[2]))) return 1;
    const int Ready = std::atoi(argv[6]);
    if (write(Ready, "ready\n", 6) != 6) return 1;
    close(Ready);
    return App.exec();
}
