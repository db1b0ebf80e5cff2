#pragma once

// UTF-8 checks for typed text: the simulator types one character (one code point) at a time.
// The rules are the engine's (overlong forms, surrogates and code points above U+10FFFF are
// refused).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.h"

namespace quillo::sim {

inline bool isValidUtf8(std::string_view s) { return qe::utf8::isValid(s); }

// The characters of valid UTF-8 text, one string each; empty for invalid text.
inline std::vector<std::string> splitUtf8(std::string_view s) {
    if (!qe::utf8::isValid(s)) return {};
    std::vector<std::string> out;
    for (std::string_view character : qe::utf8::characters(s)) out.emplace_back(character);
    return out;
}

// Input as an error message shows it: at most the first `limit` characters, then "…" when there
// was more (a 50 MB line is not echoed back whole). A byte that is not valid UTF-8 counts as one
// character and is kept, so the excerpt is exactly the start of the input.
inline constexpr std::size_t kExcerptCharacters = 80;

inline std::string excerpt(std::string_view s, std::size_t limit = kExcerptCharacters) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < s.size() && count < limit; ++count) {
        const std::size_t len = qe::utf8::sequenceLength(s, i);
        i += len == 0 ? 1 : len;
    }
    if (i >= s.size()) return std::string(s);
    return std::string(s.substr(0, i)) + "\u2026";
}

// The same between double quotes.
inline std::string quoteInput(std::string_view s) { return "\"" + excerpt(s) + "\""; }

}  // namespace quillo::sim
