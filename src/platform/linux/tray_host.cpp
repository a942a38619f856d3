#include "platform/linux/tray_host.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TDeadline = std::chrono::steady_clock::time_point;

// The session bus's address: the environment's, else the socket in the
// user's runtime folder, where the bus library looks too. Empty without
// either: the library would then start a bus for the X display, which is
// the toolkit's to do later, if at all.
std::string SessionBusAddress() {
    const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (Address && *Address) return Address;
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!Runtime || !*Runtime) return {};
    const std::string Socket = std::string(Runtime) + "/bus";
    struct stat Info;
    if (stat(Socket.c_str(), &Info) != 0 || !S_ISSOCK(Info.st_mode) || Info.st_uid != getuid()) return {};
    return "unix:path=" + Socket;
}

int MillisecondsUntil(TDeadline Deadline) {
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count();
    return Left > 0 ? static_cast<int>(Left) : 0;
}

// The library's own waits for the bus to authenticate the connection know no
// time limit: it is driven here, a step at a time, until Deadline.
bool Authenticated(DBusConnection* Bus, TDeadline Deadline) {
    while (!dbus_connection_get_is_authenticated(Bus)) {
        const int Left = MillisecondsUntil(Deadline);
        if (Left == 0 || !dbus_connection_get_is_connected(Bus)) return false;
        if (!dbus_connection_read_write(Bus, Left)) return false;
    }
    return true;
}

// Sends Call and waits for its answer until Deadline; null without one.
DBusMessage* Ask(DBusConnection* Bus, DBusMessage* Call, TDeadline Deadline) {
    const int Left = MillisecondsUntil(Deadline);
    if (!Call || Left == 0) return nullptr;
    // A watcher that is not running is not started for the question.
    dbus_message_set_auto_start(Call, FALSE);
    DBusError Error;
    dbus_error_init(&Error);
    DBusMessage* Answer = dbus_connection_send_with_reply_and_block(Bus, Call, Left, &Error);
    dbus_error_free(&Error);
    return Answer;
}

} // namespace

bool StatusNotifierHostRunning(int TimeoutMs) {
    const std::string Address = SessionBusAddress();
    if (Address.empty()) return false;
    const TDeadline Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    DBusError Error;
    dbus_error_init(&Error);
    // A connection of its own, closed again at once: the toolkit makes the
    // program's lasting one. Every wait on it (the authentication, the
    // greeting the bus asks for first, the question) ends at the deadline.
    DBusConnection* Bus = dbus_connection_open_private(Address.c_str(), &Error);
    dbus_error_free(&Error);
    if (!Bus) return false;
    dbus_connection_set_exit_on_disconnect(Bus, FALSE);
    bool Running = false;
    DBusMessage* Hello =
        dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
    DBusMessage* Greeted = Authenticated(Bus, Deadline) ? Ask(Bus, Hello, Deadline) : nullptr;
    // Asked of the watcher's name directly: without a watcher the bus itself
    // answers at once that nobody owns it.
    DBusMessage* Get = dbus_message_new_method_call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                                    "org.freedesktop.DBus.Properties", "Get");
    const char* Interface = "org.kde.StatusNotifierWatcher";
    const char* Property = "IsStatusNotifierHostRegistered";
    if (Greeted && Get &&
        dbus_message_append_args(Get, DBUS_TYPE_STRING, &Interface, DBUS_TYPE_STRING, &Property, DBUS_TYPE_INVALID)) {
        DBusMessage* Answer = Ask(Bus, Get, Deadline);
        DBusMessageIter Reply, Variant;
        if (Answer && dbus_message_get_type(Answer) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
            dbus_message_iter_init(Answer, &Reply) && dbus_message_iter_get_arg_type(&Reply) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&Reply, &Variant);
            if (dbus_message_iter_get_arg_type(&Variant) == DBUS_TYPE_BOOLEAN) {
                dbus_bool_t Value = FALSE;
                dbus_message_iter_get_basic(&Variant, &Value);
                Running = Value;
            }
        }
        if (Answer) dbus_message_unref(Answer);
    }
    for (DBusMessage* Message : {Hello, Greeted, Get})
        if (Message) dbus_message_unref(Message);
    dbus_connection_close(Bus);
    dbus_connection_unref(Bus);
    return Running;
}
