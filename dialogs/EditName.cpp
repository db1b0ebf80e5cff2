#include "dialogs/EditName.h"

#include <array>

#include "app/SceneCatalogue.h"
#include "dialogs/InforVC.h"
#include "dialogs/LayoutLookup.h"
#include "dialogs/NameFilters.h"
#include "engine/action/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = EditName::kLayoutFile,
    .screenName = "EditName VC",
    .atlas = "AddNameVC.plist",
};

constexpr char kBlinkTimer[] = "updateTextField";
constexpr float kSlideInSeconds = 0.2f;
constexpr float kSlideOutSeconds = 0.25f;

}  // namespace

EditName::EditName() : DialogVC(kDefinition) {}

EditName* EditName::create() { return catalogue::create<EditName>(); }

void EditName::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    nameBG_ = dialogs::lookUp<qe::Node>(this, "nameBG", file, dialogs::Search::Direct);
    nameLabel_ = dialogs::lookUp<qe::ui::Text>(nameBG_, "nameLabel", file);
    nameTextField_ = dialogs::lookUp<qe::ui::TextField>(nameBG_, "nameTextField", file);
    btNameOk_ = dialogs::lookUp<qe::ui::Button>(nameBG_, "btNameOk", file);
}

qe::ui::Widget::ClickCallback EditName::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<EditName>, 2> kHandlers{{
        {"onOk", &EditName::onOk},
        {"onClose", &EditName::onClose},
    }};
    return bind(this, kHandlers, name);
}

void EditName::onDialogEnter() {
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    if (nameBG_) {
        // The panel drops in from above the screen.
        nameBG_->setPosition({visible.width * 0.5f, visible.height * 1.3f});
        nameBG_->runAction(qe::MoveTo::create(kSlideInSeconds, {visible.width * 0.5f, visible.height * 0.55f}));
    }
    setOkEnabled(false);
    blink_ = false;
    previousLength_ = 0;
    if (nameLabel_) nameLabel_->setVisible(true);
    if (nameTextField_) {
        nameTextField_->setVisible(true);
        nameTextField_->setString("");
        nameTextField_->setTextHorizontalAlignment(qe::TextHAlignment::Center);
        nameTextField_->setTextVerticalAlignment(qe::TextVAlignment::Center);
        nameTextField_->addEventListener(
            [this](qe::Ref* sender, qe::ui::TextField::EventType type) { textFieldEvent(sender, type); });
    }
    setNameLabel();
    schedule([this](float dt) { updateTextField(dt); }, kBlinkInterval, kBlinkTimer);
}

void EditName::setOkEnabled(bool enabled) {
    if (!btNameOk_) return;
    btNameOk_->setEnabled(enabled);
    btNameOk_->setOpacity(enabled ? namefilter::kOkOpacityEnabled : namefilter::kOkOpacityDisabled);
}

void EditName::setNameLabel() {
    if (!nameLabel_) return;
    std::string text = nameTextField_ ? nameTextField_->getString() : std::string();
    nameLabel_->setString(text + (blink_ ? "  " : "_"));
}

void EditName::updateTextField(float) {
    setNameLabel();
    blink_ = !blink_;
}

void EditName::textFieldEvent(qe::Ref*, qe::ui::TextField::EventType type) {
    using Type = qe::ui::TextField::EventType;
    if (!nameTextField_ || (type != Type::InsertText && type != Type::DeleteBackward)) return;
    namefilter::Outcome outcome = type == Type::InsertText
                                      ? namefilter::filterRenameInsertion(nameTextField_->getString(), previousLength_)
                                      : namefilter::afterDeletion(nameTextField_->getString());
    if (outcome.invalidUtf8) qe::logWarning("rename: typed bytes that are not UTF-8; the insertion is refused");
    if (outcome.text != nameTextField_->getString()) nameTextField_->setString(outcome.text);
    if (outcome.updateLength) previousLength_ = outcome.text.size();
    if (outcome.ok == namefilter::OkButton::Enable) setOkEnabled(true);
    if (outcome.ok == namefilter::OkButton::Disable) setOkEnabled(false);
    if (outcome.rewriteLabel) setNameLabel();
}

void EditName::onOk(qe::Ref*) {
    if (!nameTextField_ || !namefilter::canConfirm(nameTextField_->getString())) return;
    if (!takeBusy()) return;
    playButtonSound();
    DataManager::getInstance()->setStringWithKey(keys::kNamePet, nameTextField_->getString());
    if (auto* profile = dynamic_cast<InforVC*>(getParent())) profile->setNameString();
    leave();
}

void EditName::onClose(qe::Ref*) {
    if (!takeBusy()) return;
    if (auto* profile = dynamic_cast<InforVC*>(getParent())) profile->setNameString();
    playButtonSound();
    leave();
}

void EditName::leave() {
    if (nameTextField_) nameTextField_->detachWithIME();
    playSequence(definition().hideSequence, [this] {
        qe::RefPtr<EditName> keep(this);
        removeFromParent();
    });
    if (nameBG_) {
        const qe::Size visible = qe::Director::getInstance().getVisibleSize();
        nameBG_->stopAllActions();  // a slide-in still under way
        nameBG_->runAction(qe::MoveTo::create(kSlideOutSeconds, {visible.width * 0.5f, visible.height * -0.3f}));
    }
}
