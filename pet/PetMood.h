#pragma once

// The pet's mood in a home room: while nobody plays with it, the pet shows its most urgent need
// (toilet, hunger, sleepiness, sadness, dirt, in that order) with a looped animation, and says so
// with a sound 8 s later and once more 15 s after that; a pet that needs nothing stands happily.
//
// Every room owns one `PetMood` and hands it the room's node (its timers run there, so leaving the
// room stops them with the room's own) and a `PetMoodHost` (the few things only the room can do).
// The room's operations of the same names forward here:
//
//     mood_.resetBoolIsStatusPet();          // entering: the current need starts afresh,
//     mood_.setStatusOfPet(0);               // is shown at once,
//     mood_.scheduleStatusOfPet();           // and re-checked every 120 s
//     ...
//     mood_.updateStatusPetDelay(0);         // after every interaction
//
// The showing flags ("kPetIsVesinh" ...) are stored, so a need already on screen is neither
// restarted nor announced again by the 120 s tick; resetBoolIsStatusPet (entering a room, every
// updateStatusPetDelay) clears them so the need animation and its sound come again.

#include <array>
#include <string>
#include <string_view>

#include "pet/PetPerCent.h"

namespace qe {
class Node;
}

// What the mood logic asks of the room it runs in. Everything but playAniPet has a neutral default.
class PetMoodHost {
public:
    virtual ~PetMoodHost() = default;

    // Shows the pet animation `name`, looped, in place of the one on screen (the room's playAniPet).
    virtual void playAniPet(const std::string& name) = 0;
    // Redraws the need labels and bars from PetPerCent's cached values (just brought up to date).
    virtual void setValueToLabelPerCent() {}
    // A dialog or the mini-game menu is over the room: the need sounds stay silent.
    virtual bool isDialogOpen() const { return false; }
    // The listening loop: a need sound stops the host's listening and restarts it a little later.
    virtual void stopKyChatling() {}
    virtual void delayStartChatling(float seconds) { (void)seconds; }

    // Bathroom: the toilet need (below 10, not yet shown) reloads the room, whose entering then
    // sends the pet to the toilet.
    virtual void reloadForToilet() {}
    // Bedroom: the lamp hint "gay2" is shown while the rest value is below 20.
    virtual void setSleepHintVisible(bool visible) { (void)visible; }
    // Bedroom: the asleep pet shows "ngu_ngu" looped while its rest value is below 98.
    virtual void showSleeping() {}
};

class PetMood {
public:
    // One row of the fixed order in which the needs are tested.
    struct NeedShow {
        PetPerCent::Need need;
        float below;            // shown while the need's value is strictly below this
        const char* flag;       // stored while the pet shows it
        const char* animation;  // looped pet animation
        const char* sound;      // said 8 s after the change and once more 15 s later
        const char* soundKey;   // the sound's timer on the room (the operation's name)
    };
    static constexpr std::size_t kNeedCount = 5;
    static const std::array<NeedShow, kNeedCount> kNeeds;
    // Contentment: no flag, so it is shown and announced again on every tick.
    static const NeedShow kHappy;

    // Timer keys on the room's node.
    static constexpr const char* kStatusKey = "setStatusOfPet";
    static constexpr const char* kDelayKey = "updateStatusPetDelay";
    static constexpr const char* kTickleSound = "eff_touch_cu.mp3";

    static constexpr float kTickSeconds = 120.0f;
    static constexpr float kFirstSoundDelay = 8.0f;
    static constexpr float kSecondSoundAfter = 15.0f;
    static constexpr float kListenAgainAfter = 3.0f;

    // `room` is the room's number (1 living room, 2 kitchen, 3 bathroom, 4 bedroom); the bathroom
    // and the bedroom have steps of their own. `owner` and `host` must outlive this object (they
    // are normally the room that holds it).
    PetMood(qe::Node& owner, PetMoodHost& host, int room);
    ~PetMood();
    PetMood(const PetMood&) = delete;
    PetMood& operator=(const PetMood&) = delete;

    // Stores false under the five flags ("kPetIsBuon", "kPetIsBan", "kPetIsBuonngu",
    // "kPetIsVesinh", "kPetIsDoi").
    void resetBoolIsStatusPet();
    // The tick: brings every need up to date, redraws the HUD, cancels pending need sounds and
    // shows the mood (or, asleep, leaves the pet sleeping). `dt` is not used.
    void setStatusOfPet(float dt);
    // Tests the needs in their fixed order and acts on the first one that holds.
    void statusOfPetWhenNotSleep();
    // Starts the cycle again at once: unschedule the tick, clear the flags, tick, schedule the tick.
    void updateStatusPetDelay(float dt);
    // Stops the six need sounds by name and cancels their pending plays.
    void stopEffPetUpdate();

    // The need sounds (silent while a dialog is open or the sound is off).
    void playEff_Vesinh(float dt);
    void playEff_Doi(float dt);
    void playEff_BuonNgu(float dt);
    void playEff_Buon(float dt);
    void playEff_Ban(float dt);
    void playEff_Vui(float dt);

    // The 120 s tick on the room, and its removal (the rooms pause the mood while a touch
    // reaction, eating or a one-shot sleep animation runs).
    void scheduleStatusOfPet();
    void unscheduleStatusOfPet();
    // updateStatusPetDelay once after `delay` seconds, and its removal.
    void scheduleUpdateStatusPetDelay(float delay);
    void unscheduleUpdateStatusPetDelay();

    int room() const { return room_; }

private:
    void playNeedSound(const char* file);
    void scheduleSound(const NeedShow& show);

    qe::Node& owner_;
    PetMoodHost& host_;
    int room_;
};
