#pragma once

// The host of the desktop game: the desktop host's answers (host/DesktopHost.h), plus what a
// computer can really do:
//   - a text the game shares (Facebook, Twitter, mail) is copied to the clipboard, and the share
//     counts as completed as before;
//   - a reminder whose time comes while the game is open (in the background: minimised) is shown
//     through the desktop's notification service when one is running, else written to the log;
//     a repeating one comes back after its interval. Reminders still pending when the game closes
//     cannot be shown by a computer after that; they are listed in the log.

#include <ctime>
#include <functional>
#include <map>
#include <string_view>

#include "host/DesktopHost.h"

namespace quillo::desktop {

class DesktopGameHost : public DesktopHost {
public:
    // Puts a text on the clipboard; false when it could not.
    using Clipboard = std::function<bool(std::string_view text)>;
    // Shows a notification; false when there is no service to show it.
    using Notify = std::function<bool(std::string_view title, std::string_view text)>;

    DesktopGameHost(Clipboard clipboard, Notify notify, Options options = {});
    ~DesktopGameHost() override;

    void onFacebook(std::string_view text, bool withImage) override;
    void onTwitter(std::string_view text, bool withImage) override;
    void onMail(std::string_view text, bool withImage) override;
    void pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute, int second,
                               int repeatMs, int id) override;
    void unPushLocalNotification(int id) override;

    // Shows the reminders whose time is `now` or earlier; returns how many were shown or logged.
    int deliverDue(std::time_t now);
    // When each pending reminder is next due, by id.
    const std::map<int, std::time_t>& due() const { return due_; }

private:
    void copy(std::string_view where, std::string_view text);

    Clipboard clipboard_;
    Notify notify_;
    std::map<int, std::time_t> due_;
};

}  // namespace quillo::desktop
