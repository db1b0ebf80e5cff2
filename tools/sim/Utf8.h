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

}  // namespace quillo::sim
