/*
 * Adds to the base host what a desktop can do, falling back to the base's answer where it cannot.
 * Shares and videos put a screen over the game whose callback reports back through HostCallbacks.
 * Reminders live in two places: the base keeps their content in notifications(), while due_ keeps
 * the next time for each id, which deliverDue compares with the clock. The back key is split the
 * same way, with onBackPressed setting a flag that a later answerBackKey consumes.
 */
#include "tools/desktop/DesktopGameHost.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "host/HostCallbacks.h"
#include "tools/desktop/HostScreens.h"

namespace quillo::desktop {

DesktopGameHost::DesktopGameHost(Clipboard clipboard, Notify notify, Options options)
    : DesktopHost(options), options_(options), clipboard_(std::move(clipboard)), notify_(std::move(notify)) {}

// The stored month counts from 0, so 1 is added for the log: month 0 prints as 01. Ids the base no
// longer knows are skipped.
DesktopGameHost::~DesktopGameHost() {
    for (const auto& [id, when] : due_) {
        auto it = notifications().find(id);
        if (it == notifications().end()) continue;
        qe::logInfo("desktop: reminder %d not shown (the game closed before %04d-%02d-%02d %02d:%02d): %s", id,
                    it->second.year, it->second.month + 1, it->second.day, it->second.hour, it->second.minute,
                    it->second.text.c_str());
    }
}

void DesktopGameHost::onBackPressed() { backPressed_ = true; }

// The flag is cleared before asking, so one press leads to one question. Without an ask_ function
// the answer is empty, the same as when no dialog can be shown.
bool DesktopGameHost::answerBackKey(std::time_t now) {
    if (!backPressed_) return false;
    backPressed_ = false;
    std::optional<bool> answer = ask_ ? ask_("Quillo", kQuitQuestion) : std::nullopt;
    // With the limit of 3 seconds, a first press at 100 and a second at 103 quits; a second at 104
    // only logs the question again and starts a new wait from 104.
    if (!answer) {
        // No dialog: the question is the log line, and a second back key soon after is the Yes.
        if (unansweredBackKey_ && now - *unansweredBackKey_ <= kSecondBackKeySeconds) {
            answer = true;
        } else {
            unansweredBackKey_ = now;
            qe::logInfo("desktop: %s (no dialog can be shown here: press Escape again to quit)", kQuitQuestion);
            return false;
        }
    }
    unansweredBackKey_.reset();
    if (!*answer) {
        qe::logInfo("desktop: %s No; back to the game", kQuitQuestion);
        return false;
    }
    // The qualified call is needed: the override in this class only sets the flag, while the base
    // version passes the quit on.
    DesktopHost::onBackPressed();
    return true;
}

void DesktopGameHost::copy(std::string_view where, std::string_view text) {
    if (clipboard_ && clipboard_(text)) {
        qe::logInfo("desktop: the %.*s text is on the clipboard", static_cast<int>(where.size()), where.data());
    } else {
        qe::logInfo("desktop: the %.*s text could not be put on the clipboard", static_cast<int>(where.size()),
                    where.data());
    }
}

// True means the confirmation is on screen; false leaves the share to the base host. The channel
// is captured by value because the callback must not depend on this call's locals.
bool DesktopGameHost::confirmShare(std::string_view channelName, int channel) {
    if (!options_.sharesComplete) return false;
    return showSharedConfirmation(channelName, [channel] {
               HostCallbacks::run(HostCallbackId::CheckShareOnDayAvailabelBridge, channel);
           }) != nullptr;
}

void DesktopGameHost::onFacebook(std::string_view text, bool withImage) {
    copy("Facebook", text);
    if (!confirmShare("Facebook", 1)) DesktopHost::onFacebook(text, withImage);
}

void DesktopGameHost::onTwitter(std::string_view text, bool withImage) {
    copy("Twitter", text);
    if (!confirmShare("Twitter", 2)) DesktopHost::onTwitter(text, withImage);
}

void DesktopGameHost::showVideoAds() {
    if (options_.videosAvailable &&
        showVideoScreen([] { HostCallbacks::run(HostCallbackId::OnAdsWatchedBridge); }) != nullptr)
        return;
    DesktopHost::showVideoAds();
}

void DesktopGameHost::onMail(std::string_view text, bool withImage) {
    copy("mail", text);
    DesktopHost::onMail(text, withImage);
}

// The base runs first because it makes the entry whose `when` is read below. Pushing an id again
// overwrites its due time.
void DesktopGameHost::pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute,
                                            int second, int repeatMs, int id) {
    DesktopHost::pushLocalNotification(text, year, month, day, hour, minute, second, repeatMs, id);
    auto it = notifications().find(id);
    if (it == notifications().end()) return;
    // -1 is how the C time functions report a date they cannot represent; an earlier due time
    // under the same id is dropped too.
    if (it->second.when == static_cast<std::time_t>(-1)) {
        qe::logWarning("desktop: reminder %d has no valid date; it is not shown", id);
        due_.erase(id);
        return;
    }
    due_[id] = it->second.when;
}

void DesktopGameHost::unPushLocalNotification(int id) {
    due_.erase(id);
    DesktopHost::unPushLocalNotification(id);
}

// Entries are erased while iterating, so each branch sets `it` itself. An id missing from the
// base's map is dropped without being counted.
int DesktopGameHost::deliverDue(std::time_t now) {
    int shown = 0;
    for (auto it = due_.begin(); it != due_.end();) {
        const int id = it->first;
        auto pending = notifications().find(id);
        if (pending == notifications().end()) {
            it = due_.erase(it);
            continue;
        }
        if (it->second > now) {
            ++it;
            continue;
        }
        const DesktopNotification& n = pending->second;
        if (!notify_ || !notify_("Quillo", n.text)) qe::logInfo("desktop: reminder %d: %s", id, n.text.c_str());
        ++shown;
        // The step is at least one second, since repeatMs 500 would divide to 0 and the loop would
        // never end. Due at 100 with a step of 60 and now at 250, the time moves through 160 and
        // 220 to 280.
        if (n.repeatMs > 0) {
            // The next time after now: a long sleep of the computer does not bring a burst.
            const std::time_t step = std::max<std::time_t>(1, n.repeatMs / 1000);
            while (it->second <= now) it->second += step;
            ++it;
        } else {
            // `id` is a copy, so it outlives the erased entry; `n` refers into the base's map and
            // must not be used after the base call.
            it = due_.erase(it);
            DesktopHost::unPushLocalNotification(id);
        }
    }
    return shown;
}

}  // namespace quillo::desktop
