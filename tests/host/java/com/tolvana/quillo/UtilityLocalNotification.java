package com.tolvana.quillo;

// Test stand-in for the host's local notifications.
public final class UtilityLocalNotification {
    private static final String C = "UtilityLocalNotification";

    private UtilityLocalNotification() {}

    public static void pushLocalNotification(String text, int year, int month, int day, int hour, int minute,
            int second, int repeatMs, int id) {
        HostRecorder.record(C, "pushLocalNotification", "(Ljava/lang/String;IIIIIIII)V", text, year, month, day,
                hour, minute, second, repeatMs, id);
    }

    public static void unPushLocalNotification(int id) {
        HostRecorder.record(C, "unPushLocalNotification", "(I)V", id);
    }
}
