/*
 * Converts between UTF-8 and UTF-16 one code point at a time, putting U+FFFD where the input is
 * ill-formed. decodeOne reads UTF-8 for both fromUtf8 and sanitizeUtf8, which differ only in how
 * they write the result; toUtf8 pairs surrogates itself.
 */
#include "host/Utf16.h"

#include "engine/core/Utf8.h"

namespace utf16 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Splits the remaining 20 bits into two halves of ten. U+1F600 leaves 0xF600, giving
        // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits; U+FFFD becomes EF BF BD.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one character at `i` and moves past it; an ill-formed sequence gives U+FFFD and moves one
// byte only, so that what follows is read afresh.
char32_t decodeOne(std::string_view s, std::size_t& i, bool& bad) {
    const std::size_t length = qe::utf8::sequenceLength(s, i);
    if (length == 0) {
        bad = true;
        ++i;
        return kReplacement;
    }
    const char32_t cp = qe::utf8::codePointAt(s, i);
    i += length;
    return cp;
}

}  // namespace

std::u16string fromUtf8(std::string_view text, bool* replaced) {
    std::u16string out;
    // Enough for any input: a byte yields at most one unit, and a four-byte sequence yields two.
    out.reserve(text.size());
    bool bad = false;
    for (std::size_t i = 0; i < text.size();) appendUtf16(out, decodeOne(text, i, bad));
    if (replaced != nullptr) *replaced = bad;
    return out;
}

std::string toUtf8(std::u16string_view text, bool* replaced) {
    std::string out;
    // A single unit needs at most three bytes, and a surrogate pair needs four for its two units.
    out.reserve(text.size() * 3);
    bool bad = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // The bound is checked before the next unit is read, so a high half at the end of the text
        // counts as unpaired.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step then skips the low half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            bad = true;
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    if (replaced != nullptr) *replaced = bad;
    return out;
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    // Only a starting size, as each replaced byte grows to three.
    out.reserve(text.size());
    bool bad = false;
    for (std::size_t i = 0; i < text.size();) appendUtf8(out, decodeOne(text, i, bad));
    return out;
}

}  // namespace utf16
