#include "rooms/Room4.h"

#include "engine/core/Log.h"
#include "pet/PetAnimation.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "toolkit/NodeLookup.h"

namespace {

bool asleep() { return DataManager::getInstance()->getBoolWithKey(keys::kPetIsSleep); }

}  // namespace

qe::ui::Widget::ClickCallback BedroomActivity::handlerFor(std::string_view name) {
    if (name == "goSleep") return [this](qe::Ref* sender) { goSleep(sender); };
    if (name == "unSleep") return [this](qe::Ref* sender) { unSleep(sender); };
    return {};
}

void BedroomActivity::goSleep(qe::Ref*) {
    qe::logInfo("room 4: goSleep: the lamp is not in this build yet; nothing happens");
}

void BedroomActivity::unSleep(qe::Ref*) {
    qe::logInfo("room 4: unSleep: the wake-up pill is not in this build yet; nothing happens");
}

void BedroomActivity::onEnter() { KyLib::isCancelPush = false; }

bool BedroomActivity::canListen() const { return !asleep(); }

bool BedroomActivity::isPetBusy() const {
    // The sleeping pet's own touch reaction comes with the lamp; until then it sleeps on untouched.
    // The rest value is the one the mood loop last read (on entering and every 120 s), as it decides
    // between sleeping and the awake moods; a touch does not read and store it again.
    return asleep() && PetPerCent::getInstance()->sleep < kAwakeFrom;
}

void BedroomActivity::beforeLeavingForRoom() { DataManager::getInstance()->setBoolWithKey(keys::kPetIsSleep, false); }

void Room4::setSleepHintVisible(bool visible) {
    if (qe::Node* hint = toolkit::findDescendant(this, "gay2")) hint->setVisible(visible);
}

void Room4::showSleeping() {
    PetAnimation* pet = PetAnimation::createNgu("ngu_ngu", true);
    shownList().show(pet, *this, PetAnimationList::roomPosition(definition().petOffsetY), kZPet);
}
