#pragma once

// The two rules by which the name editors filter what the keyboard types, kept apart from the
// screens so that they can be checked case by case. Both work on the text field's whole text
// right after an insertion (the field appends the typed bytes, then reports the insertion) and
// say what the editor does next.
//
// The first-run entry (AddNameVC) takes only ASCII letters, digits and single spaces, one
// character at a time: anything that arrives as several bytes at once (a pasted word, an accented
// letter) is refused as a whole. The renaming dialog (EditName) takes any letter, also accented
// ones and pasted words, and refuses the punctuation of one table, four currency signs and double
// spaces.

#include <array>
#include <string>
#include <string_view>

namespace namefilter {

enum class OkButton {
    Unchanged,
    Enable,   // enabled, opacity 255
    Disable,  // disabled, opacity 100
};

struct Outcome {
    std::string text;  // what the field holds afterwards
    OkButton ok = OkButton::Unchanged;
    bool rewriteLabel = false;  // the blinking label shows the new text at once
    bool updateLength = false;  // the editor's previous length becomes text.size()
    bool invalidUtf8 = false;   // the insertion was not UTF-8 and was refused (worth a log line)
};

// Opacities of the OK button "btNameOk".
inline constexpr int kOkOpacityEnabled = 255;
inline constexpr int kOkOpacityDisabled = 100;

// The renaming dialog's refused characters, one-character strings in their fixed order. The first
// three are multi-byte and never equal one byte: those signs are caught before the table is used.
inline constexpr std::array<std::string_view, 35> kRefusedCharacters = {
    "\u20AC", "\u00A3", "\u00A5", "!", "~", "`", "@", "#", "$", "%", "^", "&", "*", "+",  "(",  ")", ";", ":",
    "=",      "_",      "{",      "}", "[", "]", ",", ".", "<", ">", "?", "/", "|", "\"", "\\", "'", "-"};

// A name can be confirmed unless it is empty or one space.
bool canConfirm(std::string_view text);

// The naming scene's rule for an insertion; `previousLength` is the byte length after the last
// accepted edit.
Outcome filterFirstRunInsertion(std::string text, std::size_t previousLength);

// The renaming dialog's rule for an insertion; `previousLength` as above (used only to refuse an
// insertion that is not UTF-8).
Outcome filterRenameInsertion(std::string text, std::size_t previousLength);

// Both editors after the delete key.
Outcome afterDeletion(std::string text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace namefilter
