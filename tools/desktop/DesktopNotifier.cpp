/*
 * Sends notifications over a D-Bus session connection that is opened on first use and then kept.
 * Each show goes through serviceRunning, which goes through connect, so a missing bus or service
 * ends in false before a message is built. The connection is attempted once per object, and its
 * outcome holds for the object's lifetime. Built without QUILLO_HAVE_DBUS, the same methods simply
 * answer false.
 */
#include "tools/desktop/DesktopNotifier.h"

#include <cstdlib>
#include <string>

#if QUILLO_HAVE_DBUS
#include <dbus/dbus.h>
#endif

#include "engine/core/Log.h"

namespace quillo::desktop {

#if QUILLO_HAVE_DBUS

namespace {

// Used both as the bus name and as the interface name of the Notify call.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// Bounds how long show blocks its caller while waiting for the service's reply.
constexpr int kTimeoutMs = 2000;
// How long the desktop shows a reminder, milliseconds (-1 would be the server's default).
constexpr dbus_int32_t kExpireMs = 10000;

DBusConnection* asConnection(void* p) { return static_cast<DBusConnection*>(p); }

}  // namespace

// libdbus requires a private connection to be closed before its last reference is released, so the
// order of these two calls matters.
DesktopNotifier::~DesktopNotifier() {
    if (connection_) {
        dbus_connection_close(asConnection(connection_));
        dbus_connection_unref(asConnection(connection_));
    }
}

// triedConnect_ is set before the attempt, so a failure is logged once and later calls return
// false at once.
bool DesktopNotifier::connect() {
    if (connection_) return true;
    if (triedConnect_) return false;
    triedConnect_ = true;
    DBusError error;
    dbus_error_init(&error);
    // A private connection, so that closing it at the end does not disturb anyone else's. The
    // address is read afresh (libdbus keeps the first one it found for the whole process).
    DBusConnection* c = nullptr;
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        // Opening by address only sets up the link; the bus accepts ordinary messages after
        // dbus_bus_register. The other branch needs no such step, as dbus_bus_get_private
        // registers by itself.
        c = dbus_connection_open_private(address, &error);
        if (c && !dbus_bus_register(c, &error)) {
            dbus_connection_close(c);
            dbus_connection_unref(c);
            c = nullptr;
        }
    } else {
        c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    }
    if (!c) {
        qe::logInfo("desktop: no session bus (%s); notifications go to the log",
                    dbus_error_is_set(&error) ? error.message : "unknown error");
        dbus_error_free(&error);
        return false;
    }
    // Connections from dbus_bus_get_private end the whole process when the bus goes away unless
    // this is turned off.
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    connection_ = c;
    return true;
}

// The owner is looked up on every call, so a service that starts or stops while the game runs is
// noticed. A failed lookup counts as not running.
bool DesktopNotifier::serviceRunning() {
    if (!connect()) return false;
    DBusError error;
    dbus_error_init(&error);
    const bool owned = dbus_bus_name_has_owner(asConnection(connection_), kService, &error);
    dbus_error_free(&error);
    return owned;
}

bool DesktopNotifier::show(std::string_view title, std::string_view text) {
    if (!serviceRunning()) return false;
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!message) return false;
    const std::string app = "Quillo";
    // The copies provide the terminating null that libdbus needs and a string_view does not
    // promise.
    const std::string summary(title);
    const std::string body(text);
    const char* appName = app.c_str();
    // 0 asks for a new notification instead of replacing an earlier one.
    const dbus_uint32_t replaces = 0;
    const char* icon = "";
    const char* summaryText = summary.c_str();
    const char* bodyText = body.c_str();
    const dbus_int32_t expire = kExpireMs;

    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(message, &args);
    // The arguments must follow the order of the Notify signature, susssasa{sv}i. libdbus takes
    // the address of each value, for strings the address of the char pointer, hence the named
    // locals.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summaryText) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &bodyText);
    // The empty actions and hints still have to be opened and closed, or the signature would lack
    // its two arrays.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    if (!ok) {
        dbus_message_unref(message);
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(asConnection(connection_), message, kTimeoutMs, &error);
    dbus_message_unref(message);
    if (!reply) {
        qe::logInfo("desktop: the notification service refused a notification (%s)",
                    dbus_error_is_set(&error) ? error.message : "no answer");
        dbus_error_free(&error);
        return false;
    }
    // Any reply that is not an error counts as success; the notification id it carries is not
    // kept.
    dbus_message_unref(reply);
    return true;
}

#else

DesktopNotifier::~DesktopNotifier() = default;
bool DesktopNotifier::connect() { return false; }
bool DesktopNotifier::serviceRunning() { return false; }
bool DesktopNotifier::show(std::string_view, std::string_view) { return false; }

#endif

}  // namespace quillo::desktop
