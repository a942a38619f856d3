#include "platform/linux/sni_item.h"

#include "resources/pictures.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>
#include <QtEndian>

#include <utility>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString WatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// One notch of the usual mouse wheel, as hosts report it.
constexpr int NotchDelta = 120;

// The program's icon at the sizes panels draw: 16 to 64 pixels.
TSniPixmaps IconPictures() {
    TSniPixmaps Result;
    for (const int Size : ProgramIconSizes()) {
        const TBitmap Icon = ProgramIcon(Size);
        TSniPixmap Pixmap;
        Pixmap.Width = Icon.Width;
        Pixmap.Height = Icon.Height;
        Pixmap.Pixels.resize(static_cast<qsizetype>(Icon.Pixels.size()) * 4);
        auto* Out = reinterpret_cast<uchar*>(Pixmap.Pixels.data());
        for (const uint32_t Pixel : Icon.Pixels) {
            qToBigEndian<quint32>(Pixel, Out);
            Out += 4;
        }
        Result.append(Pixmap);
    }
    return Result;
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& Argument, const TSniPixmap& Pixmap) {
    Argument.beginStructure();
    Argument << Pixmap.Width << Pixmap.Height << Pixmap.Pixels;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TSniPixmap& Pixmap) {
    Argument.beginStructure();
    Argument >> Pixmap.Width >> Pixmap.Height >> Pixmap.Pixels;
    Argument.endStructure();
    return Argument;
}

QDBusArgument& operator<<(QDBusArgument& Argument, const TSniToolTip& ToolTip) {
    Argument.beginStructure();
    Argument << ToolTip.IconName << ToolTip.Pictures << ToolTip.Title << ToolTip.Text;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TSniToolTip& ToolTip) {
    Argument.beginStructure();
    Argument >> ToolTip.IconName >> ToolTip.Pictures >> ToolTip.Title >> ToolTip.Text;
    Argument.endStructure();
    return Argument;
}

// The item's interface on the bus; everything it is asked goes to the item.
class TSniAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(TSniPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ Empty)
    Q_PROPERTY(TSniPixmaps OverlayIconPixmap READ NoPictures)
    Q_PROPERTY(QString AttentionIconName READ Empty)
    Q_PROPERTY(TSniPixmaps AttentionIconPixmap READ NoPictures)
    Q_PROPERTY(TSniToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
public:
    explicit TSniAdaptor(TSniItem* Item) : QDBusAbstractAdaptor(Item), FItem(Item) {
        setAutoRelaySignals(false);
        connect(Item, &TSniItem::NewToolTip, this, &TSniAdaptor::NewToolTip);
    }

    // A sound control sits with the desktop's volume and battery icons.
    QString Category() const { return QStringLiteral("Hardware"); }
    QString Id() const { return QStringLiteral("tembrel"); }
    QString Title() const { return FItem->Title(); }
    QString Status() const { return QStringLiteral("Active"); }
    int WindowId() const { return 0; }
    // The name under which the package installs the icon in the icon theme;
    // the pictures below serve where it is not installed.
    QString IconName() const { return QStringLiteral(TEMBREL_APP_ID); }
    TSniPixmaps IconPixmap() const { return FItem->Pictures(); }
    QString Empty() const { return QString(); }
    TSniPixmaps NoPictures() const { return {}; }
    TSniToolTip ToolTip() const {
        TSniToolTip Result;
        Result.Title = FItem->ToolTipText();
        return Result;
    }
    bool ItemIsMenu() const { return false; }
    // No menu over the bus: the host asks for it through ContextMenu, and the
    // program shows its own, in the flat look it may be set to.
    QDBusObjectPath Menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

public Q_SLOTS:
    void Activate(int, int) { FItem->Activate(); }
    // A middle click: nothing, as a single click of that button does nothing
    // on the icon elsewhere.
    void SecondaryActivate(int, int) {}
    void ContextMenu(int X, int Y) { FItem->ContextMenu(X, Y); }
    void Scroll(int Delta, const QString& Orientation) { FItem->Scroll(Delta, Orientation); }

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& Status);

private:
    TSniItem* FItem;
};

TSniItem::TSniItem(TSniHandlers Handlers, QObject* Parent)
    : QObject(Parent), FHandlers(std::move(Handlers)), FBus(QDBusConnection::sessionBus()),
      FServiceName(QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid())) {
    qDBusRegisterMetaType<TSniPixmap>();
    qDBusRegisterMetaType<TSniPixmaps>();
    qDBusRegisterMetaType<TSniToolTip>();
    new TSniAdaptor(this);
}

TSniItem::~TSniItem() {
    if (FPublished) {
        FBus.unregisterService(FServiceName);
        FBus.unregisterObject(ItemPath);
    }
}

bool TSniItem::Publish() {
    if (FPublished) return true;
    if (!FBus.isConnected()) return false;
    if (!FBus.registerObject(ItemPath, this, QDBusConnection::ExportAdaptors)) return false;
    if (!FBus.registerService(FServiceName)) {
        FBus.unregisterObject(ItemPath);
        return false;
    }
    FPublished = true;
    // A watcher that appears or is replaced (the panel restarted) gets the
    // item again; one that goes takes the host with it.
    FWatcher = new QDBusServiceWatcher(WatcherService, FBus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(FWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& NewOwner) {
                if (NewOwner.isEmpty())
                    WatcherGone();
                else
                    WatcherAppeared();
            });
    FBus.connect(WatcherService, WatcherPath, WatcherInterface,
                 QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(HostAppeared()));
    FBus.connect(WatcherService, WatcherPath, WatcherInterface,
                 QStringLiteral("StatusNotifierHostUnregistered"), this, SLOT(HostDisappeared()));
    if (FBus.interface()->isServiceRegistered(WatcherService)) WatcherAppeared();
    return true;
}

const TSniPixmaps& TSniItem::Pictures() const {
    if (FPictures.isEmpty()) FPictures = IconPictures();
    return FPictures;
}

void TSniItem::SetToolTip(const QString& Text) {
    if (Text == FToolTip) return;
    FToolTip = Text;
    Q_EMIT NewToolTip();
}

void TSniItem::WatcherAppeared() {
    // Told only once the watcher has answered: until then the tray keeps
    // what it shows.
    FRegistered = false;
    FHostRegistered = false;
    QDBusMessage Register = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherInterface,
                                                           QStringLiteral("RegisterStatusNotifierItem"));
    Register << FServiceName;
    auto* Pending = new QDBusPendingCallWatcher(FBus.asyncCall(Register), this);
    connect(Pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* Call) {
        Call->deleteLater();
        if (Call->isError()) {
            SetHostState(false, false);
            return;
        }
        FRegistered = true;
        AskHostRegistered();
    });
}

void TSniItem::WatcherGone() {
    SetHostState(false, false);
}

void TSniItem::AskHostRegistered() {
    QDBusMessage Ask = QDBusMessage::createMethodCall(WatcherService, WatcherPath, PropertiesInterface,
                                                      QStringLiteral("Get"));
    Ask << WatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* Pending = new QDBusPendingCallWatcher(FBus.asyncCall(Ask), this);
    connect(Pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* Call) {
        Call->deleteLater();
        const QDBusPendingReply<QDBusVariant> Reply = *Call;
        SetHostState(FRegistered, !Reply.isError() && Reply.value().variant().toBool());
    });
}

void TSniItem::HostAppeared() {
    if (FRegistered) SetHostState(true, true);
}

void TSniItem::HostDisappeared() {
    if (FRegistered) AskHostRegistered();
}

void TSniItem::SetHostState(bool Registered, bool HostRegistered) {
    FRegistered = Registered;
    FHostRegistered = HostRegistered;
    // Told every time, also when nothing changed: the tray decides again
    // after each answer (a refused registration leaves the XEmbed icon).
    if (FHandlers.HostedChanged) FHandlers.HostedChanged();
}

void TSniItem::Activate() {
    QTimer::singleShot(0, this, [this] {
        if (FHandlers.Activated) FHandlers.Activated();
    });
}

void TSniItem::ContextMenu(int X, int Y) {
    // The menu runs an event loop of its own until it closes: it opens only
    // after this call has been answered.
    QTimer::singleShot(0, this, [this, X, Y] {
        if (FHandlers.MenuRequested) FHandlers.MenuRequested(X, Y);
    });
}

void TSniItem::Scroll(int Delta, const QString& Orientation) {
    if (Delta == 0 || Orientation.compare(QLatin1String("vertical"), Qt::CaseInsensitive) != 0) return;
    // Whole notches as the wheel turns; a host that reports finer steps
    // (a touchpad) still moves the volume at least once per report.
    FWheelRest += Delta;
    int Notches = FWheelRest / NotchDelta;
    FWheelRest -= Notches * NotchDelta;
    if (Notches == 0) {
        Notches = Delta > 0 ? 1 : -1;
        FWheelRest = 0;
    }
    QTimer::singleShot(0, this, [this, Notches] {
        if (FHandlers.WheelTurned) FHandlers.WheelTurned(Notches);
    });
}

#include "sni_item.moc"
