/*
 * Sends typed text and deletes to at most one attached target and remembers a standby target that
 * typing may open. insertText and deleteBackward need a target already attached, while typeText
 * and typeDelete first go through attachStandby. Both pointers are raw, so a target has to detach
 * and withdraw before it is destroyed.
 */
#include "engine/event/ImeDispatcher.h"

#include "engine/core/Log.h"

namespace qe {

ImeDispatcher& ImeDispatcher::shared() {
    static ImeDispatcher dispatcher;
    return dispatcher;
}

void ImeDispatcher::attach(TextInputTarget* target) {
    if (target == target_) return;
    TextInputTarget* previous = target_;
    // Switched before the old target is told, so a didDetachWithIme that calls back here already
    // finds the new one.
    target_ = target;
    if (previous) previous->didDetachWithIme();
}

void ImeDispatcher::detach(TextInputTarget* target) {
    // No notice: the target asked for it, possibly from its destructor.
    if (target && target == target_) target_ = nullptr;
}

bool ImeDispatcher::insertText(std::string_view utf8) {
    if (!target_) {
        logWarning("keyboard: text typed with no text field attached; dropped");
        return false;
    }
    target_->insertText(utf8);
    return true;
}

bool ImeDispatcher::deleteBackward() {
    if (!target_) {
        logWarning("keyboard: delete pressed with no text field attached; dropped");
        return false;
    }
    target_->deleteBackward();
    return true;
}

void ImeDispatcher::standBy(TextInputTarget* target) { standby_ = target; }

void ImeDispatcher::withdraw(TextInputTarget* target) {
    if (target && target == standby_) standby_ = nullptr;
}

bool ImeDispatcher::attachStandby() {
    if (target_) return true;
    // target_ is tested again because success counts only once a target is really attached.
    return standby_ && standby_->attachByTyping() && target_;
}

bool ImeDispatcher::typeText(std::string_view utf8) {
    // Return with nothing attached finishes nothing: it opens no field.
    if (!target_ && utf8 == "\n") return false;
    return attachStandby() && insertText(utf8);
}

bool ImeDispatcher::typeDelete() { return attachStandby() && deleteBackward(); }

}  // namespace qe
