/*
 * Asks the host for its screen recording overlay when the device supports it; the other operations
 * are empty and no recording state is kept.
 */
#include "host/KyRecordHelper.h"

#include "host/HostBridge.h"
#include "host/TolUtils.h"

KyRecordHelper* KyRecordHelper::getInstance() {
    static KyRecordHelper* instance = new KyRecordHelper();
    return instance;
}

void KyRecordHelper::startRecord() {
    if (TolUtils::isLollipopAndAbove()) HostBridge::current().showVideoOverlay();
}

void KyRecordHelper::stopRecord() {}
void KyRecordHelper::showVideo() {}
bool KyRecordHelper::getBoolRecording() { return false; }
