/*
 * Turns a channel number into the matching TolUtils request and decides whether a completed share
 * earns the day's reward. The reward state lives in DataManager, so nothing is kept here between
 * calls.
 */
#include "host/ShareManagerHelper.h"

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "host/TolUtils.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

ShareManagerHelper* ShareManagerHelper::getInstance() {
    static ShareManagerHelper* instance = new ShareManagerHelper();
    return instance;
}

void ShareManagerHelper::onShare(int channel) {
    switch (channel) {
        case kFacebook:
            TolUtils::onFacebook(kShareText, false);
            break;
        case kTwitter:
            TolUtils::onTwitter(kShareText, false);
            break;
        case kMail:
            TolUtils::onMail(kShareText, false);
            // Runs once the mail request has been handed over, whether or not the player sends the
            // mail.
            checkShareOnDay(kMail);
            break;
        case kFeedback:
            TolUtils::onFeedback();
            break;
        case kRating:
            TolUtils::onRate();
            break;
        default:
            qe::logWarning("share: no channel %d; nothing is shared", channel);
            break;
    }
}

void ShareManagerHelper::checkShareOnDay(int channel) {
    DataManager* data = DataManager::getInstance();
    if (data->getBoolWithKey(keys::numbered(keys::kEventCell, 4))) return;
    if (channel != data->getIntergerWithKey(keys::kEventShare)) return;
    // Stored before the event goes out, so a listener that reads the flag sees it set. Until the
    // reward is claimed, a repeated matching share posts the event again.
    data->setBoolWithKey(keys::numbered(keys::kEventDone, 4), true);
    qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent("event.updatebt");
}
