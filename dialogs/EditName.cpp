/*
 * Runs the renaming dialog: the panel slides in, a NameEntry takes the typing, and either button
 * ends in leave, which slides the panel out and removes the dialog. Field events and the blink
 * timer are passed straight to the NameEntry, which works on the field, label and OK button
 * attached in lookUpNodes. onOk and onClose share the frame's one-shot flag, so only the first
 * accepted press counts.
 */
#include "dialogs/EditName.h"

#include <array>

#include "dialogs/InforVC.h"
#include "dialogs/NameFilters.h"
#include "engine/action/TransformActions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/RoomInterface.h"
#include "toolkit/Screens.h"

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

EditName::EditName() : DialogVC(kDefinition), nameEntry_(namefilter::filterRenameInsertion, "rename") {}

EditName* EditName::create() { return catalogue::create<EditName>(); }

void EditName::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    nameBG_ = toolkit::lookUp<qe::Node>(this, "nameBG", file, toolkit::Search::Direct);
    auto* label = toolkit::lookUp<qe::ui::Text>(nameBG_, "nameLabel", file);
    auto* field = toolkit::lookUp<qe::ui::TextField>(nameBG_, "nameTextField", file);
    auto* ok = toolkit::lookUp<qe::ui::Button>(nameBG_, "btNameOk", file);
    nameEntry_.attach(field, label, ok);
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
        // On a screen 1000 high the panel starts at 1300 and lands at 550.
        nameBG_->runAction(qe::MoveTo::create(kSlideInSeconds, {visible.width * 0.5f, visible.height * 0.55f}));
    }
    nameEntry_.setOkEnabled(false);
    nameEntry_.clear();
    nameEntry_.showField([this](qe::Ref* sender, qe::ui::TextField::EventType type) { textFieldEvent(sender, type); });
    schedule([this](float dt) { updateTextField(dt); }, kBlinkInterval, kBlinkTimer);
}

void EditName::setNameLabel() { nameEntry_.setNameLabel(); }

void EditName::updateTextField(float) { nameEntry_.blink(); }

void EditName::textFieldEvent(qe::Ref*, qe::ui::TextField::EventType type) { nameEntry_.onFieldEvent(type); }

void EditName::onOk(qe::Ref*) {
    qe::ui::TextField* field = nameEntry_.field();
    // A name that cannot be confirmed is turned away before the one-shot flag is taken; the other
    // way round, one early press would leave both buttons dead.
    if (!field || !namefilter::canConfirm(field->getString())) return;
    if (!takeBusy()) return;
    playButtonSound();
    // Stored before the profile and the room are told, so that anything they read from the store
    // is the new name.
    DataManager::getInstance()->setStringWithKey(keys::kNamePet, field->getString());
    if (auto* profile = dynamic_cast<InforVC*>(getParent())) profile->setNameString();
    // The room below shows the new name on its name plate at once; it is not reloaded, which would
    // release the profile still open on it.
    if (toolkit::RoomInterface* room = toolkit::roomBelow(this)) room->refreshPetName();
    leave();
}

void EditName::onClose(qe::Ref*) {
    if (!takeBusy()) return;
    if (auto* profile = dynamic_cast<InforVC*>(getParent())) profile->setNameString();
    playButtonSound();
    leave();
}

// Does not go through close: the callers have already set the one-shot flag, so close would return
// false and the dialog would stay.
void EditName::leave() {
    if (qe::ui::TextField* field = nameEntry_.field()) {
        field->setTypingWithoutTap(false);
        field->detachWithIME();
    }
    playSequence(definition().hideSequence, [this] {
        // Holds the dialog until the callback returns, as leaving the parent may drop the last
        // reference to it.
        qe::RefPtr<EditName> keep(this);
        removeFromParent();
    });
    if (nameBG_) {
        const qe::Size visible = qe::Director::getInstance().getVisibleSize();
        // Two moves at once would both drive the position. The hide timeline runs on the dialog
        // itself, so stopping the panel's actions does not touch it.
        nameBG_->stopAllActions();  // a slide-in still under way
        // Removal waits for the end of the hide sequence, not for this slide.
        nameBG_->runAction(qe::MoveTo::create(kSlideOutSeconds, {visible.width * 0.5f, visible.height * -0.3f}));
    }
}
