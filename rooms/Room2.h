#pragma once

// The kitchen ("Room2.csb"): the room frame with the pet sitting lower, behind the table, and the
// food plates under it. Feeding comes with the kitchen's own activity; until then the frame alone.

#include <string_view>

#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class Room2 : public RoomBase {
public:
    static constexpr std::string_view kLayoutFile = "Room2.csb";
    static constexpr int kRoomNumber = 2;
    static constexpr char kEatSound[] = "eff_eat.mp3";
    static constexpr RoomDefinition kDefinition{
        .number = kRoomNumber,
        .layoutFile = kLayoutFile,
        .screenName = "Room 2",
        .labelColour = qe::Color3B::BLACK,
        .touchSpriteY = 0.27f,
        .petOffsetY = -0.23f,
        .legZone = false,
        .gameButton = false,
        .animatedBars = true,
        .tickleStopsEverything = false,
        .notOkStopsRoomSounds = true,
        .stopsListeningOnLeave = true,
        .clearsCancelPush = false,
        .recordNeedsNewerSystem = false,
        .clearsFirstRunMarker = false,
        .fadeToLivingRoom = 0.3f,
    };

    static Room2* create() { return catalogue::create<Room2>(); }
    const char* className() const override { return "Room2"; }

    Room2() : RoomBase(kDefinition) {}

protected:
    // The eating sound stops for a slap and before a dialog.
    void stopRoomSounds() override;
};
