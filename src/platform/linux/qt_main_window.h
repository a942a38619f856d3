#pragma once
// The main window of the Linux program: the 440 x 243 client area in which
// the core's painters draw every control of TForm1 on the Qt canvas, native
// Qt widgets only for the edit box, the two combo boxes and the time picker,
// and the flat hint window. Qt's events become the input router's plain
// events. The close button and minimizing hide the window (a hidden window
// has no taskbar entry).
#include "ui/input/input_router.h"

#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class TForm;
class TProgram;
class TLinuxPlatform;
class QComboBox;
class QLineEdit;
class QTimeEdit;

class TQtHintWindow;

class TQtMainWindow : public QWidget, private TInputView {
public:
    TQtMainWindow(TLinuxPlatform& Platform, TProgram& Program);
    ~TQtMainWindow() override;

    // Shows the window in front with the focus (it stays where the user put
    // it last), or hides it (with its hint).
    void Present();
    void Conceal();
    // Paints the whole client area again, soon.
    void RepaintAll() { update(); }
    // Puts the window at the position the settings stored, when the whole
    // window fits on a screen's work area there (call after the settings are
    // read); otherwise the window manager places it.
    void PlaceAtStoredPosition();

    // For tests: the native widget of a control, nullptr for a painted one.
    QWidget* NativeWidget(const TControl& Control) const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TNative {
        TControl* Control;
        QWidget* Widget;
    };

    void CreateNatives();
    const TNative* NativeOf(const QObject* Widget) const;
    void ForwardMouseOf(QWidget* Widget, TControl* Control);
    void UpdateCursor(int X, int Y);

    // TInputView
    void Repaint(const TRect& Area) override;
    void SyncNative(TControl& Control) override;
    void ShowNative(TControl& Control, bool Shown) override;
    void FocusNative(TControl* Control) override;
    void CaptureMouse(bool Capture) override;
    void ShowHint(const std::string& Text, int X, int Y) override;
    void HideHint() override;
    void StartTimer(TRouterTimer Timer, int Milliseconds) override;
    void StopTimer(TRouterTimer Timer) override;
    bool IsActive() const override;
    void Guarded(const std::function<void()>& Action) override;

    TLinuxPlatform& FPlatform;
    TProgram& FProgram;
    TForm& FForm; // the main window's model
    std::vector<TNative> FNatives;
    std::map<const QObject*, TControl*> FForwarded;
    bool FSyncing = false;
    int FWheelRest = 0; // eighths of a degree not yet a whole notch
    QTimer FHintShowTimer;
    QTimer FHintHideTimer;
    std::unique_ptr<TQtHintWindow> FHint;
    std::unique_ptr<TInputRouter> FRouter;
};
