#pragma once

// The host bridge of the phone: each call is a static method of the Java host, found by class path,
// name and JNI signature (host/HostMethod.h) and called through the JNI.
//
// A class or method the host does not have makes the call do nothing (false for the questions),
// leaves one log line the first time and no Java exception pending; so does a method that throws
// (one log line each time). Classes and methods are looked up once and kept. A call from a thread
// the JVM does not know attaches it for the length of the call.

#include <jni.h>

#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "host/HostBridge.h"

class JniHostBridge : public HostBridge {
public:
    using Arg = std::variant<bool, int, std::string_view>;

    explicit JniHostBridge(JavaVM* vm);
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    // Looks the host's classes up now. On a phone only a thread that came from Java finds the
    // application's classes, so the library does this when it is loaded (JNI_OnLoad).
    void resolveClasses(JNIEnv* env);

    // A static method by class path, name and signature: true when it was found and returned
    // without throwing. The boolean form gives the method's answer (false when the call failed).
    bool callStaticVoid(std::string_view classPath, std::string_view name, std::string_view signature,
                        std::initializer_list<Arg> args);
    bool callStaticBoolean(std::string_view classPath, std::string_view name, std::string_view signature,
                           std::initializer_list<Arg> args);

    void onFacebook(std::string_view text, bool withImage) override;
    void onTwitter(std::string_view text, bool withImage) override;
    void onMail(std::string_view text, bool withImage) override;
    void onFeedback() override;
    void onRate() override;
    void onBackPressed() override;
    void startRecord() override;
    void stopRecord() override;
    void showVideoAds() override;
    bool isVietnameseOnDevice() override;
    bool isLollipopAndAbove() override;
    void showVideoOverlay() override;
    void trackEvent(std::string_view category, std::string_view action, std::string_view label) override;
    bool isSignedIn() override;
    void showLeaderboard(std::string_view leaderboardId) override;
    void reportScore(std::string_view leaderboardId, int score) override;
    void pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute, int second,
                               int repeatMs, int id) override;
    void unPushLocalNotification(int id) override;

private:
    enum class Returns { Void, Boolean };
    bool call(std::string_view classPath, std::string_view name, std::string_view signature,
              std::initializer_list<Arg> args, Returns returns, bool* answer);
    bool callMethod(HostMethodId id, std::initializer_list<Arg> args);
    bool askMethod(HostMethodId id);
    // Null (and logged once) when the class or method is missing; any exception is cleared.
    jclass findClass(JNIEnv* env, std::string_view classPath);
    jmethodID findMethod(JNIEnv* env, jclass cls, std::string_view classPath, std::string_view name,
                         std::string_view signature);

    JavaVM* vm_;
    std::mutex mutex_;
    std::map<std::string, jclass, std::less<>> classes_;     // global references; null: missing
    std::map<std::string, jmethodID, std::less<>> methods_;  // "class.name signature"; null: missing
};
