#pragma once

// The bedroom ("Room4.csb"), for now a stand-in that the first screen can open: the room's
// background and the pet's name. The room frame replaces it with the real room.

#include <string_view>

#include "app/SceneCatalogue.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"

class Room4 : public qe::Scene, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "Room4.csb";
    static constexpr int kRoomNumber = 4;

    static Room4* create() { return catalogue::create<Room4>(); }
    const char* className() const override { return "Room4"; }

    Room4() = default;

    // Shows the stored pet name in "lbName".
    void didLoadFromCSB() override;
    // Marks a home room as the screen in front.
    void onEnter() override;

    int didLoadCount() const { return didLoadCount_; }

private:
    int didLoadCount_ = 0;
};
