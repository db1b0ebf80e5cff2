/*
 * Turns the game's host calls into JNI calls on static Java methods. A public method names a
 * HostMethodId and goes through callMethod or askMethod to call, which gets an environment for the
 * thread, resolves class and method, converts the arguments, makes the call and clears what it
 * threw. Resolved classes and methods sit in two maps shared by all threads; mutex_ guards the
 * maps but is not held during a JNI lookup. Misses are kept too, as null, so resolveClasses has to
 * run on a thread from Java before another thread asks for the same classes.
 */
#include "host/jni/JniHostBridge.h"

#include <vector>

#include "engine/core/Log.h"
#include "host/jni/JniStrings.h"

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// The calling thread's JNI environment, attaching the thread for the life of the object when the
// JVM does not know it yet.
class ScopedEnv {
public:
    explicit ScopedEnv(JavaVM* vm) : vm_(vm) {
        // With no JVM, or one that refuses the version or the attach, env_ stays null; users of
        // get() have to test for that.
        if (vm_ == nullptr) return;
        void* env = nullptr;
        const jint state = vm_->GetEnv(&env, kJniVersion);
        if (state == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (state == JNI_EDETACHED) {
#ifdef __ANDROID__
            // Android's jni.h declares AttachCurrentThread with a JNIEnv** parameter, the JDK's
            // with void**, so each needs its own variable type.
            JNIEnv* attachedEnv = nullptr;
            if (vm_->AttachCurrentThread(&attachedEnv, nullptr) == JNI_OK) env_ = attachedEnv;
#else
            if (vm_->AttachCurrentThread(&env, nullptr) == JNI_OK) env_ = static_cast<JNIEnv*>(env);
#endif
            // Set only when this object did the attaching. A nested ScopedEnv on the same thread
            // gets JNI_OK, leaves this false and so does not detach the thread under the outer
            // one.
            attached_ = env_ != nullptr;
        }
    }
    ~ScopedEnv() {
        if (attached_) vm_->DetachCurrentThread();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// A string_view need not end in a zero byte, while the JNI and the log formats take C strings;
// hence the copy.
std::string str(std::string_view view) { return std::string(view); }

// Clears a pending exception and returns its description ("java.lang.IllegalStateException: ...").
std::string takeException(JNIEnv* env) {
    // The throwable is fetched before clearing, since clearing loses it, and cleared before
    // anything else, since GetObjectClass and GetMethodID may not be called with an exception
    // pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (thrown == nullptr) return {};
    std::string text = "an exception";
    jclass cls = env->GetObjectClass(thrown);
    jmethodID toString = cls != nullptr ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString != nullptr) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString is Java code and can throw itself; then that exception is cleared as well and
        // the text stays "an exception".
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            text = jnitext::toUtf8(env, description);
        }
        if (description != nullptr) env->DeleteLocalRef(description);
    } else {
        // A failed GetMethodID leaves its own error pending.
        env->ExceptionClear();
    }
    if (cls != nullptr) env->DeleteLocalRef(cls);
    env->DeleteLocalRef(thrown);
    return text;
}

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm) : vm_(vm) {}

JniHostBridge::~JniHostBridge() {
    // Global references can be deleted from any attached thread, so the destructor attaches its
    // thread if needed.
    ScopedEnv env(vm_);
    if (env.get() == nullptr) return;
    for (auto& [path, cls] : classes_)
        if (cls != nullptr) env.get()->DeleteGlobalRef(cls);
}

// The results are dropped because findClass keeps them in classes_. A class that is missing is
// therefore logged here, at load, and not at its first call.
void JniHostBridge::resolveClasses(JNIEnv* env) {
    for (std::string_view path :
         {hostclass::kTolUtils, hostclass::kGPGHelper, hostclass::kGAManager, hostclass::kUtilityLocalNotification})
        findClass(env, path);
}

jclass JniHostBridge::findClass(JNIEnv* env, std::string_view classPath) {
    {
        std::lock_guard lock(mutex_);
        // A stored null also counts as found: a missing class is not looked up again.
        if (auto it = classes_.find(classPath); it != classes_.end()) return it->second;
    }
    // Looked up without the lock: loading a class runs its static initialiser, which may call back
    // into the game and from there into the host again.
    jclass global = nullptr;
    jclass local = env->FindClass(str(classPath).c_str());
    if (local == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
    } else {
        // FindClass gives a local reference, good only on this thread and until control returns to
        // Java; the map outlives both, so it needs a global one.
        global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    std::lock_guard lock(mutex_);
    // Another thread, or a static initialiser calling back, may have stored the class meanwhile.
    // Then emplace adds nothing, the duplicate global reference is deleted and the stored one is
    // returned, so callers share one reference and a miss is logged once.
    auto [it, added] = classes_.emplace(str(classPath), global);
    if (!added) {
        if (global != nullptr) env->DeleteGlobalRef(global);
    } else if (global == nullptr) {
        qe::logWarning("host: no class %s; its calls do nothing", str(classPath).c_str());
    }
    return it->second;
}

jmethodID JniHostBridge::findMethod(JNIEnv* env, jclass cls, std::string_view classPath, std::string_view name,
                                    std::string_view signature) {
    // The signature is part of the key because Java methods can be overloaded: class "a/B", name
    // "f" and signature "(I)V" give "a/B.f (I)V".
    std::string key = str(classPath) + "." + str(name) + " " + str(signature);
    {
        std::lock_guard lock(mutex_);
        if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    }
    jmethodID method = env->GetStaticMethodID(cls, str(name).c_str(), str(signature).c_str());
    if (method == nullptr || env->ExceptionCheck()) {
        // GetStaticMethodID leaves NoSuchMethodError pending; the next JNI call would misbehave.
        env->ExceptionClear();
        method = nullptr;
    }
    std::lock_guard lock(mutex_);
    // A method ID is no reference and needs no release. It stays valid while its class is loaded,
    // which the global reference in classes_ ensures.
    auto [it, added] = methods_.emplace(key, method);
    if (added && method == nullptr) qe::logWarning("host: no method %s; the call does nothing", key.c_str());
    return it->second;
}

bool JniHostBridge::call(std::string_view classPath, std::string_view name, std::string_view signature,
                         std::initializer_list<Arg> args, Returns returns, bool* answer) {
    // Set first, so that each early return below leaves the answer false.
    if (answer != nullptr) *answer = false;
    ScopedEnv scoped(vm_);
    JNIEnv* env = scoped.get();
    if (env == nullptr) {
        qe::logWarning("host: no JVM for this thread; %s.%s not called", str(classPath).c_str(), str(name).c_str());
        return false;
    }
    if (env->ExceptionCheck()) {
        // Not ours to clear; calling into Java now would be undefined.
        qe::logWarning("host: a Java exception is pending; %s.%s not called", str(classPath).c_str(),
                       str(name).c_str());
        return false;
    }
    jclass cls = findClass(env, classPath);
    if (cls == nullptr) return false;
    jmethodID method = findMethod(env, cls, classPath, name, signature);
    if (method == nullptr) return false;

    // One jvalue per argument, in order; locals keeps the strings to release. For ("top", 42),
    // values[0].l is the Java string, values[1].i is 42, and locals has one entry. The JNI does
    // not check the values against the signature, so count, order and types must agree with it.
    std::vector<jvalue> values;
    std::vector<jobject> locals;
    values.reserve(args.size());
    bool ready = true;
    for (const Arg& arg : args) {
        jvalue v{};
        if (const bool* b = std::get_if<bool>(&arg)) {
            v.z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const int* n = std::get_if<int>(&arg)) {
            v.i = *n;
        } else {
            jstring text = jnitext::toJava(env, std::get<std::string_view>(arg));
            // The loop goes on after a failed string, but the method is then not called; strings
            // already made are still released below.
            if (text == nullptr) ready = false;
            locals.push_back(text);
            v.l = text;
        }
        values.push_back(v);
    }

    bool made = false;
    if (ready) {
        if (returns == Returns::Boolean) {
            const jboolean result = env->CallStaticBooleanMethodA(cls, method, values.data());
            if (answer != nullptr) *answer = result == JNI_TRUE;
        } else {
            env->CallStaticVoidMethodA(cls, method, values.data());
        }
        made = true;
        // The result of a call that threw means nothing, so the answer goes back to false. The
        // exception must be cleared before control returns, or the next JNI call on this thread
        // would run with it pending.
        if (env->ExceptionCheck()) {
            const std::string what = takeException(env);
            qe::logWarning("host: %s.%s threw %s; ignored", str(classPath).c_str(), str(name).c_str(), what.c_str());
            if (answer != nullptr) *answer = false;
            made = false;
        }
    }
    // A native thread that stays attached may not return to Java for a long time, and until then
    // its local references would pile up.
    for (jobject local : locals)
        if (local != nullptr) env->DeleteLocalRef(local);
    return made;
}

bool JniHostBridge::callStaticVoid(std::string_view classPath, std::string_view name, std::string_view signature,
                                   std::initializer_list<Arg> args) {
    return call(classPath, name, signature, args, Returns::Void, nullptr);
}

bool JniHostBridge::callStaticBoolean(std::string_view classPath, std::string_view name, std::string_view signature,
                                      std::initializer_list<Arg> args) {
    bool answer = false;
    call(classPath, name, signature, args, Returns::Boolean, &answer);
    return answer;
}

// Always calls as void, so it suits only table entries whose signature ends in V.
bool JniHostBridge::callMethod(HostMethodId id, std::initializer_list<Arg> args) {
    const HostMethod& m = hostMethod(id);
    return call(m.classPath, m.name, m.signature, args, Returns::Void, nullptr);
}

// False can mean either that the host said no or that the call failed; only the log tells them
// apart.
bool JniHostBridge::askMethod(HostMethodId id) {
    const HostMethod& m = hostMethod(id);
    bool answer = false;
    call(m.classPath, m.name, m.signature, {}, Returns::Boolean, &answer);
    return answer;
}

void JniHostBridge::onFacebook(std::string_view text, bool withImage) {
    callMethod(HostMethodId::OnFacebook, {text, withImage});
}
void JniHostBridge::onTwitter(std::string_view text, bool withImage) {
    callMethod(HostMethodId::OnTwitter, {text, withImage});
}
void JniHostBridge::onMail(std::string_view text, bool withImage) {
    callMethod(HostMethodId::OnMail, {text, withImage});
}
void JniHostBridge::onFeedback() { callMethod(HostMethodId::OnFeedback, {}); }
void JniHostBridge::onRate() { callMethod(HostMethodId::OnRate, {}); }
void JniHostBridge::onBackPressed() { callMethod(HostMethodId::OnBackPressed, {}); }
void JniHostBridge::startRecord() { callMethod(HostMethodId::StartRecord, {}); }
void JniHostBridge::stopRecord() { callMethod(HostMethodId::StopRecord, {}); }
void JniHostBridge::showVideoAds() { callMethod(HostMethodId::ShowVideoAds, {}); }
bool JniHostBridge::isVietnameseOnDevice() { return askMethod(HostMethodId::IsVietnameseOnDevice); }
bool JniHostBridge::isLollipopAndAbove() { return askMethod(HostMethodId::IsLollipopAndAbove); }
void JniHostBridge::showVideoOverlay() { callMethod(HostMethodId::ShowVideoOverlay, {}); }

void JniHostBridge::trackEvent(std::string_view category, std::string_view action, std::string_view label) {
    callMethod(HostMethodId::TrackEvent, {category, action, label});
}

bool JniHostBridge::isSignedIn() { return askMethod(HostMethodId::IsSignedIn); }
void JniHostBridge::showLeaderboard(std::string_view leaderboardId) {
    callMethod(HostMethodId::ShowLeaderboard, {leaderboardId});
}

void JniHostBridge::reportScore(std::string_view leaderboardId, int score) {
    callMethod(HostMethodId::ReportScore, {leaderboardId, score});
}

// The order of the values is the order of the Java parameters; swapping two ints would still
// compile and run.
void JniHostBridge::pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute,
                                          int second, int repeatMs, int id) {
    callMethod(HostMethodId::PushLocalNotification, {text, year, month, day, hour, minute, second, repeatMs, id});
}

void JniHostBridge::unPushLocalNotification(int id) { callMethod(HostMethodId::UnPushLocalNotification, {id}); }
