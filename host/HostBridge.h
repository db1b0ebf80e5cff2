#pragma once

// The seam between the game and the host application. The game's helper classes (TolUtils,
// GPGHelper, GAHelper, UtilityLocalNotification and the helpers built on them) call the bridge in
// force; what a call does depends on the bridge installed:
//   - JniHostBridge (host/jni/): calls the Java host's static methods, as on a phone;
//   - DesktopHost: does what makes sense on a computer, or logs what it would do;
//   - RecordingHost: records every call in order (tests, the simulator), optionally passing it on.
// A bridge that cannot carry out a call does nothing and answers false; nothing here throws.
// Bridges are used from the engine's thread only.

#include <memory>
#include <string_view>

#include "host/HostMethod.h"

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Sharing: the text to share and whether to attach a picture.
    virtual void onFacebook(std::string_view text, bool withImage) = 0;
    virtual void onTwitter(std::string_view text, bool withImage) = 0;
    virtual void onMail(std::string_view text, bool withImage) = 0;
    virtual void onFeedback() = 0;
    virtual void onRate() = 0;
    // The device's back key; the host decides what it means.
    virtual void onBackPressed() = 0;
    // Listening to the player's voice through the microphone.
    virtual void startRecord() = 0;
    virtual void stopRecord() = 0;
    // A rewarded video; the host answers through a callback (HostCallbacks).
    virtual void showVideoAds() = 0;
    virtual bool isVietnameseOnDevice() = 0;
    // Android 5 or later: screen recording is possible.
    virtual bool isLollipopAndAbove() = 0;
    virtual void showVideoOverlay() = 0;
    // Analytics: three texts (a screen name and two details, often empty).
    virtual void trackEvent(std::string_view category, std::string_view action, std::string_view label) = 0;
    virtual bool isSignedIn() = 0;
    virtual void showLeaderboard(std::string_view leaderboardId) = 0;
    virtual void reportScore(std::string_view leaderboardId, int score) = 0;
    // A local notification at a local date and time: the full year (2026, not years since 1900),
    // month 0 to 11, day 1 to 31; repeat interval in milliseconds (0: shown once). A notification
    // with the id of a pending one replaces it.
    virtual void pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute,
                                       int second, int repeatMs, int id) = 0;
    virtual void unPushLocalNotification(int id) = 0;

    // The bridge in force. Never null: until one is installed, a bridge that does nothing (and logs
    // each method once) stands in.
    static HostBridge& current();
    // Installs `bridge` (null: back to the do-nothing bridge) and returns the previous one (null
    // when it was the do-nothing bridge).
    static std::shared_ptr<HostBridge> install(std::shared_ptr<HostBridge> bridge);
    static std::shared_ptr<HostBridge> installed();
};

// A bridge with no host behind it: every call does nothing, every question is answered false, and
// the first call of each method leaves one log line.
class NullHostBridge : public HostBridge {
public:
    void onFacebook(std::string_view, bool) override { ignored(HostMethodId::OnFacebook); }
    void onTwitter(std::string_view, bool) override { ignored(HostMethodId::OnTwitter); }
    void onMail(std::string_view, bool) override { ignored(HostMethodId::OnMail); }
    void onFeedback() override { ignored(HostMethodId::OnFeedback); }
    void onRate() override { ignored(HostMethodId::OnRate); }
    void onBackPressed() override { ignored(HostMethodId::OnBackPressed); }
    void startRecord() override { ignored(HostMethodId::StartRecord); }
    void stopRecord() override { ignored(HostMethodId::StopRecord); }
    void showVideoAds() override { ignored(HostMethodId::ShowVideoAds); }
    bool isVietnameseOnDevice() override { return ignored(HostMethodId::IsVietnameseOnDevice); }
    bool isLollipopAndAbove() override { return ignored(HostMethodId::IsLollipopAndAbove); }
    void showVideoOverlay() override { ignored(HostMethodId::ShowVideoOverlay); }
    void trackEvent(std::string_view, std::string_view, std::string_view) override {
        ignored(HostMethodId::TrackEvent);
    }
    bool isSignedIn() override { return ignored(HostMethodId::IsSignedIn); }
    void showLeaderboard(std::string_view) override { ignored(HostMethodId::ShowLeaderboard); }
    void reportScore(std::string_view, int) override { ignored(HostMethodId::ReportScore); }
    void pushLocalNotification(std::string_view, int, int, int, int, int, int, int, int) override {
        ignored(HostMethodId::PushLocalNotification);
    }
    void unPushLocalNotification(int) override { ignored(HostMethodId::UnPushLocalNotification); }

private:
    // Logs the first call of `id`; always false.
    bool ignored(HostMethodId id);
    std::array<bool, kHostMethods.size()> logged_{};
};
