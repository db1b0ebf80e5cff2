#pragma once

// The frame the four home rooms share (Room1 living room, Room2 kitchen, Room3 bathroom, Room4
// bedroom). A room is a scene built from its layout file ("Room1.csb" ... "Room4.csb") through the
// scene catalogue; RoomBase is that scene, thin, and owns the parts that do the work:
//
//   RoomHud         the need bars, labels and icons, the level badge and ring, the coin label,
//                   the stars, the sound toggle's picture
//   PetTouch        slaps, the leg touch and tickling, with their state
//   ListeningLoop   starting and stopping the host's listening
//   RoomNavigation  the room, store, dialog, record and sound buttons; the reload on refresh
//   PetMood         the pet's mood animation and need sounds (pet/), whose timers run here
//
// and the room's own activity (RoomActivity: the kitchen's eating, the bathroom's bath, the
// bedroom's sleep), a member of the room class that the room hands to the frame. What sets
// the frame of one room apart from another's is data: a RoomDefinition, one block per part.
//
// RoomBase keeps the scene's life cycle (entering, leaving, the room's events), the pet animation
// on screen (touchAniPet, playAniPet) and the operations other screens use through
// toolkit::RoomInterface.
//
// Drawing order inside a room: pet animations 2, furniture in front of the pet 3 and 4, need icons
// 19, bars and ring 20, buttons and labels 21, dialogs 42.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "pet/PetAnimationList.h"
#include "pet/PetMood.h"
#include "rooms/ListeningLoop.h"
#include "rooms/PetTouch.h"
#include "rooms/RoomActivity.h"
#include "rooms/RoomHud.h"
#include "rooms/RoomNavigation.h"
#include "toolkit/RoomInterface.h"

namespace qe {
class GAFObject;
}

// What sets one room's frame apart. Fractions are of the visible screen height H.
struct RoomDefinition {
    int number = 1;                    // 1 living room, 2 kitchen, 3 bathroom, 4 bedroom
    std::string_view layoutFile = {};  // "Room1.csb"
    std::string_view screenName = {};  // reported to analytics once per layout load ("Room 1")
    float petOffsetY = -0.1f;          // where the whole pet animation layer is put
    RoomHud::Options hud = {};         // its layoutFile is the room's
    PetTouch::Options touch = {};
    ListeningLoop::Options listening = {};
    RoomNavigation::Options navigation = {};  // its number is the room's
};

class RoomBase : public qe::Scene, public qe::HandlerOwner, public PetMoodHost, public toolkit::RoomInterface {
public:
    using Reaction = PetTouch::Reaction;

    static constexpr int kRoomCount = RoomHud::kRoomCount;
    static constexpr int kZPet = PetAnimationList::kRoomZ;
    static constexpr float kListenAnimationDelay = 0.1f;

    // The layout file of room `number` ("Room2.csb").
    static std::string roomLayoutFile(int number) { return RoomNavigation::roomLayoutFile(number); }

    const RoomDefinition& definition() const { return definition_; }
    int roomNumber() const { return definition_.number; }

    // --- layout ----------------------------------------------------------------------------------
    // The frame's handlers, then the activity's; an unknown name is logged and gets no action.
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;
    // Reports the screen name, registers the touch listener and the recording events, looks the
    // nodes up, sets the name plate. Runs once per layout load.
    void didLoadFromCSB() override;
    int didLoadCount() const { return didLoadCount_; }

    // --- life cycle ------------------------------------------------------------------------------
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    // The screen's width changed (a window resized, a phone turned): the room re-runs only its
    // layout steps (its content size and layout, the heads-up display's positions, the touch
    // zones, the pet centred again); no timer, sound, report or store. Answers true.
    bool visibleSizeChanged(const qe::Size& visible) override;

    // --- what dialogs ask of the room (toolkit::RoomInterface) ------------------------------------
    void setCoinLB() override { hud_.setCoinLB(); }
    void setLevelForPet() override { hud_.setLevelForPet(); }
    void updateDailyEvent() override { hud_.updateDailyEvent(); }
    // The name plate "lbName" (where the room's layout has one) shows the stored name.
    void refreshPetName() override;

    // --- the pet ---------------------------------------------------------------------------------
    // Shows `name` (PetAnimation::create) in place of the pet on screen; the mood loop pauses until
    // the reaction's end (by `kind`) restarts it. False when the animation has no part to report
    // its end (its end is then handled at once, or by the tickle's own end).
    bool touchAniPet(const std::string& name, bool looped, Reaction kind);
    // A mood animation, looped.
    void playAniPet(const std::string& name) override;
    void onFinish_Listening(qe::GAFObject* part);

    // The mood logic (PetMood), under the room's names.
    void updateStatusPetDelay(float dt = 0.0f) { mood_.updateStatusPetDelay(dt); }
    void setStatusOfPet(float dt = 0.0f) { mood_.setStatusOfPet(dt); }
    void resetBoolIsStatusPet() { mood_.resetBoolIsStatusPet(); }
    void stopEffPetUpdate() { mood_.stopEffPetUpdate(); }

    // --- PetMoodHost -----------------------------------------------------------------------------
    void setValueToLabelPerCent() override { hud_.setValueToLabelPerCent(); }
    bool isDialogOpen() const override { return navigation_.isDialogOpen(); }
    void stopKyChatling() override { listening_.stopKyChatling(); }
    void delayStartChatling(float seconds) override { listening_.delayStartChatling(seconds); }

    // --- the room's events -----------------------------------------------------------------------
    // "R%d.start_AniListen": need sounds stop, and 0.1 s later the listening animation shows.
    void onStartAniListen();
    void delayLangTaiNghe(float dt);
    // "R%d.start_TalkingAgain": the dialog has closed; need sounds stop, listening starts at once.
    void onStartTalkingAgain();

    // --- the parts -------------------------------------------------------------------------------
    RoomHud& hud() { return hud_; }
    const RoomHud& hud() const { return hud_; }
    PetTouch& touch() { return touch_; }
    const PetTouch& touch() const { return touch_; }
    ListeningLoop& listening() { return listening_; }
    RoomNavigation& navigation() { return navigation_; }
    const RoomNavigation& navigation() const { return navigation_; }
    PetMood& mood() { return mood_; }
    const PetAnimationList& shownAnimations() const { return shown_; }

protected:
    // `activity` is the room's own activity, a member of the room class (only kept here, so it may
    // still be under construction); null for a room without one.
    explicit RoomBase(const RoomDefinition& definition, RoomActivity* activity = nullptr);
    ~RoomBase() override;

    PetAnimationList& shownList() { return shown_; }

private:
    void registerRoomEvents();
    void addRoomListener(const std::string& name, std::function<void()> handler);

    RoomDefinition definition_;
    RoomActivity noActivity_;
    RoomActivity& activity_;
    PetAnimationList shown_;
    PetMood mood_;
    RoomHud hud_;
    ListeningLoop listening_;
    RoomNavigation navigation_;
    PetTouch touch_;
    int didLoadCount_ = 0;
    bool roomEventsRegistered_ = false;
};
