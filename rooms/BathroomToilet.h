#pragma once

// The bathroom's own activity: the toilet that runs by itself, and the bath button.
//
// Entering the bathroom while the toilet need is below 20 (and the bath is closed) sends the pet to
// the toilet: the door "wc_cua" of the group "wc" slides shut, the pet sits inside ("gowc<k>" with
// the feet item k), and every 0.07 s the toilet value and its label and bar rise by one until they
// pass 99; the room then reloads. Meanwhile the pet takes no touches, the host does not listen and
// the daily and event buttons are off. The bath button ("goTam") stores "isGoTam" and reloads the
// room in bath mode, where the bath layer (Room3_Tam, "Room3_Tam.csb") lies over the room, the pet
// in the room takes no touches, the host does not listen and no dialog opens; the bathroom's own
// room button closes the bath again.

#include <string_view>

#include "rooms/RoomActivity.h"

namespace qe {
class Node;
}

class RoomBase;
class Room3_Tam;

class BathroomToilet final : public RoomActivity {
public:
    static constexpr float kToiletBelow = 20.0f;  // entering below this starts the toilet
    static constexpr float kTickSeconds = 0.07f;  // one point of the toilet value
    static constexpr float kDoorSeconds = 0.5f;
    static constexpr float kReloadFade = 0.5f;
    static constexpr float kToiletReloadFade = 0.3f;
    static constexpr const char* kTickKey = "labelPerRunAction";

    explicit BathroomToilet(RoomBase& room) : room_(room) {}

    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;
    void onEnter() override;
    void onRoomEntered() override;
    bool isPetBusy() const override;
    bool canListen() const override;
    bool mayOpenDialog() const override;
    void beforeLeavingForRoom() override;
    bool onOwnRoomButton() override;

    void goWc(float dt = 0.0f);
    void labelPerRunAction(float dt);
    void goTam(qe::Ref* sender);

    bool isRunning() const { return running_; }
    // The mood tick found the toilet need low: the room reloads, and its entering starts the toilet.
    void reloadForToilet();
    int counter() const { return counter_; }
    // The bath layer while the bath is open, else null.
    Room3_Tam* bath() const { return bath_; }

private:
    void openBath();
    void doorClosed(int shake);
    void reload(float fade);

    RoomBase& room_;
    bool running_ = false;
    bool tinted_ = false;
    int counter_ = 0;
    Room3_Tam* bath_ = nullptr;  // a child of the room, which outlives this part's use of it
};
