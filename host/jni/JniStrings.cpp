/*
 * Converts texts between the game's UTF-8 and Java strings, with UTF-16 as the step between, and
 * leaves no exception pending on failure.
 */
#include "host/jni/JniStrings.h"

#include "engine/core/Log.h"
#include "host/Utf16.h"

namespace jnitext {

// The pointer casts between char16_t and jchar below depend on this.
static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 code unit");

jstring toJava(JNIEnv* env, std::string_view utf8) {
    bool replaced = false;
    const std::u16string units = utf16::fromUtf8(utf8, &replaced);
    if (replaced) qe::logWarning("host: a text for the host was not valid UTF-8; bad bytes sent as U+FFFD");
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (text == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        qe::logError("host: the JVM could not make a string of %zu characters", units.size());
        return nullptr;
    }
    return text;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    // The length counts UTF-16 units, not characters: U+1F600 counts as 2. GetStringRegion copies
    // into our buffer, so nothing has to be released.
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return utf16::toUtf8(units);
}

}  // namespace jnitext
