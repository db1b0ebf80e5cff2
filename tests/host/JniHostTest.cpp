// The JNI bridge against a real JVM. Fixture classes at the host's four class paths record what they
// receive (tests/host/java/); the JVM loads the game's shared library with System.load and calls its
// exported callbacks. Without a JDK every test here is skipped, saying why.

#include <gtest/gtest.h>

#include "tests/host/HostFixture.h"

#if QUILLO_HOST_JNI_TESTS

#include <dlfcn.h>
#include <jni.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "host/GAHelper.h"
#include "host/GPGHelper.h"
#include "host/KyRecordHelper.h"
#include "host/KyTalkingHelper.h"
#include "host/TolUtils.h"
#include "host/UtilityLocalNotification.h"
#include "host/VideoQCHelper.h"
#include "host/jni/JniHostBridge.h"
#include "host/jni/JniStrings.h"
#include "state/GameKeys.h"

// LeakSanitizer beside a JVM. Its scan of the dynamic thread-local storage of the JVM's threads
// reads an unmapped range and stops the leak check with a fatal error, so thread-local storage is
// not scanned in this program (nothing of the game's is held only from there). What then looks
// leaked belongs to the JVM and to the loader's bookkeeping of the libraries it opens: the JVM's
// own allocations, the zip inflaters of its class path, library constructors.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
// LeakSanitizer compares each pattern with the module, function and source names in a leak's
// allocation stack, and one matching frame is enough to drop the leak. An allocation made inside a
// callback that Java called also has libjvm.so in its stack, so these patterns cover it too.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libzip.so\n"
           "leak:libz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:dl_open_worker_begin\n"
           "leak:add_to_global_resize\n";
}

namespace {

// Vietnamese with U+1F437 (pig face), outside the Basic Multilingual Plane: "Heo nhớ bạn rất nhiều 🐷".
const std::string kVietnamese = "Heo nh\xe1\xbb\x9b b\xe1\xba\xa1n r\xe1\xba\xa5t nhi\xe1\xbb\x81u \xf0\x9f\x90\xb7";
// The same as the fixtures write it: UTF-16 units.
const std::string kVietnameseEscaped = "Heo nh\\u1edb b\\u1ea1n r\\u1ea5t nhi\\u1ec1u \\ud83d\\udc37";

// One JVM for the whole process (a second JNI_CreateJavaVM fails, even after DestroyJavaVM), started
// by the first test that needs it and never destroyed.
struct Jvm {
    // A JavaVM pointer may be used from any thread, which is why the bridge is built from it and
    // not from env.
    JavaVM* vm = nullptr;
    // Belongs to the thread that created the JVM. The tests must use it on that thread alone.
    JNIEnv* env = nullptr;
    // startJvm fills at most one of the two texts. SetUp turns this one into a skip and the other
    // into a failed test; both empty means the JVM is ready.
    std::string skipReason;  // no JDK to run
    std::string failure;     // a JDK, but the set-up failed
    // Stays false unless startJvm gets to its last step.
    bool loadHookInstalledJniBridge = false;
};

// Tries the path configured at build time, then JAVA_HOME: with JAVA_HOME=/opt/jdk it looks for
// /opt/jdk/lib/server/libjvm.so. An empty path means neither exists, and startJvm reports that as
// a reason to skip.
std::string libjvmPath() {
    std::filesystem::path configured = QUILLO_LIBJVM;
    if (std::filesystem::exists(configured)) return configured;
    if (const char* home = std::getenv("JAVA_HOME")) {
        std::filesystem::path fromHome = std::filesystem::path(home) / "lib" / "server" / "libjvm.so";
        if (std::filesystem::exists(fromHome)) return fromHome;
    }
    return {};
}

// Goes from finding the JVM's library to loading the game's library through Java, and returns at
// the first step that fails with the reason filled in. A machine that cannot offer a JVM gives
// skipReason; trouble after that point gives failure.
Jvm startJvm() {
    Jvm jvm;
    const std::string path = libjvmPath();
    if (path.empty()) {
        jvm.skipReason = std::string("no JDK: libjvm.so is neither at ") + QUILLO_LIBJVM + " nor under JAVA_HOME";
        return jvm;
    }
    // RTLD_NOW resolves the library's symbols here, so an unusable one fails at this call with a
    // dlerror text and not later inside the JVM. The handle is never closed because the JVM runs
    // from this library.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        jvm.skipReason = "no JDK: cannot load " + path + ": " + ::dlerror();
        return jvm;
    }
    using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
    // Looking the function up by name at run time lets the test program start, and skip, on a
    // machine that has no libjvm.so.
    auto create = reinterpret_cast<CreateJavaVM>(::dlsym(handle, "JNI_CreateJavaVM"));
    if (create == nullptr) {
        jvm.skipReason = "no JDK: " + path + " has no JNI_CreateJavaVM";
        return jvm;
    }
    // Checked before the JVM is created, since a JVM accepts a class path that names a missing
    // file and the error would then show up only as a class not found.
    if (!std::filesystem::exists(QUILLO_FIXTURE_JAR)) {
        jvm.failure = std::string("the fixture classes were not built: ") + QUILLO_FIXTURE_JAR;
        return jvm;
    }

    // The options below hold bare pointers into these strings, so the strings must live until
    // create returns. optionString is a char*, hence data() and not c_str().
    std::string classPath = std::string("-Djava.class.path=") + QUILLO_FIXTURE_JAR;
    // -Xcheck:jni makes the JVM stop the process on a JNI call made with an exception pending.
    std::string checks = "-Xcheck:jni";
    // The test program keeps its own handlers for interrupts and termination.
    std::string reduceSignals = "-Xrs";
    JavaVMOption options[3];
    options[0].optionString = classPath.data();
    options[0].extraInfo = nullptr;
    options[1].optionString = checks.data();
    options[1].extraInfo = nullptr;
    options[2].optionString = reduceSignals.data();
    options[2].extraInfo = nullptr;
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    // Must equal the number of options filled in above.
    args.nOptions = 3;
    args.options = options;
    // An option the JVM does not know makes creation fail. With JNI_TRUE some unknown options
    // would be passed over silently, and the tests could run without the checks they count on.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (create(&jvm.vm, &env, &args) != JNI_OK) {
        jvm.failure = "JNI_CreateJavaVM failed";
        return jvm;
    }
    jvm.env = static_cast<JNIEnv*>(env);

    // The host loads the game's library from the class that declares its natives.
    JNIEnv* e = jvm.env;
    // Emptied first, so that a bridge found after the load can only have been put there by the
    // load.
    HostBridge::install(nullptr);
    // No Java code is on the stack here, so FindClass uses the system class loader, which searches
    // the class path given above. JNI class names take slashes, not dots.
    jclass bridge = e->FindClass("com/tolvana/quillo/CppBridge");
    // When the class is missing an exception is already pending, and looking up a method then
    // would break the rule -Xcheck:jni enforces. The null test avoids that and sends both failures
    // to one branch.
    jmethodID load = bridge ? e->GetStaticMethodID(bridge, "load", "(Ljava/lang/String;)V") : nullptr;
    if (load == nullptr) {
        // Describing comes before clearing, so that Java's own message and stack trace still reach
        // the error output.
        e->ExceptionDescribe();
        e->ExceptionClear();
        jvm.failure = "no CppBridge.load in the fixture classes";
        return jvm;
    }
    jstring library = e->NewStringUTF(QUILLO_LIBQUILLO);
    e->CallStaticVoidMethod(bridge, load, library);
    // System.load reports a bad path or an unresolved symbol by throwing, so the pending exception
    // is the sign of failure here.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        jvm.failure = std::string("System.load failed for ") + QUILLO_LIBQUILLO;
        return jvm;
    }
    // Local references are freed by themselves when a native method returns to Java. This thread
    // never returns to Java, so they last until deleted by hand.
    e->DeleteLocalRef(library);
    e->DeleteLocalRef(bridge);
    // A dynamic_cast of a null pointer gives null, so the flag is false both when no bridge was
    // installed and when it is of another kind.
    jvm.loadHookInstalledJniBridge = dynamic_cast<JniHostBridge*>(HostBridge::installed().get()) != nullptr;
    // The load's bridge has been noted and is taken out again; each test installs its own.
    HostBridge::install(nullptr);
    return jvm;
}

// The static local runs startJvm on the first call and keeps its result, good or bad. A failed
// start is therefore not tried again, and later tests report the same reason.
Jvm& jvm() {
    static Jvm instance = startJvm();
    return instance;
}

// Puts a JniHostBridge for the shared JVM in place of the bridge a plain HostTest works with. A
// test then drives the game's helpers and reads what reached Java through received(), or calls
// into the game from Java with callNative. The helpers use env_, so they must run on the test's
// own thread.
class JniHostTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so it has to be
        // asked about here before going on.
        if (HasFatalFailure()) return;
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, with
        // env_ null.
        if (!jvm().skipReason.empty()) GTEST_SKIP() << jvm().skipReason;
        ASSERT_TRUE(jvm().failure.empty()) << jvm().failure;
        env_ = jvm().env;
        // The recorder lives in the one JVM that all tests share, so calls recorded by the test
        // before would otherwise still be there.
        callRecorder("clear", "()V");
        bridge_ = std::make_shared<JniHostBridge>(jvm().vm);
        // Comes after the base SetUp, so that this bridge is the one in place when the test body
        // starts.
        HostBridge::install(bridge_);
    }

    // A pending exception would stay on the shared thread and spoil the next test, so it is
    // reported in the test that left it. env_ is null when SetUp skipped or failed early, and then
    // there is nothing to ask.
    void TearDown() override {
        if (env_ != nullptr) {
            EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
        }
        HostTest::TearDown();
    }

    // Returns a local reference that the caller deletes. A missing class is noted with EXPECT
    // because the ASSERT macros need a function that returns void.
    jclass fixtureClass(const char* name) {
        jclass cls = env_->FindClass(name);
        EXPECT_NE(cls, nullptr) << name;
        return cls;
    }

    // Calls a static method of the recorder; its string result as the JNI's own (modified) UTF-8.
    void callRecorder(const char* name, const char* signature, ...) {
        jclass cls = fixtureClass("com/tolvana/quillo/HostRecorder");
        jmethodID method = env_->GetStaticMethodID(cls, name, signature);
        ASSERT_NE(method, nullptr) << name;
        va_list args;
        va_start(args, signature);
        // The JVM reads the arguments by the types in the signature, with no check by the
        // compiler, so they must agree: "(Ljava/lang/String;Z)V" takes a jstring and then a
        // jboolean. The V form is the one that accepts a va_list.
        env_->CallStaticVoidMethodV(cls, method, args);
        va_end(args);
        ASSERT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(cls);
    }

    // The answer is filed under the bare method name, without class or signature: "isSignedIn"
    // stands for GPGHelper.isSignedIn.
    void setAnswer(const char* method, bool answer) {
        jstring name = env_->NewStringUTF(method);
        callRecorder("setAnswer", "(Ljava/lang/String;Z)V", name, answer ? JNI_TRUE : JNI_FALSE);
        env_->DeleteLocalRef(name);
    }

    // Makes the named fixture method throw. A call that throws leaves no line in received(), as
    // AThrowingHostMethodIsContained relies on.
    void failOn(const char* method) {
        jstring name = env_->NewStringUTF(method);
        callRecorder("failOn", "(Ljava/lang/String;)V", name);
        env_->DeleteLocalRef(name);
    }

    static std::string modifiedUtf8(JNIEnv* env, jstring text) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        std::string out = chars != nullptr ? chars : "";
        if (chars != nullptr) env->ReleaseStringUTFChars(text, chars);
        return out;
    }

    // What the fixtures received since the test started, one line per call.
    std::vector<std::string> received() {
        jclass cls = fixtureClass("com/tolvana/quillo/HostRecorder");
        jmethodID count = env_->GetStaticMethodID(cls, "count", "()I");
        jmethodID call = env_->GetStaticMethodID(cls, "call", "(I)Ljava/lang/String;");
        std::vector<std::string> lines;
        const jint n = env_->CallStaticIntMethod(cls, count);
        EXPECT_FALSE(env_->ExceptionCheck());
        for (jint i = 0; i < n; ++i) {
            auto line = static_cast<jstring>(env_->CallStaticObjectMethod(cls, call, i));
            EXPECT_FALSE(env_->ExceptionCheck());
            lines.push_back(modifiedUtf8(env_, line));
            // Deleted in each round, or a long record would pile up local references, of which JNI
            // promises room for only 16.
            env_->DeleteLocalRef(line);
        }
        env_->DeleteLocalRef(cls);
        return lines;
    }

    // Calls one of the game's exported functions the way the host does: a native method of CppBridge.
    void callNative(const char* name) {
        // Going through the Java method makes the JVM find the exported function by its JNI name
        // in the loaded library, so a wrong or missing export fails here as an exception.
        jclass cls = fixtureClass("com/tolvana/quillo/CppBridge");
        jmethodID method = env_->GetStaticMethodID(cls, name, "()V");
        ASSERT_NE(method, nullptr) << name;
        env_->CallStaticVoidMethod(cls, method);
        ASSERT_FALSE(env_->ExceptionCheck()) << name;
        env_->DeleteLocalRef(cls);
    }

    // The same path for a callback that takes one int. The signature is part of the lookup, so
    // callNative cannot reach these.
    void callNativeWithInt(const char* name, jint arg) {
        jclass cls = fixtureClass("com/tolvana/quillo/CppBridge");
        jmethodID method = env_->GetStaticMethodID(cls, name, "(I)V");
        ASSERT_NE(method, nullptr) << name;
        env_->CallStaticVoidMethod(cls, method, arg);
        ASSERT_FALSE(env_->ExceptionCheck()) << name;
        env_->DeleteLocalRef(cls);
    }

    // Null until SetUp has got past its skip and failure checks; TearDown depends on that.
    JNIEnv* env_ = nullptr;
    // Kept beside the installed bridge so that a test can call it directly, with names and
    // signatures no helper would use.
    std::shared_ptr<JniHostBridge> bridge_;
};

// Reads the flag noted at start-up, because SetUp has by now replaced the bridge that the load
// installed.
TEST_F(JniHostTest, TheLibrarysLoadHookInstallsTheJniBridge) { EXPECT_TRUE(jvm().loadHookInstalledJniBridge); }

// Runs each helper and compares the whole record, so an extra call fails as well as a missing one.
// A recorded line is the class and method, the JNI signature and the arguments in brackets:
// onMail("share", true) gives TolUtils.onMail(Ljava/lang/String;Z)V["share",true].
TEST_F(JniHostTest, EachOperationReachesItsJavaMethodWithItsArguments) {
    setAnswer("isSignedIn", true);
    setAnswer("isLollipopAndAbove", true);
    const std::string ninja(GPGHelper::getLeaderboardId(4));
    struct Row {
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    // Rows with two lines are helpers that ask first and act on a yes. With isSignedIn answering
    // true, reportScore(ninja, 23) leaves the sign-in check and then the score.
    const Row table[] = {
        {[] { TolUtils::onFacebook("My Best Friend Forever, My Angel!", false); },
         {R"(TolUtils.onFacebook(Ljava/lang/String;Z)V["My Best Friend Forever, My Angel!",false])"}},
        {[] { TolUtils::onTwitter("My Best Friend Forever, My Angel!", false); },
         {R"(TolUtils.onTwitter(Ljava/lang/String;Z)V["My Best Friend Forever, My Angel!",false])"}},
        {[] { TolUtils::onMail("share", true); }, {R"(TolUtils.onMail(Ljava/lang/String;Z)V["share",true])"}},
        {[] { TolUtils::onFeedback(); }, {"TolUtils.onFeedback()V[]"}},
        {[] { TolUtils::onRate(); }, {"TolUtils.onRate()V[]"}},
        {[] { TolUtils::onBackPressed(); }, {"TolUtils.onBackPressed()V[]"}},
        {[] { KyTalkingHelper::startChatling(); }, {"TolUtils.startRecord()V[]"}},
        {[] { KyTalkingHelper::stopChatling(); }, {"TolUtils.stopRecord()V[]"}},
        {[] { VideoQCHelper::onVideoVC(); }, {"TolUtils.showVideoAds()V[]"}},
        {[] { KyRecordHelper::startRecord(); }, {"TolUtils.isLollipopAndAbove()Z[]", "TolUtils.showVideoOverlay()V[]"}},
        {[] { TolUtils::isNgonNguViet(); }, {"TolUtils.isVietnameseOnDevice()Z[]"}},
        {[] { GAHelper::report("Room 1", "", ""); },
         {R"(GAManager.trackEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V["Room 1","",""])"}},
        {[&] { GPGHelper::showLeaderboard(ninja); },
         {"GPGHelper.isSignedIn()Z[]", "GPGHelper.showLeaderboard(Ljava/lang/String;)V[\"" + ninja + "\"]"}},
        {[&] { GPGHelper::reportScore(ninja, 23); },
         {"GPGHelper.isSignedIn()Z[]", "GPGHelper.reportScore(Ljava/lang/String;I)V[\"" + ninja + "\",23]"}},
        {[] {
             UtilityLocalNotification::pushLocalNotification("I'm hungry. Please feed me!", 2026, 11, 20, 23, 52, 49, 0,
                                                             3);
         },
         {R"(UtilityLocalNotification.pushLocalNotification(Ljava/lang/String;IIIIIIII)V["I'm hungry. Please feed me!",2026,11,20,23,52,49,0,3])"}},
        {[] { UtilityLocalNotification::unPushLocalNotification(5); },
         {"UtilityLocalNotification.unPushLocalNotification(I)V[5]"}},
    };
    for (const Row& row : table) {
        // The last expected line is the row's real action, any check coming before it, so it names
        // the row best in a failure message.
        SCOPED_TRACE(row.expected.back());
        // Each row starts from an empty record, with both answers set to true again after the
        // clearing.
        callRecorder("clear", "()V");
        setAnswer("isSignedIn", true);
        setAnswer("isLollipopAndAbove", true);
        row.run();
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_EQ(received(), row.expected);
    }
}

// Each question is asked with both answers. The change from false to true within one test also
// shows that an earlier answer is not remembered.
TEST_F(JniHostTest, QuestionsGiveJavasAnswer) {
    EXPECT_FALSE(TolUtils::isNgonNguViet());
    EXPECT_FALSE(TolUtils::isLollipopAndAbove());
    EXPECT_FALSE(GPGHelper::isSignIn());
    setAnswer("isVietnameseOnDevice", true);
    setAnswer("isLollipopAndAbove", true);
    setAnswer("isSignedIn", true);
    EXPECT_TRUE(TolUtils::isNgonNguViet());
    EXPECT_TRUE(TolUtils::isLollipopAndAbove());
    EXPECT_TRUE(GPGHelper::isSignIn());
}

// The message for a player who is not signed in is the engine's system message box; the Java side
// gets no call for it (it has no such method).
TEST_F(JniHostTest, NotSignedInCallsNothingButTheSignInCheck) {
    // No answer was set, so isSignedIn gives false, as QuestionsGiveJavasAnswer shows.
    GPGHelper::showLeaderboard(GPGHelper::getLeaderboardId(1));
    GPGHelper::reportScore(GPGHelper::getLeaderboardId(1), 9);
    EXPECT_EQ(received(), (std::vector<std::string>{
                              "GPGHelper.isSignedIn()Z[]",
                              "GPGHelper.isSignedIn()Z[]",
                          }));
}

TEST_F(JniHostTest, ATextOutsideTheBasicPlaneReachesJavaAsASurrogatePair) {
    TolUtils::onMail(kVietnamese, false);
    UtilityLocalNotification::pushLocalNotification(kVietnamese, 2026, 11, 21, 15, 0, 0, 172800000, 7);
    const std::vector<std::string> lines = received();
    // Fatal, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "TolUtils.onMail(Ljava/lang/String;Z)V[\"" + kVietnameseEscaped + "\",false]");
    EXPECT_EQ(lines[1], "UtilityLocalNotification.pushLocalNotification(Ljava/lang/String;IIIIIIII)V[\"" +
                            kVietnameseEscaped + "\",2026,11,21,15,0,0,172800000,7]");

    // And back, as Java holds it.
    jclass cls = fixtureClass("com/tolvana/quillo/HostRecorder");
    // Fetches the Java string itself and not the recorder's escaped line, so the text makes the
    // full trip from UTF-8 to UTF-16 and back.
    jmethodID argument = env_->GetStaticMethodID(cls, "stringArgument", "(II)Ljava/lang/String;");
    auto text = static_cast<jstring>(env_->CallStaticObjectMethod(cls, argument, 0, 0));
    ASSERT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(jnitext::toUtf8(env_, text), kVietnamese);
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(cls);
}

// The text starts in Java here, so toUtf8 is tested alone. A mistake made the same way in both
// directions would cancel out in a round trip but not here.
TEST_F(JniHostTest, ATextMadeInJavaComesBackAsUtf8) {
    jclass cls = fixtureClass("com/tolvana/quillo/HostRecorder");
    jmethodID sample = env_->GetStaticMethodID(cls, "sampleText", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env_->CallStaticObjectMethod(cls, sample));
    ASSERT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(jnitext::toUtf8(env_, text), kVietnamese);
    // The JNI's own UTF functions give modified UTF-8: the pig is two 3-byte surrogate halves.
    const std::string modified = modifiedUtf8(env_, text);
    EXPECT_NE(modified, kVietnamese);
    EXPECT_NE(modified.find("\xed\xa0\xbd\xed\xb0\xb7"), std::string::npos);
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(cls);
}

// The byte FF never occurs in UTF-8. It becomes one U+FFFD, the text before it is kept, the call
// still goes out, and one log line tells of it.
TEST_F(JniHostTest, IllFormedUtf8ReachesJavaAsReplacementCharacters) {
    qe::LogCapture log;
    TolUtils::onMail("ok\xff", false);
    EXPECT_EQ(received(), std::vector<std::string>{R"(TolUtils.onMail(Ljava/lang/String;Z)V["ok\ufffd",false])"});
    EXPECT_EQ(log.lineCount(), 1);
}

TEST_F(JniHostTest, AMissingMethodDoesNothingAndLeavesNoExceptionPending) {
    qe::LogCapture log;
    // The false result of callStaticVoid says that no call was made.
    EXPECT_FALSE(bridge_->callStaticVoid(hostclass::kTolUtils, "onShareEverywhere", "()V", {}));
    // A failed JNI lookup leaves a NoSuchMethodError or NoClassDefFoundError pending. Unless the
    // bridge clears it, the next JNI call would stop the process under -Xcheck:jni.
    EXPECT_FALSE(env_->ExceptionCheck());
    // An existing name with another signature is another method.
    EXPECT_FALSE(bridge_->callStaticBoolean(hostclass::kTolUtils, "onRate", "()Z", {}));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(bridge_->callStaticVoid("com/tolvana/quillo/NoSuchHelper", "onRate", "()V", {}));
    EXPECT_FALSE(env_->ExceptionCheck());
    // One line for each distinct miss: an unknown method, a known method with a wrong signature,
    // and an unknown class.
    EXPECT_EQ(log.lineCount(), 3) << log.text();

    // Asked again: still nothing, and no further log line.
    EXPECT_FALSE(bridge_->callStaticVoid(hostclass::kTolUtils, "onShareEverywhere", "()V", {}));
    EXPECT_FALSE(bridge_->callStaticVoid("com/tolvana/quillo/NoSuchHelper", "onRate", "()V", {}));
    EXPECT_EQ(log.lineCount(), 3);
    EXPECT_TRUE(received().empty());

    // The JVM is none the worse: the next call goes through.
    TolUtils::onRate();
    EXPECT_EQ(received(), std::vector<std::string>{"TolUtils.onRate()V[]"});
}

// The bridge has to notice the pending exception before it makes a call, since calling Java in
// that state would stop the process under -Xcheck:jni. It drops the call, logs one line and leaves
// the exception as it was.
TEST_F(JniHostTest, NoCallIsMadeWhileSomeoneElsesExceptionIsPending) {
    jclass error = env_->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(error, nullptr);
    env_->ThrowNew(error, "thrown by the caller");
    qe::LogCapture log;
    TolUtils::onRate();
    EXPECT_TRUE(env_->ExceptionCheck()) << "the caller's exception is the caller's to clear";
    // Must come before received(), which calls Java itself.
    env_->ExceptionClear();
    env_->DeleteLocalRef(error);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(received().empty());
}

// Covers a method without a result and one with. The exception is cleared and logged with its Java
// type and message, a question counts as answered false, and the next call goes through.
TEST_F(JniHostTest, AThrowingHostMethodIsContained) {
    failOn("onRate");
    failOn("isSignedIn");
    qe::LogCapture log;
    TolUtils::onRate();
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(GPGHelper::isSignIn());
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(log.lineCount(), 2) << log.text();
    EXPECT_TRUE(log.contains("IllegalStateException: onRate fails on purpose")) << log.text();
    TolUtils::onFeedback();
    EXPECT_EQ(received(), std::vector<std::string>{"TolUtils.onFeedback()V[]"});
}

// A JNIEnv is valid on its own thread only, and a new std::thread has none. The bridge gets one
// through the JavaVM it holds. The join makes sure the call is over before the record is read.
TEST_F(JniHostTest, ACallFromAThreadTheJvmDoesNotKnowAttachesIt) {
    std::thread([] { TolUtils::onRate(); }).join();
    EXPECT_EQ(received(), std::vector<std::string>{"TolUtils.onRate()V[]"});
}

TEST_F(JniHostTest, JavaCallsTheExportedCallbacks) {
    struct Row {
        const char* name;
        const char* event;
    };
    const Row table[] = {
        {"abcdef", "R2.start_AniListen"},
        {"onAdsWatchedBridge", "event.updatebt"},
        {"onNoAdsAvailabelBridge", "event.setAlert"},
        {"onStartVideoRecording", "event.videorecordingstarted"},
        {"onStopVideoRecording", "event.videorecordingstopped"},
        {"onVideoRecordingIntentShowed", "event.videorecordingshowed"},
        {"onVideoRecordingIntentDismissed", "event.videorecordingdismissed"},
    };
    // The first row's event name carries the room, so room 2 gives "R2.start_AniListen".
    KyLib::roomID = 2;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, so the comparison shows that a callback posts exactly one event.
        // These callbacks run on the test's own thread and take effect at once, without a frame.
        events_.posted.clear();
        callNative(row.name);
        EXPECT_EQ(events_.posted, std::vector<std::string>{row.event});
    }
}

TEST_F(JniHostTest, AWatchedVideoReportedByJavaIsStored) {
    data().setBoolWithKey("kEventCell1", true);
    clock_->advance(3600);
    // One callback changes three saved values: the first cell's flag is cleared, its done flag is
    // set, and the current date is stored.
    callNative("onAdsWatchedBridge");
    EXPECT_FALSE(data().getBoolWithKey("kEventCell1"));
    EXPECT_TRUE(data().getBoolWithKey("kEventDone1"));
    EXPECT_EQ(data().getDateWithKey("kDateXemQC"), ZoDate::getCurrentDate());
}

// The day's channel is 2 and Java reports 2. Were the number lost on the way, the channels would
// differ and kEventDone4 would stay false.
TEST_F(JniHostTest, AShareConfirmedByJavaCarriesItsChannel) {
    data().setIntergerWithKey("kEventShare", 2);
    qe::LogCapture log;
    callNativeWithInt("checkShareOnDayAvailabelBridge", 2);
    EXPECT_TRUE(data().getBoolWithKey("kEventDone4"));
    EXPECT_EQ(events_.posted, std::vector<std::string>{"event.updatebt"});
}

// Java makes both calls from a thread of its own. They are only queued there, so no event has been
// posted and two callbacks are waiting; frame() then runs them in the order they arrived.
TEST_F(JniHostTest, ACallbackFromAJavaThreadWaitsForTheEngineThread) {
    jclass cls = fixtureClass("com/tolvana/quillo/CppBridge");
    jmethodID fromThread = env_->GetStaticMethodID(cls, "callFromOtherThread", "(Ljava/lang/String;I)V");
    ASSERT_NE(fromThread, nullptr);
    for (const char* name : {"onStartVideoRecording", "onStopVideoRecording"}) {
        jstring callback = env_->NewStringUTF(name);
        env_->CallStaticVoidMethod(cls, fromThread, callback, 0);
        ASSERT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(callback);
    }
    env_->DeleteLocalRef(cls);
    EXPECT_TRUE(events_.posted.empty()) << "ran on the host's thread";
    EXPECT_EQ(HostCallbacks::queuedCount(), 2u);
    frame();
    EXPECT_EQ(events_.posted, (std::vector<std::string>{"event.videorecordingstarted", "event.videorecordingstopped"}));
}

}  // namespace

#else  // no JDK at build time

namespace {

// Keeps the suite visible in a build without a JDK, as one skipped test with a reason. A plain
// TEST may use the fixture's suite name because the two branches are never compiled together.
TEST(JniHostTest, NeedsAJdk) {
    GTEST_SKIP() << "built without a JDK (jni.h and libjvm); install default-jdk-headless and reconfigure";
}

}  // namespace

#endif
