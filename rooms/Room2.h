#pragma once

// The kitchen ("Room2.csb"): the room frame with the pet sitting lower, behind the table, and the
// food plates under it. Feeding comes with the kitchen's own activity; until then its only own
// step is the eating sound, stopped before a slap and a dialog.

#include <string_view>

#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class KitchenActivity final : public RoomActivity {
public:
    static constexpr char kEatSound[] = "eff_eat.mp3";

    void stopSounds() override;
};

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

    Room2() : RoomBase(kDefinition, &kitchen_) {}

private:
    KitchenActivity kitchen_;
};
