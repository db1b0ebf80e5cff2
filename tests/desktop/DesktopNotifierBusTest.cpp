// The notifier against a real D-Bus: a private session bus (dbus-daemon) on which this test owns
// the notification service's name and answers its Notify call, as a desktop's notification server
// would. Skipped without dbus-daemon or libdbus.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/desktop/DesktopNotifier.h"

#if QUILLO_HAVE_DBUS
#include <dbus/dbus.h>
#endif

namespace quillo::desktop {
namespace {

#if QUILLO_HAVE_DBUS

// Runs a throwaway dbus-daemon and plays both ends of a notification on it: a thread answers as
// the service while the main thread drives DesktopNotifier. The order matters: the bus address
// goes into the environment and the service name is owned before the notifier is made, and the
// thread is joined before the captured strings are compared.
class PrivateBus {
public:
    PrivateBus() {
        FILE* out =
            ::popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out) return;
        char line[512];
        // The address is read first and the pid second, each on its own line. fgets keeps the
        // newline, so the address is trimmed below, while atoi stops at it by itself.
        if (std::fgets(line, sizeof line, out)) address_ = line;
        if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
        ::pclose(out);
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    }
    ~PrivateBus() {
        // The daemon forks away, so pclose does not end it and this signal must. The check matters
        // because kill with pid 0 would signal the test's own process group.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    bool ok() const { return !address_.empty() && pid_ > 0; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    int pid_ = 0;
};

TEST(DesktopNotifierBus, ARunningServiceGetsTheReminder) {
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-daemon on this machine";
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because setenv may invalidate the pointer from getenv; afterwards saved is only
    // tested for null.
    const std::string previous = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);

    // The notification server.
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* server = dbus_connection_open_private(bus.address().c_str(), &error);
    ASSERT_NE(server, nullptr) << error.message;
    ASSERT_TRUE(dbus_bus_register(server, &error)) << error.message;
    ASSERT_EQ(dbus_bus_request_name(server, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error),
              DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);
    std::string app, summary, body;
    std::atomic<bool> answered{false};
    std::thread serve([&] {
        // Bounded so that join returns even if no call comes: 100 waits of at most 50 ms, about 5
        // seconds.
        for (int i = 0; i < 100 && !answered; ++i) {
            dbus_connection_read_write(server, 50);
            while (DBusMessage* m = dbus_connection_pop_message(server)) {
                if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) {
                    const char *a = nullptr, *icon = nullptr, *s = nullptr, *b = nullptr;
                    dbus_uint32_t replaces = 0;
                    DBusError e;
                    dbus_error_init(&e);
                    // Reads just the leading five arguments of Notify. The strings belong to the
                    // message, so they are copied before it is released. If parsing fails they
                    // stay empty and the comparisons at the end fail, but a reply still goes out.
                    if (dbus_message_get_args(m, &e, DBUS_TYPE_STRING, &a, DBUS_TYPE_UINT32, &replaces,
                                              DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &s, DBUS_TYPE_STRING, &b,
                                              DBUS_TYPE_INVALID)) {
                        app = a, summary = s, body = b;
                    }
                    dbus_error_free(&e);
                    DBusMessage* reply = dbus_message_new_method_return(m);
                    const dbus_uint32_t id = 1;
                    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                    dbus_connection_send(server, reply, nullptr);
                    // Sending only queues the reply; the flush writes it out before the loop can
                    // end.
                    dbus_connection_flush(server);
                    dbus_message_unref(reply);
                    answered = true;
                }
                dbus_message_unref(m);
            }
        }
    });

    {
        DesktopNotifier notifier;
        EXPECT_TRUE(notifier.serviceRunning());
        EXPECT_TRUE(notifier.show("Quillo", "I need a bath!"));
    }
    // The strings have no lock, so they may be read only after the join.
    serve.join();
    EXPECT_EQ(app, "Quillo");
    EXPECT_EQ(summary, "Quillo");
    EXPECT_EQ(body, "I need a bath!");
    // A private connection has to be closed explicitly before its last reference is dropped.
    dbus_connection_close(server);
    dbus_connection_unref(server);
    if (saved) {
        setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

#else

TEST(DesktopNotifierBus, ARunningServiceGetsTheReminder) { GTEST_SKIP() << "built without libdbus"; }

#endif

}  // namespace
}  // namespace quillo::desktop
