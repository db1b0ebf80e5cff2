#pragma once

// The host's general helpers: sharing, feedback and rating, the back key, listening to the
// microphone, rewarded videos and two questions about the device. Every operation goes to the host
// bridge in force (HostBridge::current); a host without the method does nothing (false for the
// questions). Engine thread only.

#include <string_view>

class TolUtils {
public:
    static TolUtils* getInstance();

    // Shares `text` (with a picture when `withImage`). For Facebook and Twitter the host confirms
    // a completed share through the callback "checkShareOnDayAvailabelBridge".
    static void onFacebook(std::string_view text, bool withImage);
    static void onTwitter(std::string_view text, bool withImage);
    static void onMail(std::string_view text, bool withImage);
    static void onFeedback();
    static void onRate();
    static void onBackPressed();
    // The host starts or stops listening for the player's voice ("startRecord", "stopRecord"); when
    // it hears it, it calls back "abcdef".
    static void startTalking();
    static void stopTalking();
    // The host answers with "onAdsWatchedBridge" or "onNoAdsAvailabelBridge".
    static void showVideoAds();
    // The device is set to Vietnamese ("isVietnameseOnDevice").
    static bool isNgonNguViet();
    // Android 5 or later, where the screen can be recorded.
    static bool isLollipopAndAbove();

private:
    TolUtils() = default;
};
