#pragma once

// The pet's reactions to touches in a room: a slap on either cheek, a touch on the legs, and
// tickling (a finger moved over the pet's face), with their state.
//
// The pet's body is an invisible sprite "sp_Pet.png" placed at (0.5 W, y H); from its box the
// slap and leg zones are computed on entering. A slap or leg touch shows its animation and takes
// no other for 0.5 s (touchEnable). A move of at least 7 units on x or y from the touch's first
// move, in a slap zone, starts a tickle: every frame (updateTouchPet) raises the mood by 0.2 while
// it is below 100, and 45 still frames end it. A pet that needs the toilet (10 or less) refuses
// with "touch_notok" instead. The end of a reaction restarts the mood loop and, 0.5 s later
// (moveEnable), the listening.
//
// The timers ("updateTouchPet", "touchEnable", "moveEnable") run on the room's node.

#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace qe {
class Event;
class GAFObject;
class Node;
class Sprite;
class Touch;
}  // namespace qe

class ListeningLoop;
class PetAnimationList;
class PetMood;
class RoomActivity;
class RoomHud;

class PetTouch {
public:
    struct Options {
        float touchSpriteY = 0.4f;  // centre of the pet's body, a fraction of the screen height
        bool legZone = true;        // a touch on the legs makes the pet react
        // A tickle (or its refusal) also stops the leg sound, the tickle sound, the need sounds
        // and the room's own sounds (the living room); elsewhere it stops only every effect and the
        // listening.
        bool tickleStopsEverything = false;
        // The end of a slap or a refusal also stops the room's remembered sounds (the kitchen).
        bool notOkStopsRoomSounds = false;
    };

    // How the end of a shown reaction is handled (the room's touchAniPet).
    enum class Reaction {
        Tickle = 0,      // onFinish_Cu on every part: the tickle animation loops by hand
        Touch = 1,       // onFinish_NotOk on the head (slaps and the leg touch)
        NotOk = 2,       // onFinish_NotOk on the head (a tickle refused)
        Listening = 100  // onFinish_Listening on the head
    };
    // Shows the reaction's animation (the room's touchAniPet); false when it has no part to
    // report its end.
    using ShowReaction = std::function<bool(const std::string& name, Reaction kind)>;

    struct TouchZones {
        qe::Rect leftSlap, rightSlap, leftLeg, rightLeg;
    };

    static constexpr float kTouchPauseSeconds = 0.5f;  // touchEnable after a slap, moveEnable after a reaction
    static constexpr float kListenAgainAfter = 3.0f;   // after a finished touch reaction
    static constexpr float kTickleMinMove = 7.0f;      // on x or y, from the touch's first move
    static constexpr float kTickleMoodStep = 0.2f;     // per tickle frame, percent
    static constexpr int kTickleIdleFrames = 45;       // still frames that end a tickle
    static constexpr float kTickleToiletAbove = 10.0f;
    static constexpr const char* kTickleKey = "updateTouchPet";

    // Every reference must outlive the part (they are the room and its other parts).
    PetTouch(qe::Node& owner, const Options& options, RoomHud& hud, ListeningLoop& listening, PetMood& mood,
             PetAnimationList& shown, RoomActivity& activity, ShowReaction showReaction);
    PetTouch(const PetTouch&) = delete;
    PetTouch& operator=(const PetTouch&) = delete;

    // Entering: the touch sprite and the zones; touches are taken from now on.
    void createTouchZones();
    // The screen's width changed: the touch sprite and the zones move with it (nothing else changes;
    // before the first entering there is nothing to move).
    void placeTouchZones();

    bool onTouchBegan(qe::Touch* touch, qe::Event* event);
    void onTouchMoved(qe::Touch* touch, qe::Event* event);
    void updateTouchPet(float dt);
    void onFinish_Cu(qe::GAFObject* part);
    void onFinish_NotOk(qe::GAFObject* part);
    void touchEnable(float dt);
    void moveEnable(float dt);

    const TouchZones& touchZones() const { return zones_; }
    qe::Sprite* touchSprite() const { return touchSprite_; }
    bool isPetTouchEnabled() const { return touchEnabled_; }
    bool isTouchPending() const { return touchPending_; }
    bool isTickling() const { return tickling_; }
    bool isRealTickle() const { return realTickle_; }
    float workingMood() const { return workingMood_; }
    int idleFrames() const { return idleFrames_; }
    int legSoundId() const { return legSoundId_; }

private:
    // The common stop before a slap or a leg touch.
    void stopBeforeTouchReaction();
    void stopLegSound();
    void startTickle();
    void endTickle();

    qe::Node& owner_;
    Options options_;
    RoomHud& hud_;
    ListeningLoop& listening_;
    PetMood& mood_;
    PetAnimationList& shown_;
    RoomActivity& activity_;
    ShowReaction showReaction_;

    qe::Sprite* touchSprite_ = nullptr;  // a child of the room
    TouchZones zones_;

    bool touchEnabled_ = false;            // the pet reacts to taps
    bool touchPending_ = false;            // a touch began; cleared when a tickle ends
    bool tickling_ = false;                // a tickle (or its refusal) runs
    bool tickleHandled_ = false;           // the end of the current tickle animation has been handled
    bool realTickle_ = false;              // a tickle the pet accepted runs
    bool tickleWithoutAnimation_ = false;  // the tickle's animation could not be shown
    bool moved_ = false;                   // the current touch has moved
    float workingMood_ = 0.0f;             // the mood while tickling
    qe::Vec2 firstMove_;
    qe::Vec2 lastPoint_;
    qe::Vec2 currentPoint_;
    int idleFrames_ = 0;
    int legSoundId_ = 0;  // the playing "eff_touch_leg.mp3", 0 when none
};
