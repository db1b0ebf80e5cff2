#pragma once

// The bedroom ("Room4.csb"): the room frame with the lamp. Whether the pet sleeps is the stored
// flag "kPetIsSleep"; while it does, the host does not listen, an asleep pet that is still tired
// shows "ngu_ngu" and takes no touches, and leaving for another room wakes it. Switching the lamp
// and the wake-up pill come with the bedroom's own activity; until then their buttons only say so
// in the log.

#include <string_view>

#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class BedroomActivity final : public RoomActivity {
public:
    // An asleep pet sleeps on (and takes no slaps) while its rest is below this.
    static constexpr float kAwakeFrom = 98.0f;

    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;
    void onEnter() override;
    bool canListen() const override;
    bool isPetBusy() const override;
    void beforeLeavingForRoom() override;

    void goSleep(qe::Ref* sender);
    void unSleep(qe::Ref* sender);
};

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

    Room4() : RoomBase(kDefinition, &bedroom_) {}

    // The mood logic's bedroom steps: the lamp hint and the sleeping pet.
    void setSleepHintVisible(bool visible) override;
    void showSleeping() override;

private:
    BedroomActivity bedroom_;
};
