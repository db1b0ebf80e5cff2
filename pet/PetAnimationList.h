#pragma once

// A room's list of shown pet animations, and the way a room shows one: the new animation is placed,
// added to the room and appended to the list, and 0.035 s later a clean-up pass removes the older
// ones from the front, so the newest ends up alone on screen. Building the new animation before
// taking the old one away means the pet never blinks out between two animations.
//
//     PetAnimationList shown_(*this);                           // a member of the room
//     PetAnimation* pet = PetAnimation::create("Normal", true);
//     shown_.show(pet, *this, PetAnimationList::roomPosition(PetAnimation::kRoomOffsetY),
//                 PetAnimationList::kRoomZ);
//
// The clean-up timer is keyed "removeAniPet" on the owner node; scheduling it again while it is
// pending keeps the pending one, so several animations shown within 0.035 s share one pass.

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "pet/PetAnimation.h"

namespace qe {
class Node;
}

class PetAnimationList {
public:
    static constexpr const char* kRemoveKey = "removeAniPet";
    static constexpr float kRemoveDelay = 0.035f;
    // Pet animations in the rooms are drawn above the room, below the furniture in front (3, 4).
    static constexpr int kRoomZ = 2;

    // The rooms stop the removed animations' actions; the bath layer only takes them off.
    enum class Removal { Cleanup, KeepActions };

    // `owner` runs the clean-up timer and must outlive the list (normally the room that holds it).
    explicit PetAnimationList(qe::Node& owner, Removal removal = Removal::Cleanup);
    ~PetAnimationList();
    PetAnimationList(const PetAnimationList&) = delete;
    PetAnimationList& operator=(const PetAnimationList&) = delete;

    // Places `animation` at `position`, adds it to `parent` with z-order `z`, appends it and
    // schedules the clean-up pass. A null animation (a factory that failed) changes nothing.
    void show(PetAnimation* animation, qe::Node& parent, qe::Vec2 position, int z = kRoomZ);
    // The pass: with n the length of the list as it starts, removes the front animation from its
    // parent and the list while at least two remain, at most n / 2 + 1 times.
    void removeAniPet(float dt);
    // Cancels a pending pass (the living room's tickle keeps the animations it has).
    void unscheduleRemoval();
    // Forgets every animation without touching the scene (the room is being left).
    void clear() { shown_.clear(); }

    std::size_t size() const { return shown_.size(); }
    bool empty() const { return shown_.empty(); }
    // The newest animation, or null.
    PetAnimation* back() const { return shown_.empty() ? nullptr : shown_.back().get(); }
    const std::vector<qe::RefPtr<PetAnimation>>& animations() const { return shown_; }

    // (0, fraction x screen height): where a room puts the whole layer.
    static qe::Vec2 roomPosition(float offsetFraction);

private:
    qe::Node& owner_;
    Removal removal_;
    std::vector<qe::RefPtr<PetAnimation>> shown_;
};
