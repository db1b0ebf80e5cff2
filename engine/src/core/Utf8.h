#pragma once

// Counting and cutting UTF-8 text by characters (code points), for the text nodes. The text is
// not validated here: a stray continuation byte simply belongs to the character before it.

#include <cstddef>
#include <string_view>

namespace qe::utf8 {

inline bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

inline std::size_t codePointCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

// Length in bytes of the character that starts at s[i].
inline std::size_t charLength(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && isContinuation(s[j])) ++j;
    return j - i;
}

// Byte length of the first `chars` characters of s (all of s when it has fewer).
inline std::size_t prefixBytes(std::string_view s, std::size_t chars) {
    std::size_t i = 0, seen = 0;
    for (; i < s.size(); ++i) {
        if (!isContinuation(s[i])) {
            if (seen == chars) break;
            ++seen;
        }
    }
    return i;
}

// Where the last character of a non-empty s starts.
inline std::size_t lastCharStart(std::string_view s) {
    std::size_t start = s.size() - 1;
    while (start > 0 && isContinuation(s[start])) --start;
    return start;
}

}  // namespace qe::utf8
