/*
 * Passes voice listening requests through TolUtils to the current host bridge, and ties host
 * callbacks to the thread that runs initTalking.
 */
#include "host/KyTalkingHelper.h"

#include "host/HostCallbacks.h"
#include "host/TolUtils.h"

KyTalkingHelper* KyTalkingHelper::getInstance() {
    static KyTalkingHelper* instance = new KyTalkingHelper();
    return instance;
}

void KyTalkingHelper::initTalking() { HostCallbacks::attachToEngineThread(); }
void KyTalkingHelper::startChatling() { TolUtils::startTalking(); }
void KyTalkingHelper::stopChatling() { TolUtils::stopTalking(); }
