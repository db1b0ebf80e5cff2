package com.tolvana.quillo;

// Test stand-in for the host's analytics.
public final class GAManager {
    private GAManager() {}

    public static void trackEvent(String category, String action, String label) {
        HostRecorder.record("GAManager", "trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                category, action, label);
    }
}
