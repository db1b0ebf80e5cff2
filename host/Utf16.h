#pragma once

// Conversions between the game's UTF-8 texts and UTF-16, the form in which texts cross into and
// out of the Java host. (The JNI's own "UTF" functions speak modified UTF-8, in which a character
// outside the Basic Multilingual Plane is two 3-byte surrogate halves rather than one 4-byte
// sequence; going through UTF-16 avoids that difference altogether.)

#include <string>
#include <string_view>

namespace utf16 {

// Bytes that are not well-formed UTF-8 (stray continuation bytes, overlong forms, encoded
// surrogates, values above U+10FFFF, cut-off sequences) become U+FFFD, one per offending byte;
// `replaced` (when given) tells whether that happened.
std::u16string fromUtf8(std::string_view text, bool* replaced = nullptr);
// A surrogate half without its partner becomes U+FFFD.
std::string toUtf8(std::u16string_view text, bool* replaced = nullptr);
// `text` with every ill-formed byte replaced as above.
std::string sanitizeUtf8(std::string_view text);

}  // namespace utf16
