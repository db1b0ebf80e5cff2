#pragma once

// The host of the desktop game. A computer has no share sheets, rewarded videos, game services or
// screen recorder, so each call does what makes sense on a computer or says in the log what a
// phone would do:
//   - sharing on Facebook or Twitter counts as completed (the confirmation arrives next frame);
//     mail, feedback and rating only log;
//   - a rewarded video counts as watched (or, with videosAvailable off, as unavailable), next frame;
//   - the player is always signed in; the leaderboard shows the best score kept on this computer;
//   - notifications are kept, with their local time, until replaced or cancelled;
//   - the back key asks the desktop application to quit (its quit handler);
//   - the device language follows the environment (LC_ALL, LC_MESSAGES, LANG);
//   - there is no microphone listening and no screen recording (isLollipopAndAbove is false).

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostBridge.h"

struct DesktopNotification {
    int id = 0;
    std::string text;
    int year = 0;   // full year
    int month = 0;  // 0 to 11
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int repeatMs = 0;
    std::time_t when = 0;  // the local date and time above as a point in time
};

class DesktopHost : public HostBridge {
public:
    struct Options {
        bool sharesComplete = true;
        bool videosAvailable = true;
        // Overrides the environment's language when set.
        std::optional<bool> vietnamese = std::nullopt;
    };

    DesktopHost() : DesktopHost(Options{}) {}
    explicit DesktopHost(Options options) : options_(options) {}

    // What the back key does; without a handler it only logs.
    void setQuitHandler(std::function<void()> handler) { quit_ = std::move(handler); }

    // Pending notifications by id.
    const std::map<int, DesktopNotification>& notifications() const { return notifications_; }
    // The best score shown for a leaderboard: the stored best of its mini-game ("kHighScore%d") or
    // the best reported in this run, whichever is higher.
    int bestScore(std::string_view leaderboardId) const;

    // The environment's language is Vietnamese ("vi" or "vi_VN..." in the first set of LC_ALL,
    // LC_MESSAGES and LANG).
    static bool environmentIsVietnamese();

    void onFacebook(std::string_view text, bool withImage) override;
    void onTwitter(std::string_view text, bool withImage) override;
    void onMail(std::string_view text, bool withImage) override;
    void onFeedback() override;
    void onRate() override;
    void onBackPressed() override;
    void startRecord() override;
    void stopRecord() override;
    void showVideoAds() override;
    bool isVietnameseOnDevice() override;
    bool isLollipopAndAbove() override { return false; }
    void showVideoOverlay() override;
    void trackEvent(std::string_view category, std::string_view action, std::string_view label) override;
    bool isSignedIn() override { return true; }
    void showLeaderboard(std::string_view leaderboardId) override;
    void reportScore(std::string_view leaderboardId, int score) override;
    void pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute, int second,
                               int repeatMs, int id) override;
    void unPushLocalNotification(int id) override;

private:
    void share(std::string_view channelName, int channel, std::string_view text);

    Options options_;
    std::function<void()> quit_;
    std::map<int, DesktopNotification> notifications_;
    std::map<std::string, int, std::less<>> reported_;
};
