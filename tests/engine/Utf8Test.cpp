/*
 * Checks how the UTF-8 helpers measure, validate, decode and walk byte strings, including broken
 * ones. The strict functions reject a malformed sequence, while the walking ones step over it so
 * that no byte is lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.h"

using namespace qe;

namespace {

struct SequenceCase {
    const char* what;
    std::string_view bytes;
    std::size_t length;  // of the sequence at the first byte; 0 = not well-formed
    char32_t codePoint;  // when well-formed
};

TEST(Utf8Test, SequenceLengthAcceptsOnlyWellFormedCharacters) {
    const SequenceCase cases[] = {
        {"ASCII", "a", 1, U'a'},
        {"two bytes", "\xC3\xAF", 2, U'\u00EF'},
        {"three bytes", "\xE1\xBB\x93", 3, U'\u1ED3'},
        {"four bytes", "\xF0\x9F\x90\xB7", 4, U'\U0001F437'},
        {"largest code point", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
        {"stray continuation byte", "\x80", 0, 0},
        {"overlong two-byte form", "\xC0\xAF", 0, 0},
        {"overlong three-byte form", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"cut short", "\xE1\xBB", 0, 0},
        {"broken by a plain byte",
         "\xE1"
         "a\x93",
         0, 0},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::sequenceLength(c.bytes, 0), c.length);
        // Each sample is meant as a single character, so it is valid exactly when that character
        // fills it; a length of 0 never matches.
        EXPECT_EQ(utf8::isValid(c.bytes), c.length == c.bytes.size());
        if (c.length > 0) {
            EXPECT_EQ(utf8::codePointAt(c.bytes, 0), c.codePoint);
        }
    }
}

// The result counts bytes, not characters: H, a three-byte character, n and g give 1 + 3 + 1 + 1 =
// 6.
TEST(Utf8Test, ValidPrefixStopsAtTheFirstBrokenCharacter) {
    EXPECT_EQ(utf8::validPrefixLength("H\xE1\xBB\x93ng"), 6u);
    EXPECT_EQ(utf8::validPrefixLength("ab\xE1\xBB"), 2u);
    EXPECT_EQ(utf8::validPrefixLength("\xFF"
                                      "abc"),
              0u);
    EXPECT_EQ(utf8::validPrefixLength(""), 0u);
}

TEST(Utf8Test, CharactersWalkEveryByteAndSetStrayBytesApart) {
    // The \x80 has no lead byte and the final \xE1 lacks its two followers, so each comes out
    // alone and marked as not well-formed.
    const std::string_view text = "H\xE1\xBB\x93\x80n\xF0\x9F\x90\xB7\xE1";
    std::vector<std::string> seen;
    std::vector<bool> wellFormed;
    for (auto it = utf8::characters(text).begin(); it != utf8::characters(text).end(); ++it) {
        seen.emplace_back(*it);
        wellFormed.push_back(it.isWellFormed());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"H", "\xE1\xBB\x93", "\x80", "n", "\xF0\x9F\x90\xB7", "\xE1"}));
    EXPECT_EQ(wellFormed, (std::vector<bool>{true, true, false, true, true, false}));
    EXPECT_EQ(utf8::characters("").begin(), utf8::characters("").end());
}

// The characters start at bytes 0, 1, 3 and 7. Two of them take 1 + 2 = 3 bytes, and asking for
// nine gives the whole text.
TEST(Utf8Test, LenientHelpersCountAndCutByCharacter) {
    const std::string_view text = "a\xC3\xAF\xF0\x9F\x90\xB7z";  // a, i with diaeresis, pig face, z
    EXPECT_EQ(utf8::codePointCount(text), 4u);
    EXPECT_EQ(utf8::prefixBytes(text, 2), 3u);
    EXPECT_EQ(utf8::prefixBytes(text, 9), text.size());
    EXPECT_EQ(utf8::charLength(text, 3), 4u);
    EXPECT_EQ(utf8::lastCharStart(text.substr(0, 7)), 3u);
}

}  // namespace
