#pragma once

// The kitchen ("Room2.csb"): the room frame with the pet sitting lower, behind the table, and the
// food plates under it (KitchenFeeding: the plates, feeding, growth and level-up).

#include <string_view>

#include "rooms/KitchenFeeding.h"
#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class Room2 : public RoomBase {
public:
    static constexpr std::string_view kLayoutFile = "Room2.csb";
    static constexpr int kRoomNumber = 2;
    static constexpr RoomDefinition kDefinition{
        .number = kRoomNumber,
        .layoutFile = kLayoutFile,
        .screenName = "Room 2",
        .petOffsetY = -0.23f,
        .hud = {.labelColour = qe::Color3B::BLACK, .animatedBars = true},
        .touch = {.touchSpriteY = 0.27f, .legZone = false, .notOkStopsRoomSounds = true},
        .listening = {.stopOnLeave = true},
        .navigation = {.fadeToLivingRoom = 0.3f},
    };

    static Room2* create() { return catalogue::create<Room2>(); }
    const char* className() const override { return "Room2"; }

    Room2() : RoomBase(kDefinition, &kitchen_), kitchen_(*this) {}

    KitchenFeeding& kitchen() { return kitchen_; }

private:
    KitchenFeeding kitchen_;
};
