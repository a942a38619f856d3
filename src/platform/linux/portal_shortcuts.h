#pragma once
// TPortalShortcuts: the program's global keys in a Wayland session, through
// the desktop's GlobalShortcuts portal on the session bus. There X11 key
// grabs hear keys only while an X11 program has the focus.
//
// One session with the portal: the desktop's list of the program's shortcuts
// is read first, and the shortcuts are bound only when that list is not
// already the wanted one, since binding may ask the user. A change of the
// wanted keys binds them again, in a new session (a desktop may take one bind
// per session). A shortcut the desktop activates is reported with the
// number and combination it was held under.
//
// Where there is no portal, no GlobalShortcuts in it, or it refuses (a
// request answered with anything but success, an error, no answer to the
// session's start, the portal gone), the whole thing fails once for good:
// OnFailed is told, and nothing more is sent.
#include "ports/key_names.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <set>
#include <string>

class QDBusMessage;
class QDBusServiceWatcher;
class QTimer;

// The shortcut format of the desktop's portal: "SHIFT+Left", "SHIFT+KP_Divide".
QString ShortcutTriggerOf(const TKeyCombination& Combination);

class TPortalShortcuts : public QObject {
    Q_OBJECT

public:
    using TPressed = std::function<void(int Number, const TKeyCombination& Combination)>;
    using TFailed = std::function<void()>;

    // Whether this is a Wayland session, where the portal is the way to
    // global keys.
    static bool WaylandSession();

    // AppId: the program's desktop-file id, registered with a portal that
    // asks host programs for one. Starts talking to the portal once the
    // event loop runs.
    TPortalShortcuts(QDBusConnection Bus, const QString& AppId, TPressed OnPressed, TFailed OnFailed);
    ~TPortalShortcuts() override;
    TPortalShortcuts(const TPortalShortcuts&) = delete;
    TPortalShortcuts& operator=(const TPortalShortcuts&) = delete;

    // What the shortcut of Number does, shown by the desktop.
    void Describe(int Number, const std::string& Description);
    // Wants the combination under Number, or no longer; bound a moment later,
    // together with the other changes made meanwhile.
    void Hold(int Number, const TKeyCombination& Combination);
    void Free(int Number);
    bool Failed() const { return FStage == TStage::Failed; }

private Q_SLOTS:
    void Response(uint Code, const QVariantMap& Results);
    // (o session, s id, t timestamp, a{sv} options)
    void Activated(const QDBusMessage& Message);

private:
    enum class TStage { Starting, Opening, Listing, Ready, Binding, Closed, Failed };
    using TAnswer = std::function<void(uint Code, const QVariantMap& Results)>;

    void Start(const QString& Introspection);
    void OpenSession();
    void ListShortcuts();
    void BindShortcuts();
    void CloseSession();
    // Binds the wanted keys when the desktop's are others, once nothing is
    // under way.
    void SyncSoon();
    void Sync();
    // Calls a portal method that answers through a request object: Answer
    // gets the request's response. Within TimeoutMs when not 0, or else
    // the portal counts as failed.
    void Request(const QString& Method, const QVariantList& Arguments, const QString& Token, int TimeoutMs,
                 TAnswer Answer);
    void Fail();
    QString NewToken();
    QString RequestPath(const QString& Token) const;
    std::set<QString> WantedIds() const;

    QDBusConnection FBus;
    QString FAppId;
    TPressed FOnPressed;
    TFailed FOnFailed;
    TStage FStage = TStage::Starting;
    QString FSession; // the session's object path, when open
    bool FBoundInSession = false;
    std::set<QString> FDesktopIds; // the shortcuts the desktop has for the program
    std::map<int, TKeyCombination> FWanted;
    std::map<int, QString> FDescriptions;
    bool FSyncQueued = false;
    QString FLastId; // the newest activation
    qulonglong FLastTimestamp = 0;
    QString FRequestPath; // the request whose response is awaited
    TAnswer FAnswer;
    QTimer* FRequestTimer = nullptr;
    QDBusServiceWatcher* FWatcher = nullptr;
    unsigned FTokens = 0;
};
