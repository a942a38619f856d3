#include "platform/linux/focus_watch.h"

#include "platform/linux/x11_focus.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <unistd.h>

namespace {

// A window of the program that may take the focus: a top-level one that
// accepts it and that the window manager manages (not the tray's icon, the
// notice bar or a hint).
bool TakesFocus(const QWidget& Window) {
    const Qt::WindowFlags Flags = Window.windowFlags();
    return Window.isWindow() && !(Flags & Qt::WindowDoesNotAcceptFocus) &&
           !(Flags & Qt::X11BypassWindowManagerHint) && Window.windowType() != Qt::ToolTip;
}

// Whether a window of the program is shown that the focus may move to and
// back from (the main window, a box, a dialog).
bool FocusWindowShown() {
    for (const QWidget* Window : QApplication::topLevelWidgets())
        if (Window->isVisible() && TakesFocus(*Window) && Window->windowType() != Qt::Popup) return true;
    return false;
}

} // namespace

struct TFocusWatch::TFilters : QAbstractNativeEventFilter, QObject {
    explicit TFilters(TX11Focus& Focus) : FFocus(Focus) {}
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type == "xcb_generic_event_t") FFocus.HandleEvent(static_cast<xcb_generic_event_t*>(Message));
        return false;
    }
    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (Event->type() == QEvent::Show && Object->isWidgetType() &&
            TakesFocus(*static_cast<QWidget*>(Object)))
            FFocus.Note();
        return false;
    }
    TX11Focus& FFocus;
};

TFocusWatch::TFocusWatch(xcb_connection_t* Connection)
    : FFocus(std::make_unique<TX11Focus>(Connection,
                                         xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root,
                                         static_cast<uint32_t>(getpid()), FocusWindowShown)),
      FFilters(std::make_unique<TFilters>(*FFocus)) {
    QCoreApplication::instance()->installNativeEventFilter(FFilters.get());
    QCoreApplication::instance()->installEventFilter(FFilters.get());
}

TFocusWatch::~TFocusWatch() {
    if (QCoreApplication* Application = QCoreApplication::instance()) {
        Application->removeNativeEventFilter(FFilters.get());
        Application->removeEventFilter(FFilters.get());
    }
}

uint32_t TFocusWatch::FocusedProcess() {
    return FFocus->FocusedProcess();
}
