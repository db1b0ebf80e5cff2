#pragma once

// What a dialog may ask of the home room it was opened over. Every room (rooms/RoomBase)
// implements it; a dialog finds the room by walking up from itself, so it never names a room's
// class and never includes rooms/:
//
//     // after a payment
//     if (toolkit::RoomInterface* room = toolkit::roomBelow(this)) room->setCoinLB();
//
// A dialog must not post "R%d.refreshRoom" for this: that reloads the whole room, which releases
// the dialog that is still open on it. A dialog opened over something that is not a room (the
// store, a mini-game) finds null and has nothing to refresh.

namespace qe {
class Node;
}

namespace toolkit {

class RoomInterface {
public:
    // The coin label shows the wallet again (after a payment or a reward).
    virtual void setCoinLB() = 0;
    // The level badge and its growth ring show the stored level and growth again.
    virtual void setLevelForPet() = 0;
    // The daily and the event stars show whether something waits to be claimed.
    virtual void updateDailyEvent() = 0;
    // The pet's name plate shows the stored name again (after renaming).
    virtual void refreshPetName() = 0;

protected:
    ~RoomInterface() = default;
};

// The nearest room among `node` and its ancestors; null when there is none.
RoomInterface* roomBelow(qe::Node* node);

}  // namespace toolkit
