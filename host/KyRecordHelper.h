#pragma once

// Screen recording, which the host offers from Android 5 on. The host reports the recording's
// progress through the callbacks "onStartVideoRecording" and the three others (HostCallbacks).

class KyRecordHelper {
public:
    static KyRecordHelper* getInstance();

    // Asks the host for its recording overlay ("showVideoOverlay"), only where recording is possible
    // (TolUtils::isLollipopAndAbove).
    static void startRecord();
    // The host stops and shows recordings itself: these do nothing.
    static void stopRecord();
    static void showVideo();
    // The game never knows whether the host is recording: always false.
    static bool getBoolRecording();

private:
    KyRecordHelper() = default;
};
