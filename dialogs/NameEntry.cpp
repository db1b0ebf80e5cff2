/*
 * Keeps a text field, its visible label and the OK button in step while a name is typed. Field
 * events pass through a filter whose outcome says what to write back, and the blink tick redraws
 * the label between edits. The nodes are borrowed through attach(), which has to come before the
 * other calls for them to have an effect.
 */
#include "dialogs/NameEntry.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void NameEntry::attach(qe::ui::TextField* field, qe::ui::Text* label, qe::ui::Button* ok) {
    field_ = field;
    label_ = label;
    ok_ = ok;
}

void NameEntry::clear() {
    // The label keeps its old text until setNameLabel() or the next blink() runs.
    blink_ = false;
    previousLength_ = 0;
    if (field_) field_->setString("");
}

void NameEntry::showField(qe::ui::TextField::EventCallback onEvent) {
    if (label_) label_->setVisible(true);
    if (field_) {
        field_->setVisible(true);
        field_->setTextHorizontalAlignment(qe::TextHAlignment::Center);
        field_->setTextVerticalAlignment(qe::TextVAlignment::Center);
        field_->addEventListener(std::move(onEvent));
        // A computer's keyboard types into the open name box without a click first.
        field_->setTypingWithoutTap(true);
    }
    setNameLabel();
}

void NameEntry::setOkEnabled(bool enabled) {
    if (!ok_) return;
    ok_->setEnabled(enabled);
    ok_->setOpacity(enabled ? namefilter::kOkOpacityEnabled : namefilter::kOkOpacityDisabled);
}

void NameEntry::setNameLabel() {
    if (!label_) return;
    std::string text = field_ ? field_->getString() : std::string();
    label_->setString(text + (blink_ ? "  " : "_"));
}

void NameEntry::blink() {
    setNameLabel();
    blink_ = !blink_;
}

void NameEntry::onFieldEvent(qe::ui::TextField::EventType type) {
    using Type = qe::ui::TextField::EventType;
    if (!field_ || (type != Type::InsertText && type != Type::DeleteBackward)) return;
    // The rule needs the length from before this edit, so previousLength_ is updated only
    // afterwards. With "ab" remembered as 2, pasting "xyz" makes 5 bytes and the first-run rule
    // cuts back to 2.
    namefilter::Outcome outcome = type == Type::InsertText ? insertionRule_(field_->getString(), previousLength_)
                                                           : namefilter::afterDeletion(field_->getString());
    if (outcome.invalidUtf8) qe::logWarning("%s: typed bytes that are not UTF-8; the insertion is refused", editor_);
    if (outcome.text != field_->getString()) field_->setString(outcome.text);
    if (outcome.updateLength) previousLength_ = outcome.text.size();
    if (outcome.ok == namefilter::OkButton::Enable) setOkEnabled(true);
    if (outcome.ok == namefilter::OkButton::Disable) setOkEnabled(false);
    if (outcome.rewriteLabel) setNameLabel();
}
