#pragma once

// The living room ("Room1.csb"): the room frame as it is, plus the way to the mini-games. The
// first room of a named pet, and the one the store, the mini-games and the naming scene come back
// to.

#include <string_view>

#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class Room1 : public RoomBase {
public:
    static constexpr std::string_view kLayoutFile = "Room1.csb";
    static constexpr int kRoomNumber = 1;
    static constexpr RoomDefinition kDefinition{
        .number = kRoomNumber,
        .layoutFile = kLayoutFile,
        .screenName = "Room 1",
        .labelColour = qe::Color3B::WHITE,
        .touchSpriteY = 0.4f,
        .petOffsetY = -0.1f,
        .legZone = true,
        .gameButton = true,
        .animatedBars = true,
        .tickleStopsEverything = true,
        .notOkStopsRoomSounds = false,
        // Its own navigation handlers stop the listening before the room is left.
        .stopsListeningOnLeave = false,
        .clearsCancelPush = true,
        .recordNeedsNewerSystem = true,
        .clearsFirstRunMarker = true,
        .fadeToLivingRoom = 0.5f,
    };

    static Room1* create() { return catalogue::create<Room1>(); }
    const char* className() const override { return "Room1"; }

    Room1() : RoomBase(kDefinition) {}
};
