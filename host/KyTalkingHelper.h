#pragma once

// Listening to the player's voice. The voice work is the host's; the game only starts and stops
// it, and the host reports a heard voice through the callback "abcdef".

class KyTalkingHelper {
public:
    static KyTalkingHelper* getInstance();

    // The launch sequence's hook. Nothing to prepare on the host's side; it makes sure callbacks
    // that arrive from another thread are handed to the engine's thread (HostCallbacks).
    static void initTalking();
    // TolUtils::startTalking and stopTalking.
    static void startChatling();
    static void stopChatling();

private:
    KyTalkingHelper() = default;
};
