#pragma once

// The living room ("Room1.csb"), for now a stand-in that the first screen can open: the room's
// background and the pet's name. The room frame replaces it with the real room.

#include <string_view>

#include "app/SceneCatalogue.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"

class Room1 : public qe::Scene, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "Room1.csb";
    static constexpr int kRoomNumber = 1;

    static Room1* create() { return catalogue::create<Room1>(); }
    const char* className() const override { return "Room1"; }

    Room1() = default;

    // Shows the stored pet name in "lbName".
    void didLoadFromCSB() override;
    // Marks a home room as the screen in front.
    void onEnter() override;

    int didLoadCount() const { return didLoadCount_; }

private:
    int didLoadCount_ = 0;
};
