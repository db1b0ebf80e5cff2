/*
 * Gates and delays the host's listening: every start asks mayListen_ first, a delayed one only
 * when its timer fires.
 */
#include "rooms/ListeningLoop.h"

#include "engine/scene/Node.h"
#include "host/KyTalkingHelper.h"

ListeningLoop::ListeningLoop(qe::Node& owner, const Options& options, std::function<bool()> mayListen)
    : owner_(owner), options_(options), mayListen_(std::move(mayListen)) {}

void ListeningLoop::startKyChatling() {
    // An empty callback counts as permission.
    if (mayListen_ && !mayListen_()) return;
    KyTalkingHelper::startChatling();
}

void ListeningLoop::stopKyChatling() {
    // Without this, a start still waiting would switch listening back on after the stop.
    owner_.unschedule(kListenKey);
    KyTalkingHelper::stopChatling();
}

void ListeningLoop::delayStartChatling(float seconds) {
    owner_.unschedule(kListenKey);
    owner_.scheduleOnce([this](float) { startKyChatling(); }, seconds, kListenKey);
}

void ListeningLoop::onLeave() {
    if (options_.stopOnLeave) stopKyChatling();
}
