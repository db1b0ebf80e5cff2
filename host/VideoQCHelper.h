#pragma once

// Rewarded videos. The host shows them and answers with "onAdsWatchedBridge" (watched to the end)
// or "onNoAdsAvailabelBridge" (none available).

class VideoQCHelper {
public:
    static VideoQCHelper* getInstance();

    // The launch sequence's hook: nothing to prepare on the host's side; like the talking helper's
    // hook it makes sure callbacks from other threads reach the engine's thread.
    static void initVideoVC();
    // TolUtils::showVideoAds.
    static void onVideoVC();

private:
    VideoQCHelper() = default;
};
