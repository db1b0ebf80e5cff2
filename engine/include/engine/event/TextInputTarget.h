#pragma once

// Something that takes typed text: a text field while the on-screen keyboard is open for it.
// Attach it to the ImeDispatcher to receive what the keyboard sends.

#include <string_view>

namespace qe {

class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    // One typed character (UTF-8; a composed character may take several bytes).
    virtual void insertText(std::string_view utf8) = 0;
    // The keyboard's delete key: remove the character before the cursor.
    virtual void deleteBackward() = 0;
    // The keyboard went over to another target. (A target that detaches itself is not told.)
    virtual void didDetachWithIme() {}
    // A computer's keyboard typed while this target stood by (ImeDispatcher::standBy): attach as a
    // tap would, and answer whether it did. The default stands by for nothing.
    virtual bool attachByTyping() { return false; }
};

}  // namespace qe
