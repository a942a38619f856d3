/*
 * Holds global keys through the desktop's GlobalShortcuts portal over D-Bus, without blocking on a
 * reply. The stages run from Starting through Opening and Listing to Ready, with Binding entered
 * from Ready when the wanted ids differ from the desktop's. Holding and freeing just change
 * FWanted and queue a Sync, which brings the desktop into line once the stage is Ready. One
 * request is outstanding at a time, its path and continuation kept in FRequestPath and FAnswer,
 * and each answer starts the next step. Failed is final: the owner is told once and takes its keys
 * elsewhere.
 */
#include "platform/linux/portal_shortcuts.h"

#include "platform/linux/x11_keys.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <utility>

// One shortcut as the portal takes and lists it: its id and its properties
// ("description", "preferred_trigger"; "trigger_description" in a list).
struct TPortalShortcut {
    QString Id;
    QVariantMap Properties;
};
// Lets a shortcut, and a list of them, travel in a QVariant, as the arguments in BindShortcuts do.
Q_DECLARE_METATYPE(TPortalShortcut)

// Found by the D-Bus marshalling through the type's own namespace.
static QDBusArgument& operator<<(QDBusArgument& Argument, const TPortalShortcut& Shortcut) {
    // The D-Bus structure is a string followed by a string-to-variant map. The order of the two
    // fields is the wire format, and the reading operator below must keep the same one.
    Argument.beginStructure();
    Argument << Shortcut.Id << Shortcut.Properties;
    Argument.endStructure();
    return Argument;
}

static const QDBusArgument& operator>>(const QDBusArgument& Argument, TPortalShortcut& Shortcut) {
    Argument.beginStructure();
    Argument >> Shortcut.Id >> Shortcut.Properties;
    Argument.endStructure();
    return Argument;
}

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RegistryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
// Shared by IdOf and NumberOf, which must stay each other's inverse. Another prefix would make
// shortcuts a desktop already knows look like strangers.
const QString IdPrefix = QStringLiteral("hotkey");
// The portal starts a session or lists at once; binding may wait for the user.
constexpr int AnswerMs = 10000;


// A shortcut's id is the number the program holds it under: the same command
// has the same id at every start, so a desktop recognises what it bound.
QString IdOf(int Number) {
    return IdPrefix + QString::number(Number);
}

// Turns "hotkey12" into 12; "hotkey", "hotkeyx" and "menu3" give -1. Activated looks that -1 up in
// FWanted like any other number, so no key may be held under it.
int NumberOf(const QString& Id) {
    if (!Id.startsWith(IdPrefix)) return -1;
    bool Ok = false;
    const int Number = Id.mid(IdPrefix.size()).toInt(&Ok);
    return Ok ? Number : -1;
}

// An object path sent as a string (older portals) or as a path.
QString PathOf(const QVariant& Value) {
    // A missing value comes out as an empty string, which OpenSession takes as a failure.
    if (Value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return Value.value<QDBusObjectPath>().path();
    return Value.toString();
}

} // namespace

// Modifiers come first in a fixed order, then the key's keysym name: Control and Shift with a key
// named F5 give "CTRL+SHIFT+F5".
QString ShortcutTriggerOf(const TKeyCombination& Combination) {
    QString Trigger;
    if (Combination.Modifiers & mkControl) Trigger += QStringLiteral("CTRL+");
    if (Combination.Modifiers & mkAlt) Trigger += QStringLiteral("ALT+");
    if (Combination.Modifiers & mkShift) Trigger += QStringLiteral("SHIFT+");
    if (Combination.Modifiers & mkMeta) Trigger += QStringLiteral("LOGO+");
    return Trigger + QString::fromLatin1(KeysymNameOfKey(Combination.Key));
}

bool TPortalShortcuts::WaylandSession() {
    // Either variable is enough.
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

TPortalShortcuts::TPortalShortcuts(QDBusConnection Bus, const QString& AppId, TPressed OnPressed, TFailed OnFailed)
    : FBus(std::move(Bus)), FAppId(AppId), FOnPressed(std::move(OnPressed)), FOnFailed(std::move(OnFailed)) {
    // Both types must be known to QtDBus before the first list is sent or read. The element goes
    // first because the list's signature is built from it.
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<QList<TPortalShortcut>>();
    FRequestTimer = new QTimer(this);
    FRequestTimer->setSingleShot(true);
    // Runs out when a request with a time limit gets no answer; Response stops it otherwise.
    connect(FRequestTimer, &QTimer::timeout, this, [this] { Fail(); });
    if (!FBus.isConnected()) {
        // Put off to the event loop, so that the failure callback does not reach the owner while
        // it is still constructing this object.
        QTimer::singleShot(0, this, [this] { Fail(); });
        return;
    }
    FBus.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(Activated(QDBusMessage)));
    // A portal that ends takes the program's shortcuts with it.
    FWatcher = new QDBusServiceWatcher(PortalService, FBus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(FWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // During Starting the calls under way decide instead: an error to the introspection fails,
        // and the registration's reply leads on to a session request that can fail by itself.
        if (FStage != TStage::Starting) Fail();
    });
    // Asking starts a portal that is installed but not running yet.
    const QDBusMessage Introspect = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Introspect), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this, Watcher] {
        Watcher->deleteLater();
        const QDBusPendingReply<QString> Reply = *Watcher;
        if (Reply.isError())
            Fail();
        else
            Start(Reply.value());
    });
}

TPortalShortcuts::~TPortalShortcuts() {
    // After a failure the session has been closed already, and the owner is not called back from
    // here.
    if (FStage != TStage::Failed) CloseSession();
}

void TPortalShortcuts::Describe(int Number, const std::string& Description) {
    // Read when a bind is put together; a description alone does not start one.
    FDescriptions[Number] = QString::fromStdString(Description);
}

void TPortalShortcuts::Hold(int Number, const TKeyCombination& Combination) {
    // A number held again replaces its combination. Before the stage is Ready the entry just waits
    // here: the Sync after the listing picks it up.
    FWanted[Number] = Combination;
    SyncSoon();
}

void TPortalShortcuts::Free(int Number) {
    FWanted.erase(Number);
    SyncSoon();
}

void TPortalShortcuts::Start(const QString& Introspection) {
    if (FStage != TStage::Starting) return;
    // The quotes make the whole interface name match as it stands in the XML attribute, so a
    // longer name that merely begins or ends with it does not count.
    if (!Introspection.contains(QStringLiteral("\"") + ShortcutsInterface + QStringLiteral("\""))) {
        Fail();
        return;
    }
    if (!Introspection.contains(QStringLiteral("\"") + RegistryInterface + QStringLiteral("\""))) {
        OpenSession();
        return;
    }
    // A portal that knows host programs by their desktop-file id refuses
    // sessions to one that has not said it first. A refused registration
    // (made already, an id it does not know) leaves the session to decide.
    QDBusMessage Register =
        QDBusMessage::createMethodCall(PortalService, PortalPath, RegistryInterface, QStringLiteral("Register"));
    Register.setArguments({FAppId, QVariantMap()});
    auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Register), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this, Watcher] {
        Watcher->deleteLater();
        if (FStage == TStage::Starting) OpenSession();
    });
}

void TPortalShortcuts::OpenSession() {
    FStage = TStage::Opening;
    const QString Token = NewToken();
    // The first token fixes the path on which Request listens for the answer, so the same one must
    // go into the options and into the call to Request. The second names the session, not the
    // request.
    const QVariantMap Options{{QStringLiteral("handle_token"), Token},
                              {QStringLiteral("session_handle_token"), NewToken()}};
    Request(QStringLiteral("CreateSession"), {Options}, Token, AnswerMs, [this](uint Code, const QVariantMap& Results) {
        FSession = PathOf(Results.value(QStringLiteral("session_handle")));
        if (Code != 0 || FSession.isEmpty()) {
            Fail();
            return;
        }
        // A new session has had no bind yet, so Sync may bind in it without opening another.
        FBoundInSession = false;
        ListShortcuts();
    });
}

void TPortalShortcuts::ListShortcuts() {
    FStage = TStage::Listing;
    const QString Token = NewToken();
    const QVariantMap Options{{QStringLiteral("handle_token"), Token}};
    Request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(FSession)), Options}, Token,
            AnswerMs, [this](uint Code, const QVariantMap& Results) {
                // A list the desktop will not give is taken as empty: the
                // bind that follows decides.
                FDesktopIds.clear();
                if (Code == 0)
                    for (const TPortalShortcut& Shortcut :
                         qdbus_cast<QList<TPortalShortcut>>(Results.value(QStringLiteral("shortcuts"))))
                        FDesktopIds.insert(Shortcut.Id);
                // Set before Sync, which does nothing in any other stage.
                FStage = TStage::Ready;
                Sync();
            });
}

void TPortalShortcuts::BindShortcuts() {
    FStage = TStage::Binding;
    QList<TPortalShortcut> Shortcuts;
    for (const auto& [Number, Combination] : FWanted) {
        // Without a description the id stands in: number 3 is then described as "hotkey3".
        const auto Description = FDescriptions.find(Number);
        Shortcuts.push_back(
            {IdOf(Number),
             {{QStringLiteral("description"), Description != FDescriptions.end() ? Description->second : IdOf(Number)},
              {QStringLiteral("preferred_trigger"), ShortcutTriggerOf(Combination)}}});
    }
    // A copy of what is asked for now, since keys may be held or freed while the user decides.
    // With 1 and 2 sent and 3 held meanwhile, FDesktopIds becomes hotkey1 and hotkey2, and the
    // Sync after the answer sees that hotkey3 is lacking.
    std::set<QString> Sent = WantedIds();
    const QString Token = NewToken();
    const QVariantMap Options{{QStringLiteral("handle_token"), Token}};
    Request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(FSession)), QVariant::fromValue(Shortcuts), QString(), Options},
            Token, 0, [this, Sent](uint Code, const QVariantMap&) {
                if (Code != 0) {
                    Fail();
                    return;
                }
                // What was asked for counts as the desktop's, whatever
                // triggers the user gave or left out: asking again would
                // only ask the user again.
                FDesktopIds = Sent;
                // The portal takes one bind per session, so from here on a changed set needs a new
                // session.
                FBoundInSession = true;
                FStage = TStage::Ready;
                Sync();
            });
}

void TPortalShortcuts::CloseSession() {
    if (FSession.isEmpty()) return;
    // Sent without waiting for a reply, so it also serves the destructor. Clearing the path
    // afterwards makes a second call do nothing and Activated ignore late signals.
    FBus.send(QDBusMessage::createMethodCall(PortalService, FSession, QStringLiteral("org.freedesktop.portal.Session"),
                                             QStringLiteral("Close")));
    FSession.clear();
}

void TPortalShortcuts::SyncSoon() {
    // Gathers changes: ten keys held in one handler lead to one Sync, and so at most one question
    // to the user rather than ten.
    if (FSyncQueued || FStage == TStage::Failed) return;
    FSyncQueued = true;
    QTimer::singleShot(0, this, [this] {
        FSyncQueued = false;
        Sync();
    });
}

void TPortalShortcuts::Sync() {
    // Changes made during another stage are not lost, because listing and binding both end in
    // Ready and a new Sync. The sets hold ids, so equal ids mean there is nothing to ask.
    if (FStage != TStage::Ready || WantedIds() == FDesktopIds) return;
    if (!FBoundInSession) {
        BindShortcuts();
        return;
    }
    // The new session is listed first and bound only if its list still differs from the wanted
    // ids.
    CloseSession();
    OpenSession();
}

void TPortalShortcuts::Request(const QString& Method, const QVariantList& Arguments, const QString& Token,
                               int TimeoutMs, TAnswer Answer) {
    // Overwrites the previous request's path and answer, so a request may start only when none is
    // pending; the stages see to that.
    FRequestPath = RequestPath(Token);
    FAnswer = std::move(Answer);
    // Listened to before the call: the answer may come before the reply.
    FBus.connect(PortalService, FRequestPath, QStringLiteral("org.freedesktop.portal.Request"),
                 QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    QDBusMessage Call = QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, Method);
    Call.setArguments(Arguments);
    auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Call), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this, Watcher, Path = FRequestPath] {
        Watcher->deleteLater();
        // A path that no longer matches means the answer overtook this reply, and another request
        // may already be running; its state must not be touched.
        if (FStage == TStage::Failed || Path != FRequestPath) return;
        const QDBusPendingReply<QDBusObjectPath> Reply = *Watcher;
        if (Reply.isError()) {
            Fail();
            return;
        }
        // A portal older than the handle tokens names the request itself.
        const QString Handle = Reply.value().path();
        if (Handle == FRequestPath) return;
        FBus.disconnect(PortalService, FRequestPath, QStringLiteral("org.freedesktop.portal.Request"),
                        QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
        // From now on the answer is expected under the portal's own path, and Response and Fail
        // disconnect that one.
        FRequestPath = Handle;
        FBus.connect(PortalService, FRequestPath, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    });
    // Zero means no limit, as for a bind that waits for the user.
    if (TimeoutMs > 0)
        FRequestTimer->start(TimeoutMs);
    else
        FRequestTimer->stop();
}

void TPortalShortcuts::Response(uint Code, const QVariantMap& Results) {
    if (FRequestPath.isEmpty()) return;
    FRequestTimer->stop();
    FBus.disconnect(PortalService, FRequestPath, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    // Path and answer are taken out of the fields before the call, because the answer usually
    // starts the next request, which fills both again. Clearing them afterwards would wipe out
    // that new request.
    FRequestPath.clear();
    const TAnswer Answer = std::move(FAnswer);
    FAnswer = nullptr;
    if (Answer) Answer(Code, Results);
}

void TPortalShortcuts::Activated(const QDBusMessage& Message) {
    const QVariantList Arguments = Message.arguments();
    // The signal carries the session, the shortcut's id and a timestamp, in that order.
    if (FStage == TStage::Failed || FSession.isEmpty() || Arguments.size() < 3) return;
    if (PathOf(Arguments[0]) != FSession) return;
    const QString Id = Arguments[1].toString();
    const qulonglong Timestamp = Arguments[2].toULongLong();
    // Some portals pass one activation on twice; a press of its own has a
    // time of its own.
    if (Timestamp != 0 && Id == FLastId && Timestamp == FLastTimestamp) return;
    FLastId = Id;
    FLastTimestamp = Timestamp;
    const auto Wanted = FWanted.find(NumberOf(Id));
    // A key freed while the desktop still has it bound is no longer in FWanted, and its press is
    // dropped. The combination passed on is the one held, not what the user chose as trigger.
    if (Wanted != FWanted.end() && FOnPressed) FOnPressed(Wanted->first, Wanted->second);
}

void TPortalShortcuts::Fail() {
    if (FStage == TStage::Failed) return;
    // Set before anything else, so that a further Fail returns at once and late replies are
    // ignored.
    FStage = TStage::Failed;
    FRequestTimer->stop();
    if (!FRequestPath.isEmpty())
        FBus.disconnect(PortalService, FRequestPath, QStringLiteral("org.freedesktop.portal.Request"),
                        QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    FRequestPath.clear();
    FAnswer = nullptr;
    CloseSession();
    FWanted.clear();
    // Comes last, with the wanted keys forgotten and the session closed: the callback may hold the
    // keys again, and TLinuxPlatform::HoldKeyCombination then finds the portal failed and uses the
    // grabs.
    if (FOnFailed) FOnFailed();
}

QString TPortalShortcuts::NewToken() {
    // Counts up for the object's lifetime, tembrel1, tembrel2 and so on, so no two of its requests
    // share a path.
    return QStringLiteral("tembrel%1").arg(++FTokens);
}

QString TPortalShortcuts::RequestPath(const QString& Token) const {
    // The caller's unique name without its colon, dots made underscores.
    QString Sender = FBus.baseService().mid(1);
    // A unique name of ":1.42" becomes "1_42", and the path for tembrel1 ends in
    // "/request/1_42/tembrel1". It must equal the path the portal forms, or the answer is missed
    // until the reply names another.
    Sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + Sender + QLatin1Char('/') + Token;
}

std::set<QString> TPortalShortcuts::WantedIds() const {
    std::set<QString> Ids;
    for (const auto& Entry : FWanted)
        Ids.insert(IdOf(Entry.first));
    return Ids;
}
