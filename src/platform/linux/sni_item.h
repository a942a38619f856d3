#pragma once
// The tray icon as a status notifier item on the session bus, the way KDE
// Plasma, GNOME's AppIndicator extension and Xfce's panel show tray icons:
// the item is an object of the program's own on the bus, which registers
// with the desktop's watcher each time one appears (at start, later, after
// the panel restarted). The host calls back: a click (Activate), the context
// menu, the mouse wheel. Every call is answered at once; what it asks for
// runs afterwards from the event loop, so a menu held open never keeps the
// panel waiting.
#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QDBusServiceWatcher;

// One picture of the icon: its size and its pixels as ARGB32 in network
// byte order, as the item's icon and tooltip carry them.
struct TSniPixmap {
    int Width = 0;
    int Height = 0;
    QByteArray Pixels;
};
using TSniPixmaps = QList<TSniPixmap>;

// The tooltip: an icon name, pictures, a title and a text.
struct TSniToolTip {
    QString IconName;
    TSniPixmaps Pictures;
    QString Title;
    QString Text;
};

QDBusArgument& operator<<(QDBusArgument& Argument, const TSniPixmap& Pixmap);
const QDBusArgument& operator>>(const QDBusArgument& Argument, TSniPixmap& Pixmap);
QDBusArgument& operator<<(QDBusArgument& Argument, const TSniToolTip& ToolTip);
const QDBusArgument& operator>>(const QDBusArgument& Argument, TSniToolTip& ToolTip);

Q_DECLARE_METATYPE(TSniPixmap)
Q_DECLARE_METATYPE(TSniToolTip)

// What the host asks of the icon, reported from the event loop after the
// call was answered.
struct TSniHandlers {
    // A click on the icon (a single one on KDE, a double one on GNOME).
    std::function<void()> Activated;
    // The context menu is wanted at X, Y on the screen (0, 0 when the host
    // does not tell).
    std::function<void(int X, int Y)> MenuRequested;
    // The wheel turned: notches away from the user positive.
    std::function<void(int Notches)> WheelTurned;
    // Whether the item sits in a host's panel changed (a watcher with a host
    // took the item in, or the watcher went).
    std::function<void()> HostedChanged;
};

class TSniItem : public QObject {
    Q_OBJECT
public:
    TSniItem(TSniHandlers Handlers, QObject* Parent = nullptr);
    ~TSniItem() override;

    // Puts the item on the bus and registers it with a watcher that runs now
    // or appears later. False without a session bus or when the name is
    // taken.
    bool Publish();
    // Whether the item is registered with a watcher that has a host.
    bool Hosted() const { return FRegistered && FHostRegistered; }

    void SetToolTip(const QString& Text);

    // ---- What the adaptor reads and is asked ------------------------------------
    QString Title() const { return FToolTip; }
    QString ToolTipText() const { return FToolTip; }
    // Made when a host first asks for them.
    const TSniPixmaps& Pictures() const;
    void Activate();
    void ContextMenu(int X, int Y);
    void Scroll(int Delta, const QString& Orientation);

Q_SIGNALS:
    void NewToolTip();

private Q_SLOTS:
    // The watcher's word that a host came or went.
    void HostAppeared();
    void HostDisappeared();

private:
    void WatcherAppeared();
    void WatcherGone();
    void AskHostRegistered();
    void SetHostState(bool Registered, bool HostRegistered);

    TSniHandlers FHandlers;
    QDBusConnection FBus;
    QString FServiceName;
    QDBusServiceWatcher* FWatcher = nullptr;
    mutable TSniPixmaps FPictures;
    QString FToolTip;
    bool FPublished = false;
    bool FRegistered = false;
    bool FHostRegistered = false;
    // Wheel deltas not yet spent on a notch.
    int FWheelRest = 0;
};
