#pragma once

// The alert ("Alert.csb"): a message with two buttons, or one. Every screen that needs a message or
// a confirmation uses it the same way:
//
//     auto* alert = dynamic_cast<Alert*>(toolkit::createNode("Alert.csb"));
//     alert->setContent("Do you want to purchase\nthis item?", "Yes", "No");
//     alert->setDelegate(this);          // optional
//     alert->setAlertOneButton();        // optional; then the third text is the one caption
//     alert->show();
//
// It appears with "anim_appear" above everything (z-order 1000000 in the running scene). The first
// press of either button plays "anim_dismiss"; at its end the delegate hears which one it was and
// the alert removes itself. Presses during the dismissal and taps beside the panel do nothing.

#include <string>

#include "dialogs/AlertDelegate.h"
#include "dialogs/DialogVC.h"
#include "engine/core/Ref.h"

namespace qe::ui {
class Button;
class Text;
}  // namespace qe::ui

class Alert : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "Alert.csb";
    static constexpr int kZOrder = 1000000;

    static Alert* create();
    const char* className() const override { return "Alert"; }

    void setContent(std::string message, std::string yes, std::string no);
    // Hides "Button_1" and centres "Button_1_0" on the panel "Image_1".
    void setAlertOneButton();
    // Not owned. A delegate that is also an engine object is kept alive until the alert has called
    // it, so a screen that went away in the meantime is never called through a stale pointer.
    void setDelegate(AlertDelegate* delegate);
    AlertDelegate* getDelegate() const { return delegate_; }
    // Adds the alert to the running scene, above everything. Without a running scene nothing
    // happens (one log line).
    void show();

    bool isDismissing() const { return dismissing_; }

    void onOK(qe::Ref* sender);
    void onCancel(qe::Ref* sender);
    void onTapOutside(qe::Ref* sender);

    Alert();

protected:
    void lookUpNodes() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    enum class Answer { OK, Cancel };
    void dismiss(Answer answer);

    qe::ui::Text* labelMessage_ = nullptr;
    qe::ui::Text* labelYes_ = nullptr;
    qe::ui::Text* labelNo_ = nullptr;
    qe::ui::Button* buttonYes_ = nullptr;
    qe::ui::Button* buttonNo_ = nullptr;
    qe::Node* panel_ = nullptr;  // "Image_1"
    AlertDelegate* delegate_ = nullptr;
    qe::RefPtr<qe::Ref> delegateKeeper_;
    bool dismissing_ = false;
};
