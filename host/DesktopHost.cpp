/*
 * Stands in for a phone's host on a computer: a call becomes a log line, a remembered value, or a
 * callback that reports an outcome. Shares that count as done and video requests are answered
 * through answerNextFrame, which queues HostCallbacks::run on the scheduler, so the calling code
 * has returned before the answer comes. Reported scores and notifications live in maps of this
 * object and go with it, while bestScore also reads the high scores kept by DataManager.
 */
#include "host/DesktopHost.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "host/GPGHelper.h"
#include "host/HostCallbacks.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

namespace {

// A string_view need not end in a zero byte, which %s requires, so log arguments are copied first.
// The temporary lives until the log call has finished.
std::string str(std::string_view view) { return std::string(view); }

// A phone's host answers after its own screen has been shown, never inside the call; the desktop
// answers at the start of the next frame for the same reason.
void answerNextFrame(HostCallbackId id, int arg = 0) {
    // Both values are captured by copy because the parameters are gone by the next frame; the host
    // object is not captured, so the answer does not depend on its lifetime.
    qe::Director::getInstance().getScheduler().performInNextFrame([id, arg] { HostCallbacks::run(id, arg); });
}

}  // namespace

bool DesktopHost::environmentIsVietnamese() {
    // The first variable that is set and not empty decides alone. With LC_ALL=en_US.UTF-8 and
    // LANG=vi_VN the answer is false, because LANG is never reached; with LC_ALL empty the search
    // moves on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale(value);
        // The code must be followed by nothing or by a locale separator: "vi_VN.UTF-8" matches, a
        // longer code such as "vie" does not.
        return locale == "vi" || locale.starts_with("vi_") || locale.starts_with("vi.") || locale.starts_with("vi@");
    }
    return false;
}

void DesktopHost::share(std::string_view channelName, int channel, std::string_view text) {
    // With sharesComplete off no callback follows at all, so the game gets no answer to this
    // share.
    if (!options_.sharesComplete) {
        qe::logInfo("desktop host: no %s on this computer; \"%s\" not shared", str(channelName).c_str(),
                    str(text).c_str());
        return;
    }
    qe::logInfo("desktop host: no %s on this computer; the share of \"%s\" counts as done", str(channelName).c_str(),
                str(text).c_str());
    // The channel travels as the callback's number and reaches
    // ShareManagerHelper::checkShareOnDay: 1 from onFacebook, 2 from onTwitter.
    answerNextFrame(HostCallbackId::CheckShareOnDayAvailabelBridge, channel);
}

void DesktopHost::onFacebook(std::string_view text, bool) { share("Facebook", 1, text); }
void DesktopHost::onTwitter(std::string_view text, bool) { share("Twitter", 2, text); }

void DesktopHost::onMail(std::string_view text, bool) {
    qe::logInfo("desktop host: a phone would open a mail with \"%s\"", str(text).c_str());
}

void DesktopHost::onFeedback() { qe::logInfo("desktop host: a phone would open a feedback mail"); }
void DesktopHost::onRate() { qe::logInfo("desktop host: a phone would open the game's store page"); }

void DesktopHost::onBackPressed() {
    // Calling an empty std::function throws, so the handler is tested first.
    if (quit_) {
        qe::logInfo("desktop host: back key; quitting");
        quit_();
    } else {
        qe::logInfo("desktop host: back key; the game would quit now");
    }
}

// Rooms start and stop listening after every sound; one line each only with debug logging on.
void DesktopHost::startRecord() { qe::logDebug("desktop host: no microphone listening on this computer (start)"); }
void DesktopHost::stopRecord() { qe::logDebug("desktop host: no microphone listening on this computer (stop)"); }

void DesktopHost::showVideoAds() {
    // Exactly one of the two callbacks answers each request, whichever way the option is set.
    if (options_.videosAvailable) {
        qe::logInfo("desktop host: no rewarded videos on this computer; counting one as watched");
        answerNextFrame(HostCallbackId::OnAdsWatchedBridge);
    } else {
        qe::logInfo("desktop host: no rewarded videos available");
        answerNextFrame(HostCallbackId::OnNoAdsAvailabelBridge);
    }
}

bool DesktopHost::isVietnameseOnDevice() { return options_.vietnamese.value_or(environmentIsVietnamese()); }

void DesktopHost::showVideoOverlay() { qe::logInfo("desktop host: no screen recording on this computer"); }

void DesktopHost::trackEvent(std::string_view category, std::string_view action, std::string_view label) {
    qe::logDebug("desktop host: analytics \"%s\" \"%s\" \"%s\"", str(category).c_str(), str(action).c_str(),
                 str(label).c_str());
}

int DesktopHost::bestScore(std::string_view leaderboardId) const {
    int best = 0;
    // Index 0 means the id belongs to no mini-game; then only scores reported in this run can
    // count. A stored 40 and a reported 55 give 55, and with neither the result is 0.
    if (int game = GPGHelper::getGameIndexOfLeaderboard(leaderboardId); game != 0)
        best = DataManager::getInstance()->getIntergerWithKey(keys::numbered(keys::kHighScore, game));
    if (auto it = reported_.find(leaderboardId); it != reported_.end()) best = std::max(best, it->second);
    return best;
}

void DesktopHost::showLeaderboard(std::string_view leaderboardId) {
    qe::logInfo("desktop host: leaderboard %s: best score on this computer %d", str(leaderboardId).c_str(),
                bestScore(leaderboardId));
}

// Keeps the highest score for each id: reports of 30 and then 12 leave 30. The log line shows the
// score just passed in, not the one kept.
void DesktopHost::reportScore(std::string_view leaderboardId, int score) {
    auto it = reported_.find(leaderboardId);
    if (it == reported_.end()) {
        reported_.emplace(str(leaderboardId), score);
    } else {
        it->second = std::max(it->second, score);
    }
    qe::logInfo("desktop host: score %d for leaderboard %s", score, str(leaderboardId).c_str());
}

void DesktopHost::pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute,
                                        int second, int repeatMs, int id) {
    DesktopNotification n{id, str(text), year, month, day, hour, minute, second, repeatMs, 0};
    // The host's months run from 0.
    n.when = qe::instantFromLocal({year, month + 1, day, hour, minute, second});
    // An interval of 0 or less leaves this empty, so the log line has no repeat part.
    const std::string repeat = repeatMs > 0 ? " repeating every " + std::to_string(repeatMs) + " ms" : "";
    qe::logInfo("desktop host: notification %d at %04d-%02d-%02d %02d:%02d:%02d%s: %s", id, year, month + 1, day, hour,
                minute, second, repeat.c_str(), n.text.c_str());
    // Assigning through the id replaces a pending notification with the same id. The move comes
    // last because the log line above still reads n.text.
    notifications_[id] = std::move(n);
}

void DesktopHost::unPushLocalNotification(int id) {
    // erase returns how many entries went, so cancelling an unknown id is harmless and leaves no
    // log line.
    if (notifications_.erase(id) > 0) qe::logDebug("desktop host: notification %d cancelled", id);
}
