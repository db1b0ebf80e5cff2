package com.tolvana.quillo;

// The game's exported functions as the host sees them. The library must be loaded from this class
// (System.load binds natives to the class loader of the caller).
public final class CppBridge {
    private CppBridge() {}

    public static void load(String path) { System.load(path); }

    public static native void abcdef();
    public static native void onAdsWatchedBridge();
    public static native void onNoAdsAvailabelBridge();
    public static native void checkShareOnDayAvailabelBridge(int channel);
    public static native void onStartVideoRecording();
    public static native void onStopVideoRecording();
    public static native void onVideoRecordingIntentShowed();
    public static native void onVideoRecordingIntentDismissed();

    // Calls the callback of that name the way a host does from its own thread, and waits for it.
    public static void callFromOtherThread(String name, int arg) throws InterruptedException {
        Thread thread = new Thread(() -> call(name, arg), "host-callback");
        thread.start();
        thread.join();
    }

    public static void call(String name, int arg) {
        switch (name) {
            case "abcdef": abcdef(); break;
            case "onAdsWatchedBridge": onAdsWatchedBridge(); break;
            case "onNoAdsAvailabelBridge": onNoAdsAvailabelBridge(); break;
            case "checkShareOnDayAvailabelBridge": checkShareOnDayAvailabelBridge(arg); break;
            case "onStartVideoRecording": onStartVideoRecording(); break;
            case "onStopVideoRecording": onStopVideoRecording(); break;
            case "onVideoRecordingIntentShowed": onVideoRecordingIntentShowed(); break;
            case "onVideoRecordingIntentDismissed": onVideoRecordingIntentDismissed(); break;
            default: throw new IllegalArgumentException("no callback " + name);
        }
    }
}
