#include "platform/linux/tray_host.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the session bus is without an address in the environment: the
// user's runtime folder, as the bus library looks for it.
bool SessionBusKnown() {
    const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (Address && *Address) return true;
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!Runtime || !*Runtime) return false;
    struct stat Info;
    return stat((std::string(Runtime) + "/bus").c_str(), &Info) == 0 && S_ISSOCK(Info.st_mode) &&
           Info.st_uid == getuid();
}

} // namespace

bool StatusNotifierHostRunning(int TimeoutMs) {
    // Without a bus to be found, the library would start one for the X
    // display: that is the toolkit's to do, later, if at all.
    if (!SessionBusKnown()) return false;
    DBusError Error;
    dbus_error_init(&Error);
    // A connection of its own, closed again at once: the toolkit makes the
    // program's lasting one.
    DBusConnection* Bus = dbus_bus_get_private(DBUS_BUS_SESSION, &Error);
    if (!Bus) {
        dbus_error_free(&Error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(Bus, FALSE);
    bool Running = false;
    // Asked of the watcher's name directly: without a watcher the bus itself
    // answers at once that nobody owns it.
    DBusMessage* Ask = dbus_message_new_method_call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                                    "org.freedesktop.DBus.Properties", "Get");
    const char* Interface = "org.kde.StatusNotifierWatcher";
    const char* Property = "IsStatusNotifierHostRegistered";
    // A watcher that is not running is not started for the question.
    if (Ask) dbus_message_set_auto_start(Ask, FALSE);
    if (Ask && dbus_message_append_args(Ask, DBUS_TYPE_STRING, &Interface, DBUS_TYPE_STRING, &Property,
                                        DBUS_TYPE_INVALID)) {
        DBusMessage* Answer = dbus_connection_send_with_reply_and_block(Bus, Ask, TimeoutMs, &Error);
        DBusMessageIter Reply, Variant;
        if (Answer && dbus_message_iter_init(Answer, &Reply) &&
            dbus_message_iter_get_arg_type(&Reply) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&Reply, &Variant);
            if (dbus_message_iter_get_arg_type(&Variant) == DBUS_TYPE_BOOLEAN) {
                dbus_bool_t Value = FALSE;
                dbus_message_iter_get_basic(&Variant, &Value);
                Running = Value;
            }
        }
        if (Answer) dbus_message_unref(Answer);
    }
    if (Ask) dbus_message_unref(Ask);
    dbus_error_free(&Error);
    dbus_connection_close(Bus);
    dbus_connection_unref(Bus);
    return Running;
}
