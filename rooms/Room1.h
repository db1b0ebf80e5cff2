#pragma once

// The living room ("Room1.csb"): the room frame plus the way to the mini-games. The first room of
// a named pet, and the one the store, the mini-games and the naming scene come back to. Its own
// part is small: entering clears KyLib::isCancelPush, and leaving it for the first time ends the
// first visit ("kIsRoom1").

#include <string_view>

#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

// The living room's own steps on entering and leaving.
class LivingRoomActivity final : public RoomActivity {
public:
    void onEnter() override;
    void onLeave() override;
};

class Room1 : public RoomBase {
public:
    static constexpr std::string_view kLayoutFile = "Room1.csb";
    static constexpr int kRoomNumber = 1;
    static constexpr RoomDefinition kDefinition{
        .number = kRoomNumber,
        .layoutFile = kLayoutFile,
        .screenName = "Room 1",
        .petOffsetY = -0.1f,
        .hud = {.labelColour = qe::Color3B::WHITE, .animatedBars = true},
        .touch = {.touchSpriteY = 0.4f, .legZone = true, .tickleStopsEverything = true},
        // Its own navigation handlers stop the listening before the room is left.
        .listening = {.stopOnLeave = false},
        .navigation = {.gameButton = true, .recordNeedsNewerSystem = true, .fadeToLivingRoom = 0.5f},
    };

    static Room1* create() { return catalogue::create<Room1>(); }
    const char* className() const override { return "Room1"; }

    Room1() : RoomBase(kDefinition, &living_) {}

private:
    LivingRoomActivity living_;
};
