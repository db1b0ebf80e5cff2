#pragma once

// The bathroom ("Room3.csb"): the room frame with the toilet and the bath button. Whether the bath
// is open is the stored flag "isGoTam"; while it is, the host does not listen and no dialog opens,
// and going to another room closes it. The toilet and the bath come with the bathroom's own
// activity; until then the bath button only says so in the log.

#include <string_view>

#include "rooms/RoomBase.h"
#include "toolkit/Screens.h"

class BathroomActivity final : public RoomActivity {
public:
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;
    bool canListen() const override;
    bool mayOpenDialog() const override;
    void beforeLeavingForRoom() override;

    void goTam(qe::Ref* sender);
};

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

    Room3() : RoomBase(kDefinition, &bathroom_) {}

private:
    BathroomActivity bathroom_;
};
