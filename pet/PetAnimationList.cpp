/*
 * Swaps pet animations by adding the new one over the old and trimming the list shortly
 * afterwards. Showing an animation puts it in both the scene and the list, and the list's
 * reference keeps it alive until the delayed pass drops it. The timer runs on the owner node but
 * calls into this list, so the destructor cancels it.
 */
#include "pet/PetAnimationList.h"

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "state/KyLib.h"

PetAnimationList::PetAnimationList(qe::Node& owner, Removal removal) : owner_(owner), removal_(removal) {}

PetAnimationList::~PetAnimationList() {
    // The pass calls back into this list.
    if (qe::Director* director = qe::Director::instanceIfAlive())
        director->getScheduler().unschedule(kRemoveKey, &owner_);
}

qe::Vec2 PetAnimationList::roomPosition(float offsetFraction) {
    return {0.0f, offsetFraction * KyLib::getSizeScreen().height};
}

void PetAnimationList::show(PetAnimation* animation, qe::Node& parent, qe::Vec2 position, int z) {
    if (!animation) {
        qe::logWarning("pet animation: nothing to show (it could not be built); the pet keeps its animation");
        return;
    }
    animation->setPosition(position);
    parent.addChild(animation, z);
    shown_.emplace_back(animation);
    owner_.scheduleOnce([this](float dt) { removeAniPet(dt); }, kRemoveDelay, kRemoveKey);
}

void PetAnimationList::removeAniPet(float) {
    const std::size_t n = shown_.size();
    // With three shown, the limit is two and one remains; with five, the limit is three and two
    // remain until a later pass.
    const std::size_t most = n / 2 + 1;
    for (std::size_t removed = 0; removed < most && shown_.size() >= 2; ++removed) {
        // This reference keeps the animation alive between leaving the list and leaving its
        // parent.
        qe::RefPtr<PetAnimation> front = shown_.front();
        shown_.erase(shown_.begin());
        front->removeFromParentAndCleanup(removal_ == Removal::Cleanup);
    }
}

void PetAnimationList::unscheduleRemoval() { owner_.unschedule(kRemoveKey); }
