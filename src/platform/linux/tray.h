#pragma once
// The tray icon and its menu, in the system's look or the flat one painted by
// the menu painter. The icon is a status notifier item where the desktop's
// panel hosts those (KDE Plasma, GNOME with its AppIndicator extension, Xfce),
// else an XEmbed icon in a system tray (a window of the program's own, which
// docks again by itself in a tray that appears or restarts).
#include <QPoint>
#include <QTimer>

#include <memory>

class QMenu;
class QSocketNotifier;
class QStyle;
class TSniItem;
class TLinuxPlatform;
class TProgram;
class TMenuItem;
class TXEmbedIcon;

class TLinuxTray {
public:
    // Takes over the XEmbed icon the start made (null without an X display)
    // and whether a panel hosted status notifier items then.
    TLinuxTray(TLinuxPlatform& Platform, TProgram& Program, std::unique_ptr<TXEmbedIcon> XEmbedIcon,
               bool HostAtStart);
    ~TLinuxTray();

    // Shows the icon; where no tray runs yet, it docks when one appears.
    void Show();
    // Whether there is a tray to show the icon in now.
    bool Available();
    // Opens the tray menu at a point of the screen (the cursor by default);
    // returns when it has closed, after the chosen entry has run.
    void PopupMenu(QPoint Where = QPoint());

private:
    // Builds the menu anew, so a change of the look shows at the next opening.
    std::unique_ptr<QMenu> BuildMenu();
    // The XEmbed icon shows exactly while no status notifier host holds the
    // item, so that a desktop with both never shows the icon twice.
    void FollowHost();
    // The pointer on the XEmbed icon: its tooltip shows after a rest.
    void PointerOver(bool Over);
    TLinuxPlatform& FPlatform;
    TProgram& FProgram;
    std::unique_ptr<TSniItem> FItem;
    std::unique_ptr<TXEmbedIcon> FXEmbedIcon;
    std::unique_ptr<QSocketNotifier> FXEmbedEvents;
    QTimer FToolTipWait;
    // Shown once: the item's news of a host is not followed before that.
    bool FShown = false;
    bool FHostAtStart = false;
    std::unique_ptr<QStyle> FFlatStyle;
    bool FMenuOpen = false;
};
