#pragma once
// The tray icon and its menu, in the system's look or the flat one painted by
// the menu painter.
#include <QSystemTrayIcon>

#include <memory>

class QMenu;
class QStyle;
class TLinuxPlatform;
class TProgram;
class TMenuItem;

class TLinuxTray {
public:
    TLinuxTray(TLinuxPlatform& Platform, TProgram& Program);
    ~TLinuxTray();

    // Shows the icon; where no tray runs yet, it docks when one appears.
    void Show();
    void Hide();
    // Whether the icon sits in a tray now.
    bool Docked() const;
    // Opens the tray menu at the cursor; returns when it has closed, after
    // the chosen entry has run.
    void PopupMenu();

private:
    // Builds the menu anew, so a change of the look shows at the next opening.
    std::unique_ptr<QMenu> BuildMenu();
    TLinuxPlatform& FPlatform;
    TProgram& FProgram;
    QSystemTrayIcon FIcon;
    std::unique_ptr<QStyle> FFlatStyle;
    bool FMenuOpen = false;
};
