/*
 * Holds off the screen saver in two independent ways, through the X extension and through the
 * session bus. Set acts only on a change of state, and the cookie from Inhibit is kept until
 * UnInhibit hands it back.
 */
#include "platform/linux/keep_awake.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

const QString ScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
constexpr int BusTimeoutMs = 2000;

} // namespace

TKeepAwake::TKeepAwake(Display* XDisplay, QDBusConnection SessionBus) : FDisplay(XDisplay), FBus(SessionBus) {}

TKeepAwake::~TKeepAwake() {
    Set(false);
}

void TKeepAwake::Set(bool On) {
    if (On == FOn) return;
    // FOn records what was asked for, even where neither way is available.
    FOn = On;
    if (FDisplay) {
        int Event = 0, Error = 0;
        if (XScreenSaverQueryExtension(FDisplay, &Event, &Error)) {
            XScreenSaverSuspend(FDisplay, On ? True : False);
            // Xlib queues requests; without the flush this one could sit unsent while the program
            // is idle.
            XFlush(FDisplay);
        }
    }
    if (!FBus.isConnected()) return;
    if (On) {
        // Only where a desktop answers: asking an absent service would wait.
        if (!FBus.interface() || !FBus.interface()->isServiceRegistered(ScreenSaverService)) return;
        QDBusMessage Call =
            QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath, ScreenSaverService, "Inhibit");
        Call << QStringLiteral("Tembrel") << QStringLiteral("关闭屏保与系统等待过程");
        const QDBusReply<uint32_t> Reply = FBus.call(Call, QDBus::Block, BusTimeoutMs);
        // A failed or timed-out call leaves the cookie at 0, so switching off sends no UnInhibit.
        if (Reply.isValid()) FCookie = Reply.value();
    } else if (FCookie != 0) {
        QDBusMessage Call =
            QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath, ScreenSaverService, "UnInhibit");
        Call << FCookie;
        FBus.call(Call, QDBus::Block, BusTimeoutMs);
        FCookie = 0;
    }
}
