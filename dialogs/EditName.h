#pragma once

// The renaming dialog ("EditName.csb"), opened by the profile dialog above itself (z-order 1000)
// with the atlas "AddNameVC.plist" loaded; the atlas is removed again when it leaves. The name is
// typed into an invisible text field and shown, with a blinking cursor, by "nameLabel"; the
// renaming rule of NameFilters decides what stays. "onOk" stores the name and tells the profile
// and the room below it (its name plate); "onClose" leaves the stored name as it is.

#include <string_view>

#include "dialogs/DialogVC.h"
#include "dialogs/NameEntry.h"
#include "engine/ui/TextField.h"

class EditName : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "EditName.csb";
    static constexpr float kBlinkInterval = 0.5f;  // seconds

    static EditName* create();
    const char* className() const override { return "EditName"; }

    // "nameLabel" = the field's text and the cursor ("_") or two spaces, by the blink state.
    void setNameLabel();
    // The blink timer: rewrites the label, then flips the blink state.
    void updateTextField(float dt);
    void textFieldEvent(qe::Ref* sender, qe::ui::TextField::EventType type);

    void onOk(qe::Ref* sender);
    void onClose(qe::Ref* sender);

    EditName();

protected:
    void lookUpNodes() override;
    void onDialogEnter() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    // Slides the panel away, plays "hide" and leaves at its end.
    void leave();

    qe::Node* nameBG_ = nullptr;
    // The field, the label and the OK button.
    NameEntry nameEntry_;
};
