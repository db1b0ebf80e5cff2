#pragma once

// Shows a notification through the desktop's notification service (the freedesktop.org
// "org.freedesktop.Notifications" service on the session bus) when one is running. Without a
// session bus, or without the service, show() says so and returns false; the caller logs instead.

#include <string>
#include <string_view>

namespace quillo::desktop {

class DesktopNotifier {
public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // True when the service took the notification.
    bool show(std::string_view title, std::string_view text);
    // Whether a notification service answers on the session bus now.
    bool serviceRunning();

private:
    bool connect();

    void* connection_ = nullptr;  // DBusConnection*, private to this object
    bool triedConnect_ = false;
};

}  // namespace quillo::desktop
