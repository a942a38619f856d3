#include "platform/linux/notice_bar.h"

#include "platform/linux/linux_platform.h"
#include "platform/linux/qt_canvas.h"
#include "ui/notify_bar/notice_bar_painter.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <vector>

namespace {

const int FadeSteps = 10;
const int FadeMilliseconds = 200;

} // namespace

bool CompositorRunning() {
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->display()) return false;
    Display* Dpy = X11->display();
    const std::string Name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(Dpy));
    const Atom Selection = XInternAtom(Dpy, Name.c_str(), False);
    return XGetSelectionOwner(Dpy, Selection) != None;
}

TNoticeBarWindow::TNoticeBarWindow(TLinuxPlatform& Platform, TFormMes& Bar)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint),
      FPlatform(Platform), FBar(Bar) {
    // Never activated, so the keys after a notice reach the program that had
    // the focus; a notification window, so no taskbar or pager lists it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);

    setFocusPolicy(Qt::NoFocus);
    setGeometry(Bar.Left(), Bar.Top(), Bar.Width(), Bar.Height());
    auto Repaint = [this] {
        if (isVisible()) Render();
    };
    FBar.OnViewChanged = Repaint;
    for (TControl* Control : FBar.Children())
        Control->OnViewChanged = Repaint;
    // The bar's 1.5 s timer.
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { FPlatform.Guarded([this] { FBar.Timer1.Tick(); }); });
    FBar.Timer1.OnViewChanged = [this] {
        if (FBar.Timer1.Enabled())
            FTimer.start(FBar.Timer1.Interval);
        else
            FTimer.stop();
    };
}

void TNoticeBarWindow::MarkAsNotification() {
    // Set on the unmapped window just before it is shown: Qt adds its own
    // states to these when it maps it, but rewrites them when its flags
    // change.
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->display()) return;
    Display* Dpy = X11->display();
    const auto Id = static_cast<Window>(winId());
    Atom Types[] = {XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_NOTIFICATION", False),
                    XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_UTILITY", False)};
    XChangeProperty(Dpy, Id, XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(Types), 2);
    Atom States[] = {XInternAtom(Dpy, "_NET_WM_STATE_SKIP_TASKBAR", False),
                     XInternAtom(Dpy, "_NET_WM_STATE_SKIP_PAGER", False),
                     XInternAtom(Dpy, "_NET_WM_STATE_ABOVE", False)};
    XChangeProperty(Dpy, Id, XInternAtom(Dpy, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(States), FTopmost ? 3 : 2);
    XFlush(Dpy);
}

void TNoticeBarWindow::Render() {
    const int W = std::max(1, FBar.Width()), H = std::max(1, FBar.Height());
    FImage = QImage(W, H, QImage::Format_RGB32);
    {
        QPainter Painter(&FImage);
        // Aliased: every pixel is either the key colour or the bar's own, so
        // cutting the key colour away leaves no fringe around the text.
        TQtCanvas Canvas(Painter, true);
        PaintNoticeBar(FBar, Canvas);
    }
    CutToShape();
    const QString Title = ToQString(FBar.RxLabelInfo.Caption());
    if (windowTitle() != Title) setWindowTitle(Title);
    update();
}

void TNoticeBarWindow::CutToShape() {
    // The X Shape extension cuts away every pixel of the key colour. It is
    // set on the native window here rather than through QWidget::setMask:
    // Qt would also clip its own painting to the shape, and a picture drawn
    // through the hundreds of rectangles of a text's outline is handed to a
    // pool of threads (eight, started at the first notice and woken at each
    // one), where one plain copy of the bar's rectangle takes less time.
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->display()) return;
    Display* Dpy = X11->display();
    const QRgb Key = ToQColor(NoticeBarKeyColor).rgb();
    const int W = FImage.width(), H = FImage.height();
    // One bit a pixel, set where the bar shows, rows whole bytes, the first
    // pixel in the lowest bit.
    const int RowBytes = (W + 7) / 8;
    std::vector<char> Bits(static_cast<std::size_t>(RowBytes) * H, 0);
    for (int Y = 0; Y < H; ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(FImage.constScanLine(Y));
        char* Out = Bits.data() + static_cast<std::size_t>(Y) * RowBytes;
        for (int X = 0; X < W; ++X)
            if ((Line[X] & 0xFFFFFF) != (Key & 0xFFFFFF)) Out[X / 8] = static_cast<char>(Out[X / 8] | (1 << (X % 8)));
    }
    const auto Window = static_cast<::Window>(winId());
    const Pixmap Shape = XCreateBitmapFromData(Dpy, Window, Bits.data(), static_cast<unsigned>(W),
                                               static_cast<unsigned>(H));
    XShapeCombineMask(Dpy, Window, ShapeBounding, 0, 0, Shape, ShapeSet);
    XFreePixmap(Dpy, Shape);
}

void TNoticeBarWindow::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.drawImage(0, 0, FImage);
}

void TNoticeBarWindow::ShowBar() {
    setWindowOpacity(1.0);
    setGeometry(FBar.Left(), FBar.Top(), FBar.Width(), FBar.Height());
    Render();
    if (!isVisible()) MarkAsNotification();
    show();
    raise();
    // Drawn now, as the notice is given, not when the loop next comes round.
    repaint();
    // The 1.5 s count from when the notice can be seen: the first one after
    // the start may take a moment to draw.
    if (FBar.Timer1.Enabled()) FTimer.start(FBar.Timer1.Interval);
}

void TNoticeBarWindow::HideBar() {
    if (isVisible() && CompositorRunning()) {
        // A 200 ms blend to nothing; the GUI thread waits for it.
        for (int Step = FadeSteps - 1; Step >= 0; --Step) {
            setWindowOpacity(static_cast<double>(Step) / FadeSteps);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(FadeMilliseconds / FadeSteps);
        }
    }
    hide();
    setWindowOpacity(1.0);
}

void TNoticeBarWindow::SetTopmost(bool Topmost) {
    if (Topmost == FTopmost) return;
    FTopmost = Topmost;
    // Only the stacking changes. Qt's stay-on-top flag is left alone: a
    // change of its flags makes Qt write the window's type and states anew,
    // and the bar would become an ordinary window in the taskbar. Hidden, the
    // bar takes the state when it is next shown; shown, the window manager
    // is asked for it.
    if (!isVisible()) return;
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->display()) return;
    Display* Dpy = X11->display();
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = static_cast<Window>(winId());
    Event.xclient.message_type = XInternAtom(Dpy, "_NET_WM_STATE", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = Topmost ? 1 : 0; // add, remove
    Event.xclient.data.l[1] = static_cast<long>(XInternAtom(Dpy, "_NET_WM_STATE_ABOVE", False));
    Event.xclient.data.l[3] = 1; // from an application
    XSendEvent(Dpy, DefaultRootWindow(Dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &Event);
    XFlush(Dpy);
}
