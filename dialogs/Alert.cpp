/*
 * Shows a message with one or two buttons and passes the answer to a delegate. Both button
 * handlers end in dismiss(), which lets only the first press through, plays the hide sequence and
 * leaves the rest to its end callback: tell the delegate, leave the scene, drop the references.
 */
#include "dialogs/Alert.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = Alert::kLayoutFile,
    .screenName = "",
    .atlas = "",
    .showSequence = "anim_appear",
    .hideSequence = "anim_dismiss",
};

}  // namespace

Alert::Alert() : DialogVC(kDefinition) {}

Alert* Alert::create() { return catalogue::create<Alert>(); }

void Alert::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    labelMessage_ = toolkit::lookUp<qe::ui::Text>(this, "label_message", file);
    labelYes_ = toolkit::lookUp<qe::ui::Text>(this, "label_yes", file);
    labelNo_ = toolkit::lookUp<qe::ui::Text>(this, "label_no", file);
    buttonYes_ = toolkit::lookUp<qe::ui::Button>(this, "Button_1", file);
    buttonNo_ = toolkit::lookUp<qe::ui::Button>(this, "Button_1_0", file);
    panel_ = toolkit::lookUp<qe::Node>(this, "Image_1", file);
}

qe::ui::Widget::ClickCallback Alert::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<Alert>, 3> kHandlers{{
        {"onOK", &Alert::onOK},
        {"onCancel", &Alert::onCancel},
        {"onTapOutside", &Alert::onTapOutside},
    }};
    return bind(this, kHandlers, name);
}

void Alert::setContent(std::string message, std::string yes, std::string no) {
    if (labelMessage_) labelMessage_->setString(std::move(message));
    if (labelYes_) labelYes_->setString(std::move(yes));
    if (labelNo_) labelNo_->setString(std::move(no));
}

void Alert::setAlertOneButton() {
    if (buttonYes_) buttonYes_->setVisible(false);
    if (!buttonNo_) return;
    // With the anchor at the bottom centre, x places the middle of the button: a panel 400 wide
    // puts it at 200.
    buttonNo_->setAnchorPoint({0.5f, 0.0f});
    if (panel_) buttonNo_->setPositionX(panel_->getContentSize().width * 0.5f);
}

void Alert::setDelegate(AlertDelegate* delegate) {
    delegate_ = delegate;
    // A cross-cast, null when the delegate is not a qe::Ref. Such a delegate must stay alive until
    // the answer has been given, or be cleared first with setDelegate(nullptr).
    delegateKeeper_ = dynamic_cast<qe::Ref*>(delegate);
}

void Alert::show() {
    if (getParent()) return;  // already showing
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) {
        qe::logWarning("alert: no running scene to show it in");
        return;
    }
    scene->addChild(this, kZOrder);
}

void Alert::onOK(qe::Ref*) { dismiss(Answer::OK); }

void Alert::onCancel(qe::Ref*) { dismiss(Answer::Cancel); }

void Alert::onTapOutside(qe::Ref*) {}

void Alert::dismiss(Answer answer) {
    if (dismissing_) return;
    // Never set back to false, so one instance gives one answer.
    dismissing_ = true;
    playButtonSound();
    playSequence(definition().hideSequence, [this, answer] {
        // removeFromParent() may release the last other reference to the alert, and the lines
        // after it still write its members.
        qe::RefPtr<Alert> keep(this);
        // Taken before the call: the delegate may set another one or show a new alert.
        AlertDelegate* delegate = delegate_;
        // A second reference for the length of the call: a setDelegate() made inside it replaces
        // delegateKeeper_, which could otherwise free the object whose method is running.
        qe::RefPtr<qe::Ref> keepDelegate = delegateKeeper_;
        if (delegate) {
            if (answer == Answer::OK)
                delegate->onAlertOK(this);
            else
                delegate->onAlertCancel(this);
        }
        removeFromParent();
        delegate_ = nullptr;
        delegateKeeper_.reset();
    });
}
