// A stand-in for a panel's status notifier watcher with its host, on the
// test's session bus. Declares its properties in its introspection data, as
// a real watcher does (Qt reads them that way). Each registration is written
// to the log, followed by what the host would read of the item:
//   registered SERVICE
//   Category VALUE / Id VALUE / Status VALUE / ItemIsMenu VALUE / Menu PATH
//   IconName VALUE / IconPixmap WxH WxH ... / ToolTip TITLE
//   fake_sni_watcher LOG
// Writes "ready" to standard output once the watcher's name is owned.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

QVariant ReadProperty(const QString& Service, const QString& Name) {
    QDBusMessage Ask = QDBusMessage::createMethodCall(Service, "/StatusNotifierItem",
                                                      "org.freedesktop.DBus.Properties", "Get");
    Ask << QStringLiteral("org.kde.StatusNotifierItem") << Name;
    const QDBusMessage Answer = QDBusConnection::sessionBus().call(Ask, QDBus::Block, 2000);
    if (Answer.type() != QDBusMessage::ReplyMessage || Answer.arguments().isEmpty()) return QVariant();
    return qvariant_cast<QDBusVariant>(Answer.arguments().constFirst()).variant();
}

// The sizes of an a(iiay) list, each "WxH" when its bytes match the size.
QString PictureSizes(const QVariant& Value) {
    QStringList Sizes;
    const auto Argument = qvariant_cast<QDBusArgument>(Value);
    Argument.beginArray();
    while (!Argument.atEnd()) {
        int Width = 0, Height = 0;
        QByteArray Pixels;
        Argument.beginStructure();
        Argument >> Width >> Height >> Pixels;
        Argument.endStructure();
        Sizes << (Pixels.size() == Width * Height * 4 ? QStringLiteral("%1x%2").arg(Width).arg(Height)
                                                      : QStringLiteral("bad"));
    }
    Argument.endArray();
    return Sizes.join(' ');
}

QString ToolTipTitle(const QVariant& Value) {
    const auto Argument = qvariant_cast<QDBusArgument>(Value);
    QString IconName, Title, Text;
    Argument.beginStructure();
    Argument >> IconName;
    Argument.beginArray();
    while (!Argument.atEnd()) {
        int Width = 0, Height = 0;
        QByteArray Pixels;
        Argument.beginStructure();
        Argument >> Width >> Height >> Pixels;
        Argument.endStructure();
    }
    Argument.endArray();
    Argument >> Title >> Text;
    Argument.endStructure();
    return Title;
}

class TWatcher : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)

public:
    TWatcher(QObject* Parent, QFile& Log) : QDBusAbstractAdaptor(Parent), FLog(Log) {}
    bool HostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList Items() const { return FItems; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& Service, const QDBusMessage& Message) {
        // A service name or, as some items send, an object path on the sender.
        const QString Name = Service.startsWith('/') ? Message.service() : Service;
        FItems << Name;
        Q_EMIT StatusNotifierItemRegistered(Name);
        QTextStream Out(&FLog);
        Out << "registered " << Name << '\n';
        for (const char* Property : {"Category", "Id", "Status", "ItemIsMenu", "IconName"})
            Out << Property << ' ' << ReadProperty(Name, Property).toString() << '\n';
        Out << "Menu " << qvariant_cast<QDBusObjectPath>(ReadProperty(Name, "Menu")).path() << '\n';
        Out << "IconPixmap " << PictureSizes(ReadProperty(Name, "IconPixmap")) << '\n';
        Out << "ToolTip " << ToolTipTitle(ReadProperty(Name, "ToolTip")) << '\n';
        Out.flush();
        FLog.flush();
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& Service);
    void StatusNotifierItemUnregistered(const QString& Service);
    void StatusNotifierHostRegistered();

private:
    QFile& FLog;
    QStringList FItems;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    if (argc < 2) return 2;
    QFile Log(QString::fromLocal8Bit(argv[1]));
    if (!Log.open(QIODevice::WriteOnly | QIODevice::Append)) return 1;
    QObject Root;
    new TWatcher(&Root, Log);
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.registerObject("/StatusNotifierWatcher", &Root, QDBusConnection::ExportAdaptors)) return 1;
    if (!Bus.registerService("org.kde.StatusNotifierWatcher")) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return App.exec();
}

#include "fake_sni_watcher.moc"
