/*
 * Requests rewarded videos through TolUtils and, at launch, ties host callbacks to the calling
 * thread.
 */
#include "host/VideoQCHelper.h"

#include "host/HostCallbacks.h"
#include "host/TolUtils.h"

VideoQCHelper* VideoQCHelper::getInstance() {
    static VideoQCHelper* instance = new VideoQCHelper();
    return instance;
}

void VideoQCHelper::initVideoVC() { HostCallbacks::attachToEngineThread(); }
void VideoQCHelper::onVideoVC() { TolUtils::showVideoAds(); }
