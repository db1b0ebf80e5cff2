#pragma once

// Texts across the JNI. Strings are built from and read as UTF-16 (NewString, GetStringRegion), never
// through the JNI's modified-UTF-8 functions, so characters outside the Basic Multilingual Plane
// and ill-formed input survive the crossing (the latter as U+FFFD).

#include <jni.h>

#include <string>
#include <string_view>

namespace jnitext {

// A new local reference, or null (with no exception left pending) when the JVM could not make it.
jstring toJava(JNIEnv* env, std::string_view utf8);
// The empty text for null.
std::string toUtf8(JNIEnv* env, jstring text);

}  // namespace jnitext
