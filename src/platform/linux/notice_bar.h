#pragma once
// The notification bar's window: frameless, never focused, no taskbar entry;
// the key colour cut away with the X Shape extension.
#include <QImage>
#include <QTimer>
#include <QWidget>

class TFormMes;
class TLinuxPlatform;

class TNoticeBarWindow : public QWidget {
public:
    TNoticeBarWindow(TLinuxPlatform& Platform, TFormMes& Bar);

    // Places the bar where its model says, in front, without focus.
    void ShowBar();
    // Fades the bar out over 200 ms where a compositor blends windows,
    // otherwise hides it at once; returns when it is hidden.
    void HideBar();
    void SetTopmost(bool Topmost);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    // Paints the model into FImage and cuts the window to what is not the key
    // colour; the name follows the notice.
    void Render();
    // Cuts the window to what FImage shows that is not the key colour.
    void CutToShape();
    // Tells window managers that the bar is a notification, kept out of
    // taskbars and pagers.
    void MarkAsNotification();
    TLinuxPlatform& FPlatform;
    TFormMes& FBar;
    QImage FImage;
    QTimer FTimer;
    bool FTopmost = false;
};

// Whether a compositing manager runs on the default screen.
bool CompositorRunning();
