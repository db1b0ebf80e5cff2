/*
 * Forwards each static call to the bridge that HostBridge::current gives at that moment. No bridge
 * is cached here, so a replaced one is used from the next call on.
 */
#include "host/TolUtils.h"

#include "host/HostBridge.h"

TolUtils* TolUtils::getInstance() {
    // Created on first use and never deleted; it holds no state, as the operations are static.
    static TolUtils* instance = new TolUtils();
    return instance;
}

void TolUtils::onFacebook(std::string_view text, bool withImage) { HostBridge::current().onFacebook(text, withImage); }
void TolUtils::onTwitter(std::string_view text, bool withImage) { HostBridge::current().onTwitter(text, withImage); }
void TolUtils::onMail(std::string_view text, bool withImage) { HostBridge::current().onMail(text, withImage); }
void TolUtils::onFeedback() { HostBridge::current().onFeedback(); }
void TolUtils::onRate() { HostBridge::current().onRate(); }
void TolUtils::onBackPressed() { HostBridge::current().onBackPressed(); }
// The host's "startRecord" is microphone listening; screen recording goes through showVideoOverlay
// instead.
void TolUtils::startTalking() { HostBridge::current().startRecord(); }
void TolUtils::stopTalking() { HostBridge::current().stopRecord(); }
void TolUtils::showVideoAds() { HostBridge::current().showVideoAds(); }
bool TolUtils::isNgonNguViet() { return HostBridge::current().isVietnameseOnDevice(); }
bool TolUtils::isLollipopAndAbove() { return HostBridge::current().isLollipopAndAbove(); }
