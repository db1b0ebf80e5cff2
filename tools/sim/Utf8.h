#pragma once

// UTF-8 checks for typed text: the simulator types one character (one code point) at a time.

#include <string>
#include <string_view>
#include <vector>

namespace quillo::sim {

// The byte length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one
// (overlong forms, surrogates and code points above U+10FFFF are refused).
inline std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t len = b0 >= 0xf0 ? 4 : b0 >= 0xe0 ? 3 : b0 >= 0xc0 ? 2 : 0;
    if (len == 0 || b0 > 0xf4 || i + len > s.size()) return 0;
    unsigned cp = b0 & (0x7f >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return len;
}

inline bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = utf8SequenceLength(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// The characters of valid UTF-8 text, one string each; empty for invalid text.
inline std::vector<std::string> splitUtf8(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = utf8SequenceLength(s, i);
        if (len == 0) return {};
        out.emplace_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// Input as an error message shows it: at most the first `limit` characters, then "…" when there
// was more (a 50 MB line is not echoed back whole). A byte that is not valid UTF-8 counts as one
// character and is kept, so the excerpt is exactly the start of the input.
inline constexpr std::size_t kExcerptCharacters = 80;

inline std::string excerpt(std::string_view s, std::size_t limit = kExcerptCharacters) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < s.size() && count < limit; ++count) {
        const std::size_t len = utf8SequenceLength(s, i);
        i += len == 0 ? 1 : len;
    }
    if (i >= s.size()) return std::string(s);
    return std::string(s.substr(0, i)) + "\u2026";
}

// The same between double quotes.
inline std::string quoteInput(std::string_view s) { return "\"" + excerpt(s) + "\""; }

}  // namespace quillo::sim
