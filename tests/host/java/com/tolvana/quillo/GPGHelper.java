package com.tolvana.quillo;

// Test stand-in for the host's game services.
public final class GPGHelper {
    private static final String C = "GPGHelper";

    private GPGHelper() {}

    public static boolean isSignedIn() {
        HostRecorder.record(C, "isSignedIn", "()Z");
        return HostRecorder.answer("isSignedIn");
    }

    public static void showLeaderboard(String id) {
        HostRecorder.record(C, "showLeaderboard", "(Ljava/lang/String;)V", id);
    }

    public static void reportScore(String id, int score) {
        HostRecorder.record(C, "reportScore", "(Ljava/lang/String;I)V", id, score);
    }
}
