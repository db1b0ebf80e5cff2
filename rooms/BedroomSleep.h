#pragma once

// The bedroom's own activity: the lamp, sleep and the wake-up pill.
//
// Switching the lamp off ("goSleep" while "btNgu" shows) puts the pet to bed: the stored flag
// "kPetIsSleep" turns true, the dark layer "layerSleep" and the lamp-off button "btThuc" show and the
// night music plays; a tired pet (rest below 98) first shows "ngu_start", and the mood loop keeps it
// on "ngu_ngu" while its rest recovers. Switching the lamp on wakes it ("ngu_tinh" when still tired).
// A one-shot sleep animation ("ngu_start", "ngu_touch", "ngu_tinh") locks the lamp and the pet's
// touches until it ends. While the pet sleeps the host does not listen, and a tap on a cheek of a
// tired sleeping pet shows "ngu_touch" (nothing else reacts).
//
// The wake-up pill ("unSleep") uses a pill "kFood21" when one is owned, else 25 coins; the payment
// and the full rest it gives reach the disk in one store transaction. It leaves the lamp alone.

#include <string>
#include <string_view>

#include "rooms/RoomActivity.h"

namespace qe {
class GAFObject;
class Node;
}  // namespace qe

class PetAnimationList;
class RoomBase;

class BedroomSleep final : public RoomActivity {
public:
    // An asleep pet sleeps on (and takes no slaps) while its rest is below this; from it on, the lamp
    // switches without the falling-asleep and waking animations.
    static constexpr float kAwakeFrom = 98.0f;
    static constexpr int kPillFood = 21;   // "kFood21"
    static constexpr int kPillPrice = 25;  // coins, when no pill is owned
    static constexpr float kPillBarSeconds = 1.0f;
    static constexpr float kPillSparkleSeconds = 4.0f;
    static constexpr const char* kNightMusic = "sound_bg_room41.mp3";
    static constexpr const char* kNightMusicAwake = "sound_bg_room41Z.mp3";

    enum class Kind { OneShot = 0, Loop = 1 };

    // `room` is the bedroom and `shown` its list of shown animations; both outlive the part.
    BedroomSleep(RoomBase& room, PetAnimationList& shown) : room_(room), shown_(shown) {}

    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;
    void onEnter() override;
    void onRoomEntered() override;
    bool canListen() const override;
    bool isPetBusy() const override;
    bool takesPetTouch(bool onCheek) override;
    void beforeLeavingForRoom() override;

    // The lamp (both buttons): puts the pet to bed or wakes it. Ignored while the lock is set.
    void goSleep(qe::Ref* sender);
    // The wake-up pill.
    void unSleep(qe::Ref* sender);
    // A sleep animation built without head item or feet, in place of the pet on screen.
    void playAni_Ngu(const std::string& name, bool looped, Kind kind);
    void onFinish_NguAC(qe::GAFObject* head);

    bool isLocked() const { return locked_; }

private:
    // The lamp buttons and the dark layer for `asleep`.
    void showLamp(bool asleep);
    bool asleepAndTired() const;

    RoomBase& room_;
    PetAnimationList& shown_;
    bool locked_ = false;  // a one-shot sleep animation plays
};
