// The functions the host calls back (native methods of com.tolvana.quillo.CppBridge), and the
// library's load hook, which installs the JNI bridge as the game's host.

#include <jni.h>

#include <memory>

#include "host/HostCallbacks.h"
#include "host/jni/JniHostBridge.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    auto bridge = std::make_shared<JniHostBridge>(vm);
    // This thread came from Java's System.load, whose class loader knows the host's classes.
    bridge->resolveClasses(static_cast<JNIEnv*>(env));
    HostBridge::install(std::move(bridge));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_abcdef(JNIEnv*, jclass) {
    HostCallbacks::fromHost(HostCallbackId::Abcdef);
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_onAdsWatchedBridge(JNIEnv*, jclass) {
    HostCallbacks::fromHost(HostCallbackId::OnAdsWatchedBridge);
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_onNoAdsAvailabelBridge(JNIEnv*, jclass) {
    HostCallbacks::fromHost(HostCallbackId::OnNoAdsAvailabelBridge);
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_checkShareOnDayAvailabelBridge(JNIEnv*, jclass, jint channel) {
    HostCallbacks::fromHost(HostCallbackId::CheckShareOnDayAvailabelBridge, static_cast<int>(channel));
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_onStartVideoRecording(JNIEnv*, jclass) {
    HostCallbacks::fromHost(HostCallbackId::OnStartVideoRecording);
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_onStopVideoRecording(JNIEnv*, jclass) {
    HostCallbacks::fromHost(HostCallbackId::OnStopVideoRecording);
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_onVideoRecordingIntentShowed(JNIEnv*, jclass) {
    HostCallbacks::fromHost(HostCallbackId::OnVideoRecordingIntentShowed);
}

JNIEXPORT void JNICALL Java_com_tolvana_quillo_CppBridge_onVideoRecordingIntentDismissed(JNIEnv*, jclass) {
    HostCallbacks::fromHost(HostCallbackId::OnVideoRecordingIntentDismissed);
}

}  // extern "C"
