#pragma once

// Where a byte of a text file is, as a person looks for it in an editor.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace qe {

// "line L, column C" of the byte at `index` (both counted from 1; the column counts bytes). An
// index past the end names the place just after the last byte.
inline std::string lineAndColumn(std::string_view text, std::size_t index) {
    const std::string_view before = text.substr(0, std::min(index, text.size()));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? before.size() + 1 : before.size() - lastBreak;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace qe
