#include "rooms/Room4.h"

#include "engine/core/Log.h"
#include "pet/PetAnimation.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

namespace {

bool asleep() { return DataManager::getInstance()->getBoolWithKey(keys::kPetIsSleep); }

}  // namespace

qe::ui::Widget::ClickCallback Room4::roomHandler(std::string_view name) {
    if (name == "goSleep") return [this](qe::Ref* sender) { goSleep(sender); };
    if (name == "unSleep") return [this](qe::Ref* sender) { unSleep(sender); };
    return {};
}

void Room4::goSleep(qe::Ref*) { qe::logInfo("room 4: goSleep: the lamp is not in this build yet; nothing happens"); }

void Room4::unSleep(qe::Ref*) {
    qe::logInfo("room 4: unSleep: the wake-up pill is not in this build yet; nothing happens");
}

void Room4::setSleepHintVisible(bool visible) {
    if (qe::Node* hint = toolkit::findDescendant(this, "gay2")) hint->setVisible(visible);
}

void Room4::showSleeping() {
    PetAnimation* pet = PetAnimation::createNgu("ngu_ngu", true);
    shownList().show(pet, *this, PetAnimationList::roomPosition(definition().petOffsetY), kZPet);
}

bool Room4::canListen() const { return !asleep(); }

bool Room4::isPetBusy() const {
    // The sleeping pet's own touch reaction comes with the lamp; until then it sleeps on untouched.
    // The rest value is the one the mood loop last read (on entering and every 120 s), as it decides
    // between sleeping and the awake moods; a touch does not read and store it again.
    return asleep() && PetPerCent::getInstance()->sleep < kAwakeFrom;
}

void Room4::beforeLeavingForRoom() { DataManager::getInstance()->setBoolWithKey(keys::kPetIsSleep, false); }
