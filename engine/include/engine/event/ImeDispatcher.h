#pragma once

// Routes the keyboard's text to the one text input target attached to it. Backends call
// insertText / deleteBackward when the keyboard sends something; a text field attaches when it
// opens the keyboard and detaches when it closes it (and at the latest in its destructor).

#include <string_view>

#include "engine/event/TextInputTarget.h"

namespace qe {

class ImeDispatcher {
public:
    static ImeDispatcher& shared();

    // Makes `target` the receiver of typed text; the one attached before is told it lost it.
    void attach(TextInputTarget* target);
    // Detaches `target` if it is the one attached; otherwise nothing happens.
    void detach(TextInputTarget* target);
    TextInputTarget* attached() const { return target_; }

    // Entry points for backends. They return false, and log one line, when nothing is attached.
    bool insertText(std::string_view utf8);
    bool deleteBackward();

private:
    TextInputTarget* target_ = nullptr;
};

}  // namespace qe
