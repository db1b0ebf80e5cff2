#pragma once

// UTF-8 text by characters (code points) rather than bytes.
//
// Two kinds of helper live here. The strict ones check well-formedness as the standard defines it
// (no overlong forms, no surrogates, nothing past U+10FFFF): use them on text from outside (typed,
// pasted, handed over by the host). The lenient ones count and cut text already held by a node,
// where a stray continuation byte simply belongs to the character before it.
//
//     for (std::string_view character : qe::utf8::characters(typed)) field->insertText(character);

#include <cstddef>
#include <iterator>
#include <string_view>

namespace qe::utf8 {

inline bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// --- strict ---------------------------------------------------------------------------------------

// The byte length (1 to 4) of the well-formed sequence that starts at s[i], or 0 when the bytes
// there are not one (a stray continuation byte, a bad or cut-short sequence, an overlong form, a
// surrogate, a code point past U+10FFFF). `i` must be inside `s`.
inline std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || length > s.size() - i) return 0;
    char32_t cp = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(s[i + k])) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// The code point of the well-formed sequence at s[i] (sequenceLength(s, i) must not be 0).
inline char32_t codePointAt(std::string_view s, std::size_t i) {
    const std::size_t length = sequenceLength(s, i);
    const auto lead = static_cast<unsigned char>(s[i]);
    if (length <= 1) return lead;
    char32_t cp = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return cp;
}

// Bytes in the longest well-formed beginning of `s`.
inline std::size_t validPrefixLength(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t length = sequenceLength(s, i);
        if (length == 0) break;
        i += length;
    }
    return i;
}

inline bool isValid(std::string_view s) { return validPrefixLength(s) == s.size(); }

// The characters of `s` in order, each a view of its bytes; a byte that starts no well-formed
// sequence comes as a character of its own, so the walk always ends and covers every byte.
class Characters {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        iterator() = default;
        iterator(std::string_view text, std::size_t at) : text_(text), at_(at) {}
        std::string_view operator*() const { return text_.substr(at_, length()); }
        iterator& operator++() {
            at_ += length();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }
        // Where the current character starts in the text.
        std::size_t offset() const { return at_; }
        // Whether the current character is a well-formed sequence (not a stray byte).
        bool isWellFormed() const { return sequenceLength(text_, at_) != 0; }

    private:
        std::size_t length() const {
            const std::size_t n = sequenceLength(text_, at_);
            return n == 0 ? 1 : n;
        }
        std::string_view text_;
        std::size_t at_ = 0;
    };

    explicit Characters(std::string_view text) : text_(text) {}
    iterator begin() const { return {text_, 0}; }
    iterator end() const { return {text_, text_.size()}; }

private:
    std::string_view text_;
};

inline Characters characters(std::string_view s) { return Characters(s); }

// --- lenient --------------------------------------------------------------------------------------

// Characters in `s`, counting every byte that is not a continuation byte.
inline std::size_t codePointCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

// Length in bytes of the character that starts at s[i] (the byte and the continuation bytes after it).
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
