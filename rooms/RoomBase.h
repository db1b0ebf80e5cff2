#pragma once

// The frame the four home rooms share (Room1 living room, Room2 kitchen, Room3 bathroom, Room4
// bedroom): the heads-up display (need bars and labels on the room buttons, need icons, the level
// badge with its growth ring, the coin label, the daily and event stars, the sound toggle), the
// way between the rooms and to the store and the dialogs, the pet's reactions to slaps, leg touches
// and tickling, the listening loop run with the host, the record button, and the pet's mood
// (PetMood), whose timers run on the room.
//
// A room is a scene built from its layout file ("Room1.csb" ... "Room4.csb") through the scene
// catalogue. Its class derives from RoomBase and hands it a RoomDefinition: the data that sets
// one room's frame apart from another's. What a room adds of its own (the kitchen's plates, the
// toilet and the bath, the lamp) goes into its class through the hooks below.
//
// Drawing order inside a room: pet animations 2, furniture in front of the pet 3 and 4, need icons
// 19, bars and ring 20, buttons and labels 21, dialogs 42.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "pet/PetAnimationList.h"
#include "pet/PetMood.h"
#include "toolkit/Handlers.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/RoomInterface.h"
#include "toolkit/Screens.h"

namespace qe {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Event;
class GAFObject;
class ProgressTimer;
class Sprite;
class Touch;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace qe

// What sets one room's frame apart. Fractions are of the visible screen height H.
struct RoomDefinition {
    int number = 1;                    // 1 living room, 2 kitchen, 3 bathroom, 4 bedroom
    std::string_view layoutFile = {};  // "Room1.csb"
    std::string_view screenName = {};  // reported to analytics once per layout load ("Room 1")
    qe::Color3B labelColour = qe::Color3B::WHITE;
    float touchSpriteY = 0.4f;  // centre of the pet's invisible body
    float petOffsetY = -0.1f;   // where the whole pet animation layer is put
    bool legZone = true;        // a touch on the legs makes the pet react
    bool gameButton = false;    // the mini-game menu ("goGame")
    bool animatedBars = true;   // a new need value moves the bar in 0.1 s (else it is set at once)
    // A tickle (or its refusal) also stops the leg sound, the tickle sound, the need sounds and the
    // room's own sounds; elsewhere it stops only every effect and the listening.
    bool tickleStopsEverything = false;
    bool notOkStopsRoomSounds = false;    // the end of a slap also stops the room's sounds
    bool stopsListeningOnLeave = true;    // the living room's own buttons have stopped it already
    bool clearsCancelPush = false;        // KyLib::isCancelPush on entering
    bool recordNeedsNewerSystem = false;  // goRecord asks TolUtils::isLollipopAndAbove itself
    bool clearsFirstRunMarker = false;    // "kIsRoom1" on leaving
    float fadeToLivingRoom = 0.5f;        // seconds of the white fade when going to room 1
};

class RoomBase : public qe::Scene, public qe::HandlerOwner, public PetMoodHost, public toolkit::RoomInterface {
public:
    static constexpr int kRoomCount = 4;

    // How a pet animation's end is handled (touchAniPet).
    enum class Reaction {
        Tickle = 0,      // onFinish_Cu on every part: the tickle animation loops by hand
        Touch = 1,       // onFinish_NotOk on the head (slaps and the leg touch)
        NotOk = 2,       // onFinish_NotOk on the head (a tickle refused)
        Listening = 100  // onFinish_Listening on the head
    };

    // --- tuning --------------------------------------------------------------------------------
    static constexpr int kZPet = PetAnimationList::kRoomZ;
    static constexpr int kZIcons = 19;
    static constexpr int kZBars = 20;
    static constexpr int kZHud = 21;
    static constexpr int kZDialog = 42;
    static constexpr qe::Color3B kBarColour{128, 206, 60};
    static constexpr float kBarScale = 0.8f;
    static constexpr float kBarSeconds = 0.1f;
    static constexpr float kRingSeconds = 0.3f;
    static constexpr float kIconTintSeconds = 0.5f;
    static constexpr float kTickleTintSeconds = 1.0f;
    static constexpr float kLowNeedBelow = 20.0f;   // a bar below this turns its icon red
    static constexpr float kLabelsShownFor = 2.0f;  // seconds before the labels fade
    static constexpr float kLabelFadeSeconds = 1.0f;
    static constexpr float kTouchPauseSeconds = 0.5f;  // touchEnable after a slap, moveEnable after a reaction
    static constexpr float kListenAgainAfter = 3.0f;   // after a finished touch reaction
    static constexpr float kListenAnimationDelay = 0.1f;
    static constexpr float kRefreshDelay = 0.3f;
    static constexpr float kRoomFadeSeconds = 0.5f;
    static constexpr float kStoreTransitionSeconds = 0.3f;
    // Tickling: a move at least this far from the first move's point on x or y, in a slap zone.
    static constexpr float kTickleMinMove = 7.0f;
    static constexpr float kTickleMoodStep = 0.2f;  // per tickle frame, percent
    static constexpr int kTickleIdleFrames = 45;    // still frames that end a tickle
    static constexpr float kTickleToiletAbove = 10.0f;
    static constexpr float kBlinkPause = 0.4f;  // record button while recording
    static constexpr int kBlinkTag = 4101;
    static constexpr int kStarTag = 4102;

    // Font sizes of the coin label and the level label.
    static float coinFontSize(int coins);
    // 0 keeps the layout's size (levels below 10).
    static float levelFontSize(int level);
    // The layout file of room `number` ("Room2.csb").
    static std::string roomLayoutFile(int number);

    const RoomDefinition& definition() const { return definition_; }
    int roomNumber() const { return definition_.number; }

    // --- layout ----------------------------------------------------------------------------------
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;
    // Reports the screen name, registers the touch listener and the recording events, looks the
    // nodes up. Runs once per layout load.
    void didLoadFromCSB() override;
    int didLoadCount() const { return didLoadCount_; }

    // --- life cycle ------------------------------------------------------------------------------
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // --- heads-up display ------------------------------------------------------------------------
    void setCoinLB() override;
    void setLevelForPet() override;
    void setValueToLabelPerCent() override;
    void hienLabelPer();
    void anLabelPer(float dt = 0.0f);
    void updateDailyEvent() override;
    // The name plate "lbName" (where the room's layout has one) shows the stored name.
    void refreshPetName() override;
    void addProgreesView();
    void setZoderForStudio();

    // --- the pet ---------------------------------------------------------------------------------
    // Shows `name` (PetAnimation::create) in place of the pet on screen; the mood loop pauses until
    // the reaction's end (by `kind`) restarts it.
    void touchAniPet(const std::string& name, bool looped, Reaction kind);
    // A mood animation, looped.
    void playAniPet(const std::string& name) override;

    // The mood logic (PetMood), under the room's names.
    void updateStatusPetDelay(float dt = 0.0f) { mood_.updateStatusPetDelay(dt); }
    void setStatusOfPet(float dt = 0.0f) { mood_.setStatusOfPet(dt); }
    void resetBoolIsStatusPet() { mood_.resetBoolIsStatusPet(); }
    void statusOfPetWhenNotSleep() { mood_.statusOfPetWhenNotSleep(); }
    void stopEffPetUpdate() { mood_.stopEffPetUpdate(); }
    void playEff_Vesinh(float dt) { mood_.playEff_Vesinh(dt); }
    void playEff_Doi(float dt) { mood_.playEff_Doi(dt); }
    void playEff_BuonNgu(float dt) { mood_.playEff_BuonNgu(dt); }
    void playEff_Buon(float dt) { mood_.playEff_Buon(dt); }
    void playEff_Ban(float dt) { mood_.playEff_Ban(dt); }
    void playEff_Vui(float dt) { mood_.playEff_Vui(dt); }

    // --- listening (the host listens; the room starts and stops it) ------------------------------
    void startKyChatling(float dt = 0.0f);
    void stopKyChatling() override;
    void delayStartChatling(float seconds) override;
    bool isDialogOpen() const override { return dialogOpen_; }

    // --- handlers --------------------------------------------------------------------------------
    void goRoom1(qe::Ref* sender);
    void goRoom2(qe::Ref* sender);
    void goRoom3(qe::Ref* sender);
    void goRoom4(qe::Ref* sender);
    void goStore(qe::Ref* sender);
    void goInfor(qe::Ref* sender);
    void goDaily(qe::Ref* sender);
    void goEvent(qe::Ref* sender);
    void goGame(qe::Ref* sender);
    void goRecord(qe::Ref* sender);
    void onSound(qe::Ref* sender);

    // --- touches ---------------------------------------------------------------------------------
    bool onTouchBegan(qe::Touch* touch, qe::Event* event);
    void onTouchMoved(qe::Touch* touch, qe::Event* event);
    void updateTouchPet(float dt);
    void onFinish_Cu(qe::GAFObject* part);
    void onFinish_NotOk(qe::GAFObject* part);
    void onFinish_Listening(qe::GAFObject* part);
    void touchEnable(float dt);
    void moveEnable(float dt);

    // --- custom events ---------------------------------------------------------------------------
    void onStartAniListen();
    void delayLangTaiNghe(float dt);
    void onStartTalkingAgain();
    void onRefreshRoom();
    void delayRefreshRoom(float dt);
    void onRecordingBlink();
    void onRecordingDismissed();

    // --- what tests, the simulator and later screens read ----------------------------------------
    struct TouchZones {
        qe::Rect leftSlap, rightSlap, leftLeg, rightLeg;
    };
    const TouchZones& touchZones() const { return zones_; }
    qe::Sprite* touchSprite() const { return touchSprite_; }
    bool isPetTouchEnabled() const { return touchEnabled_; }
    bool isTouchPending() const { return touchPending_; }
    bool isTickling() const { return tickling_; }
    bool isRealTickle() const { return realTickle_; }
    float workingMood() const { return workingMood_; }
    int idleFrames() const { return idleFrames_; }
    int legSoundId() const { return legSoundId_; }
    // Room i's bar, label and icon (i from 1 to 4); null outside that range or before they exist.
    qe::ProgressTimer* bar(int room) const;
    qe::ui::Text* label(int room) const;
    qe::ui::ImageView* icon(int room) const;
    qe::ProgressTimer* ring() const { return ring_; }
    qe::ui::Text* coinLabel() const { return coinLB_; }
    qe::ui::Text* levelLabel() const { return labelLevel_; }
    qe::ui::Button* soundButton() const { return btSound_; }
    qe::ui::Button* recordButton() const { return btRecord_; }
    qe::Node* dailyStar() const { return dailyStar_; }
    qe::Node* eventStar() const { return eventStar_; }
    const PetAnimationList& shownAnimations() const { return shown_; }
    PetMood& mood() { return mood_; }

protected:
    explicit RoomBase(const RoomDefinition& definition);
    ~RoomBase() override;

    // --- what a room adds --------------------------------------------------------------------------
    // The room's own handlers ("goTam", "goSleep", ...); an empty function for a name it lacks.
    virtual qe::ui::Widget::ClickCallback roomHandler(std::string_view name);
    // Runs after the frame's entering set-up (not when the room comes back under a dialog).
    virtual void onRoomEntered() {}
    // Touches on the pet are ignored meanwhile (eating, the toilet, a sleep animation).
    virtual bool isPetBusy() const { return false; }
    // Whether the host may listen now (not in the bath, not while the pet sleeps).
    virtual bool canListen() const { return true; }
    // Sounds of the room's own activity, stopped before slaps and dialogs (the kitchen's eating).
    virtual void stopRoomSounds() {}
    // Whether a dialog may open now (not while the bath is open).
    virtual bool mayOpenDialog() const { return true; }
    // Before going to another room (the bathroom closes the bath, the bedroom wakes the pet).
    virtual void beforeLeavingForRoom() {}
    // The room's own button: shows the labels (the bathroom closes the bath instead when it is open).
    virtual void onOwnRoomButton() { hienLabelPer(); }

    PetAnimationList& shownList() { return shown_; }

    // A layout node of the room's file (logged when missing), for the rooms' own lookups.
    template <typename T>
    T* lookUpNode(std::string_view name) const;

    // The white fade into room `number`; false (logged) when its layout cannot be built.
    bool replaceWithRoom(int number, float fadeSeconds);
    // Plays "fx_button.mp3" (heard whatever "kSoundMute" holds: the engine volume is 0 then).
    static void playButtonSound();

private:
    static const std::array<toolkit::HandlerEntry<RoomBase>, 11> kHandlers;

    void goRoom(int number);
    // Stops listening, the need sounds' pending plays are refreshed, the dialog flag is set and the
    // dialog's layout is added over the room. Nothing (one log line) when the layout is missing.
    void openDialog(std::string_view handler, std::string_view file);
    void lookUpNodes();
    void createTouchZones();
    void registerRoomEvents();
    void addRoomListener(const std::string& name, void (RoomBase::*handler)());
    // The frame's common stop before a slap or a leg touch.
    void stopBeforeTouchReaction();
    void startTickle();
    void endTickle();
    void showLabel(qe::ui::Text* label);
    void scheduleLabelFade();
    void showStar(qe::Node* star, bool shown);
    void setSoundPicture(bool muted);

    RoomDefinition definition_;
    PetAnimationList shown_;
    PetMood mood_;
    int didLoadCount_ = 0;

    // Layout nodes (owned by the room's tree).
    std::array<qe::ui::Text*, kRoomCount> labels_{};
    std::array<qe::ui::Button*, kRoomCount> roomButtons_{};
    std::array<qe::ui::ImageView*, kRoomCount> icons_{};
    qe::ui::Button* btNgu_ = nullptr;
    qe::ui::Button* btThuc_ = nullptr;
    qe::ui::Button* btTam_ = nullptr;
    qe::ui::Button* btRecord_ = nullptr;
    qe::ui::Button* btStore_ = nullptr;
    qe::ui::Text* coinLB_ = nullptr;
    qe::Node* levelBadge_ = nullptr;
    qe::ui::Text* labelLevel_ = nullptr;
    qe::ui::Button* btSound_ = nullptr;
    qe::Node* dailyStar_ = nullptr;
    qe::ui::Button* btEvent_ = nullptr;
    qe::Node* eventStar_ = nullptr;
    qe::Node* background_ = nullptr;

    // Made in code (children of the room).
    std::array<qe::ProgressTimer*, kRoomCount> bars_{};
    qe::ProgressTimer* ring_ = nullptr;
    qe::Sprite* touchSprite_ = nullptr;
    TouchZones zones_;
    bool roomEventsRegistered_ = false;

    // Touch and tickle state.
    bool touchEnabled_ = false;
    bool touchPending_ = false;
    bool tickling_ = false;
    bool tickleHandled_ = false;
    bool realTickle_ = false;
    bool tickleWithoutAnimation_ = false;  // the tickle's animation could not be shown
    float workingMood_ = 0.0f;
    qe::Vec2 firstMove_;
    bool moved_ = false;
    qe::Vec2 lastPoint_;
    qe::Vec2 currentPoint_;
    int idleFrames_ = 0;
    int legSoundId_ = 0;
    bool dialogOpen_ = false;
    bool tickleTinted_ = false;
};

template <typename T>
T* RoomBase::lookUpNode(std::string_view name) const {
    return toolkit::lookUp<T>(this, name, definition_.layoutFile);
}
