#pragma once

// The bathroom ("Room3.csb"): the room frame with the toilet and the bath button. Whether the bath
// is open is the stored flag "isGoTam"; the toilet and the bath button are the bathroom's own activity
// (BathroomToilet).

#include <string_view>

#include "rooms/BathroomToilet.h"
#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class Room3 : public RoomBase {
public:
    static constexpr std::string_view kLayoutFile = "Room3.csb";
    static constexpr int kRoomNumber = 3;
    static constexpr RoomDefinition kDefinition{
        .number = kRoomNumber,
        .layoutFile = kLayoutFile,
        .screenName = "Room 3",
        .petOffsetY = -0.1f,
        // The toilet counts its bar up itself.
        .hud = {.labelColour = qe::Color3B::BLACK, .animatedBars = false},
        .touch = {.touchSpriteY = 0.4f, .legZone = true},
        .listening = {.stopOnLeave = true},
        .navigation = {.fadeToLivingRoom = 0.3f},
    };

    static Room3* create() { return catalogue::create<Room3>(); }
    const char* className() const override { return "Room3"; }

    Room3() : RoomBase(kDefinition, &bathroom_), bathroom_(*this) {}

    BathroomToilet& bathroom() { return bathroom_; }
    void reloadForToilet() override { bathroom_.reloadForToilet(); }

private:
    BathroomToilet bathroom_;
};
