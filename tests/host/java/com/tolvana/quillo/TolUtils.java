package com.tolvana.quillo;

// Test stand-in for the host's general helpers.
public final class TolUtils {
    private static final String C = "TolUtils";

    private TolUtils() {}

    public static void onFacebook(String text, boolean withImage) {
        HostRecorder.record(C, "onFacebook", "(Ljava/lang/String;Z)V", text, withImage);
    }

    public static void onTwitter(String text, boolean withImage) {
        HostRecorder.record(C, "onTwitter", "(Ljava/lang/String;Z)V", text, withImage);
    }

    public static void onMail(String text, boolean withImage) {
        HostRecorder.record(C, "onMail", "(Ljava/lang/String;Z)V", text, withImage);
    }

    public static void onFeedback() { HostRecorder.record(C, "onFeedback", "()V"); }

    public static void onRate() { HostRecorder.record(C, "onRate", "()V"); }

    public static void onBackPressed() { HostRecorder.record(C, "onBackPressed", "()V"); }

    public static void startRecord() { HostRecorder.record(C, "startRecord", "()V"); }

    public static void stopRecord() { HostRecorder.record(C, "stopRecord", "()V"); }

    public static void showVideoAds() { HostRecorder.record(C, "showVideoAds", "()V"); }

    public static boolean isVietnameseOnDevice() {
        HostRecorder.record(C, "isVietnameseOnDevice", "()Z");
        return HostRecorder.answer("isVietnameseOnDevice");
    }

    public static boolean isLollipopAndAbove() {
        HostRecorder.record(C, "isLollipopAndAbove", "()Z");
        return HostRecorder.answer("isLollipopAndAbove");
    }

    public static void showVideoOverlay() { HostRecorder.record(C, "showVideoOverlay", "()V"); }
}
