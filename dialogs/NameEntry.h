#pragma once

// What the two name editors, the naming scene (AddNameVC) and the renaming dialog (EditName), share:
// an invisible text field, the label "nameLabel" that shows the field's text with a blinking
// cursor, and the OK button "btNameOk" that the field's text enables or disables. Every insertion
// goes through the editor's rule of NameFilters, every deletion through the common one. Any of the
// three nodes may be missing from a layout; what would use it then does nothing.

#include <cstddef>
#include <string>

#include "dialogs/NameFilters.h"
#include "engine/ui/TextField.h"

namespace qe::ui {
class Button;
class Text;
}  // namespace qe::ui

class NameEntry {
public:
    using InsertionRule = namefilter::Outcome (*)(std::string text, std::size_t previousLength);

    // `editor` names the editor in log lines ("name", "rename").
    NameEntry(InsertionRule insertionRule, const char* editor) : insertionRule_(insertionRule), editor_(editor) {}

    void attach(qe::ui::TextField* field, qe::ui::Text* label, qe::ui::Button* ok);
    qe::ui::TextField* field() const { return field_; }

    // An empty field with the cursor showing, and no length remembered.
    void clear();
    // Forgets the length of the last handled edit.
    void forgetLength() { previousLength_ = 0; }

    // Shows the label and the field, centres the field's text, hands the field's events to
    // `onEvent` and writes the label.
    void showField(qe::ui::TextField::EventCallback onEvent);
    // Enabled at full opacity, or disabled and faded.
    void setOkEnabled(bool enabled);
    // The label = the field's text and the cursor ("_") or two spaces, by the blink state.
    void setNameLabel();
    // The blink timer's tick: rewrites the label, then flips the blink state.
    void blink();
    // An insertion or a deletion in the field, filtered; the field's other events change nothing.
    void onFieldEvent(qe::ui::TextField::EventType type);

private:
    InsertionRule insertionRule_;
    const char* editor_;
    qe::ui::TextField* field_ = nullptr;
    qe::ui::Text* label_ = nullptr;
    qe::ui::Button* ok_ = nullptr;
    bool blink_ = false;  // false: the cursor shows
    // The text's byte length after the last handled edit, as the insertion rules use it.
    std::size_t previousLength_ = 0;
};
