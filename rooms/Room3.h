#pragma once

// The bathroom ("Room3.csb"): the room frame with the toilet and the bath button. Whether the bath
// is open is the stored flag "isGoTam"; while it is, the host does not listen and no dialog opens.
// The toilet and the bath come with the bathroom's own activity; until then the bath button only
// says so in the log.

#include <string_view>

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
        .labelColour = qe::Color3B::BLACK,
        .touchSpriteY = 0.4f,
        .petOffsetY = -0.1f,
        .legZone = true,
        .gameButton = false,
        // The toilet counts its bar up itself.
        .animatedBars = false,
        .tickleStopsEverything = false,
        .notOkStopsRoomSounds = false,
        .stopsListeningOnLeave = true,
        .clearsCancelPush = false,
        .recordNeedsNewerSystem = false,
        .clearsFirstRunMarker = false,
        .fadeToLivingRoom = 0.3f,
    };

    static Room3* create() { return catalogue::create<Room3>(); }
    const char* className() const override { return "Room3"; }

    Room3() : RoomBase(kDefinition) {}

    void goTam(qe::Ref* sender);

protected:
    qe::ui::Widget::ClickCallback roomHandler(std::string_view name) override;
    bool canListen() const override;
    bool mayOpenDialog() const override;
    // Going to another room closes the bath.
    void beforeLeavingForRoom() override;
};
