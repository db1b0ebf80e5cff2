#pragma once

// Routes the keyboard's text to the one text input target attached to it. Backends call
// insertText / deleteBackward when the keyboard sends something; a text field attaches when it
// opens the keyboard and detaches when it closes it (and at the latest in its destructor).
//
// A phone opens its keyboard only when the player taps a field. A computer's keyboard is always
// there: a target may stand by for it (the field of an open name dialog), and what is typed on it
// (typeText, typeDelete: backends with a real keyboard only) attaches that target first when
// nothing else has the keyboard.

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

    // The target typing on a computer's keyboard goes to when nothing is attached (the last one
    // to stand by); withdraw takes it back if it is still the one.
    void standBy(TextInputTarget* target);
    void withdraw(TextInputTarget* target);
    TextInputTarget* standingBy() const { return standby_; }
    // Typed on a real keyboard: as insertText and deleteBackward, after attaching the target that
    // stands by when nothing is attached. With neither, nothing happens and nothing is logged.
    bool typeText(std::string_view utf8);
    bool typeDelete();

private:
    bool attachStandby();

    TextInputTarget* target_ = nullptr;
    TextInputTarget* standby_ = nullptr;
};

}  // namespace qe
