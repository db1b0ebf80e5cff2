#pragma once

// The bedroom ("Room4.csb"): the room frame with the lamp. Whether the pet sleeps is the stored
// flag "kPetIsSleep"; the lamp, the sleeping pet and the wake-up pill are the bedroom's own activity
// (BedroomSleep).

#include <string_view>

#include "rooms/BedroomSleep.h"
#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class Room4 : public RoomBase {
public:
    static constexpr std::string_view kLayoutFile = "Room4.csb";
    static constexpr int kRoomNumber = 4;
    static constexpr RoomDefinition kDefinition{
        .number = kRoomNumber,
        .layoutFile = kLayoutFile,
        .screenName = "Room 4",
        .petOffsetY = -0.1f,
        .hud = {.labelColour = qe::Color3B::WHITE, .animatedBars = true},
        .touch = {.touchSpriteY = 0.4f, .legZone = false},
        .listening = {.stopOnLeave = true},
        .navigation = {.fadeToLivingRoom = 0.5f},
    };

    static Room4* create() { return catalogue::create<Room4>(); }
    const char* className() const override { return "Room4"; }

    Room4() : RoomBase(kDefinition, &bedroom_), bedroom_(*this, shownList()) {}

    BedroomSleep& bedroom() { return bedroom_; }

    // The mood logic's bedroom steps: the lamp hint and the sleeping pet.
    void setSleepHintVisible(bool visible) override;
    void showSleeping() override;

private:
    BedroomSleep bedroom_;
};
