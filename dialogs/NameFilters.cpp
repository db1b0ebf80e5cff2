#include "dialogs/NameFilters.h"

#include <algorithm>

#include "engine/core/Utf8.h"

namespace namefilter {
namespace {

bool isAsciiLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool endsWithTwoSpaces(std::string_view text) {
    return text.size() >= 2 && text[text.size() - 1] == ' ' && text[text.size() - 2] == ' ';
}

// Length of the longest well-formed prefix.
std::size_t validPrefixLength(std::string_view text) { return qe::utf8::validPrefixLength(text); }

// The signs that the renaming dialog refuses before it looks at its table: the yen and pound signs
// (two bytes) and the dong and euro signs (three bytes). They are matched as whole characters, so a
// letter whose last byte happens to be the same (e with diaeresis ends in 0xAB like the dong sign,
// a with tilde in 0xA3 like the pound sign) is not taken for a currency sign and never costs the
// letter before it.
constexpr std::array<std::string_view, 4> kRefusedSigns = {"\u00A5", "\u00A3", "\u20AB", "\u20AC"};

}  // namespace

bool isValidUtf8(std::string_view text) { return validPrefixLength(text) == text.size(); }

bool canConfirm(std::string_view text) { return !text.empty() && text != " "; }

Outcome filterFirstRunInsertion(std::string text, std::size_t previousLength) {
    Outcome out;
    out.invalidUtf8 = !isValidUtf8(text);
    const std::size_t n = text.size();
    const std::size_t p = std::min(previousLength, n);

    if (n >= p + 2) {
        // Several bytes at once (a paste, a multi-byte character): the whole insertion goes.
        text.resize(p);
    } else if (n > 0) {
        const auto last = static_cast<unsigned char>(text.back());
        if (last == ' ') {
            if (previousLength == 0) {
                // A name never starts with a space.
                text.pop_back();
                out.text = std::move(text);
                out.ok = OkButton::Disable;
                return out;
            }
            if (previousLength >= 2 && endsWithTwoSpaces(text)) {
                text.pop_back();
                out.text = std::move(text);
                return out;
            }
        } else if (!isAsciiLetterOrDigit(last)) {
            text.resize(p);
        }
    }
    // A previous length out of step with the field could leave a broken tail; never keep one.
    if (!isValidUtf8(text)) text.resize(validPrefixLength(text));

    out.updateLength = true;
    if (canConfirm(text)) out.ok = OkButton::Enable;
    out.rewriteLabel = true;
    out.text = std::move(text);
    return out;
}

Outcome filterRenameInsertion(std::string text, std::size_t previousLength) {
    Outcome out;
    out.updateLength = true;
    if (!isValidUtf8(text)) {
        // Bytes that are no character: back to the text before the insertion (or, if that is out
        // of step, to the part that is well-formed).
        std::size_t keep = std::min(previousLength, text.size());
        if (!isValidUtf8(std::string_view(text).substr(0, keep))) keep = validPrefixLength(text);
        text.resize(keep);
        out.invalidUtf8 = true;
        out.rewriteLabel = true;
        out.text = std::move(text);
        return out;
    }
    for (std::string_view sign : kRefusedSigns) {
        if (text.ends_with(sign)) {
            text.resize(text.size() - sign.size());
            out.text = std::move(text);
            return out;
        }
    }
    if (!text.empty()) {
        std::string_view lastByte(&text.back(), 1);
        if (std::find(kRefusedCharacters.begin(), kRefusedCharacters.end(), lastByte) != kRefusedCharacters.end())
            text.pop_back();
    }
    if (endsWithTwoSpaces(text)) text.pop_back();
    if (canConfirm(text)) out.ok = OkButton::Enable;
    out.rewriteLabel = true;
    out.text = std::move(text);
    return out;
}

Outcome afterDeletion(std::string text) {
    Outcome out;
    if (!canConfirm(text)) out.ok = OkButton::Disable;
    out.updateLength = true;
    out.rewriteLabel = true;
    out.text = std::move(text);
    return out;
}

}  // namespace namefilter
