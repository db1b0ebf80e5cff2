#pragma once

// The host of the desktop game: the desktop host's answers (host/DesktopHost.h), plus what a
// computer can really do:
//   - a text the game shares (Facebook, Twitter, mail) is copied to the clipboard; a share on
//     Facebook or Twitter shows a small "shared" confirmation over the game and then counts as
//     completed;
//   - a rewarded video is a short "video" screen the player watches to its end or closes;
//   - a reminder whose time comes while the game is open (in the background: minimised) is shown
//     through the desktop's notification service when one is running, else written to the log;
//     a repeating one comes back after its interval. Reminders still pending when the game closes
//     cannot be shown by a computer after that; they are listed in the log;
//   - the back key (Escape) stands for the phone's, and the host stands for the phone's system:
//     between frames it asks "Quit Quillo?" over the game in the window. Yes quits (the game saves
//     on the way out, as it does when the window is closed); No, or Escape again, goes back to the
//     game as it was. Where no dialog can be shown, a second back key within a few seconds quits.

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "host/DesktopHost.h"

namespace quillo::desktop {

class DesktopGameHost : public DesktopHost {
public:
    // Puts a text on the clipboard; false when it could not.
    using Clipboard = std::function<bool(std::string_view text)>;
    // Shows a notification; false when there is no service to show it.
    using Notify = std::function<bool(std::string_view title, std::string_view text)>;

    // Asks a question with Yes and No; nothing when no dialog can be shown.
    using Ask = std::function<std::optional<bool>(std::string_view title, std::string_view text)>;

    static constexpr const char* kQuitQuestion = "Quit Quillo?";
    // Seconds in which a second back key quits where no dialog can be shown.
    static constexpr std::time_t kSecondBackKeySeconds = 3;

    DesktopGameHost(Clipboard clipboard, Notify notify, Options options = {});
    ~DesktopGameHost() override;

    void onFacebook(std::string_view text, bool withImage) override;
    void onTwitter(std::string_view text, bool withImage) override;
    void onMail(std::string_view text, bool withImage) override;
    // A short "video" screen over the game: watched to its end it reports the video as watched
    // ("onAdsWatchedBridge"); closed early, nothing. Without a scene to show it on, the desktop
    // host's answer (watched, or none available).
    void showVideoAds() override;
    void pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute, int second,
                               int repeatMs, int id) override;
    void unPushLocalNotification(int id) override;

    void setAsk(Ask ask) { ask_ = std::move(ask); }
    // Notes the back key; the question waits for answerBackKey, between frames.
    void onBackPressed() override;
    // Asks the back key's question if one waits; true when the answer is to quit (the quit
    // handler has then been called).
    bool answerBackKey(std::time_t now);

    // Shows the reminders whose time is `now` or earlier; returns how many were shown or logged.
    int deliverDue(std::time_t now);
    // When each pending reminder is next due, by id.
    const std::map<int, std::time_t>& due() const { return due_; }

private:
    void copy(std::string_view where, std::string_view text);
    // A completed share through `channel` (1 Facebook, 2 Twitter): the "shared" confirmation, then
    // "checkShareOnDayAvailabelBridge" with the channel.
    bool confirmShare(std::string_view channelName, int channel);

    Options options_;

    Clipboard clipboard_;
    Notify notify_;
    Ask ask_;
    bool backPressed_ = false;
    std::optional<std::time_t> unansweredBackKey_;  // when the question could not be shown
    std::map<int, std::time_t> due_;
};

}  // namespace quillo::desktop
