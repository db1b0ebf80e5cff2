#pragma once

// The listening loop of a room: the host listens for the player's voice, the room only starts and
// stops it. Listening stops before every slap, tickle, dialog, navigation and need sound, and
// starts again 3 s after a need sound or a finished touch reaction, at once when a dialog closes,
// and when the sound is switched on. The delayed start's timer ("startKyChatling") runs on the
// room's node.

#include <functional>

namespace qe {
class Node;
}

class ListeningLoop {
public:
    struct Options {
        // Leaving the room stops the host's listening (the living room's own buttons have stopped
        // it already, so it leaves without).
        bool stopOnLeave = true;
    };
    static constexpr const char* kListenKey = "startKyChatling";

    // `mayListen` says whether the room lets the host listen now (not in the bath, not while the
    // pet sleeps). `owner` must outlive the loop.
    ListeningLoop(qe::Node& owner, const Options& options, std::function<bool()> mayListen);
    ListeningLoop(const ListeningLoop&) = delete;
    ListeningLoop& operator=(const ListeningLoop&) = delete;

    // KyTalkingHelper::startChatling, when the room lets the host listen.
    void startKyChatling();
    // Drops a pending start and KyTalkingHelper::stopChatling.
    void stopKyChatling();
    // startKyChatling once `seconds` from now; a start already pending is put off.
    void delayStartChatling(float seconds);
    // The room's exit transition has started.
    void onLeave();

private:
    qe::Node& owner_;
    Options options_;
    std::function<bool()> mayListen_;
};
