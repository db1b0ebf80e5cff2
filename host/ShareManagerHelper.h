#pragma once

// The share dispatcher: sends a share, feedback or rating request to the host by channel, and
// makes the day's sharing reward claimable when the host reports a completed share through the
// channel of the day.
//
// Channels: 1 Facebook, 2 Twitter, 3 mail, 4 feedback, 5 rating. Facebook and Twitter confirm a
// completed share later through the host callback "checkShareOnDayAvailabelBridge"; mail has no
// confirmation and counts at once.
//
// It lives with the host bridge, below the screens: the host's share callback reaches it without
// the bridge knowing any dialog, and the profile and sharing dialogs call it from above.

#include <string_view>

class ShareManagerHelper {
public:
    enum Channel { kFacebook = 1, kTwitter = 2, kMail = 3, kFeedback = 4, kRating = 5 };
    static constexpr std::string_view kShareText = "My Best Friend Forever, My Angel!";

    static ShareManagerHelper* getInstance();

    // Hands the channel's request to the host; any other number does nothing (one log line).
    void onShare(int channel);
    // A share through `channel` was completed: when today's sharing reward is not claimed yet
    // ("kEventCell4" false) and `channel` is the channel of the day ("kEventShare"), it becomes
    // ready ("kEventDone4" true) and "event.updatebt" is posted. Any other share changes nothing.
    void checkShareOnDay(int channel);

private:
    ShareManagerHelper() = default;
};
