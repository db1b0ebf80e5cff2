/*
 * Runs a home room as a scene: wires the parts together, follows the scene's life cycle and puts
 * pet animations on screen. Loading the layout attaches listeners and finds the nodes that
 * entering relies on. Entering builds the display and starts the mood timers; the end of the
 * transition adds the room's own events and starts listening. An open dialog is the shared
 * condition: while navigation_ reports one, the room counts as merely covered, so it skips its
 * setup on entering and keeps its pet on exit.
 */
#include "rooms/RoomBase.h"

#include "engine/anim/GAFObject.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "host/GAHelper.h"
#include "pet/PetAnimation.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "toolkit/NodeLookup.h"

namespace {

constexpr char kListenAnimationKey[] = "delayLangTaiNghe";
constexpr char kReactionEndKey[] = "touchAniPetEnd";

DataManager& data() { return *DataManager::getInstance(); }

// The parts' options, with what they share taken from the room's own fields.
RoomHud::Options hudOptions(const RoomDefinition& definition) {
    // The copied string_view still points at the definition's characters, so the text behind
    // layoutFile must live as long as the room, as a string literal does.
    RoomHud::Options options = definition.hud;
    options.layoutFile = definition.layoutFile;
    return options;
}

RoomNavigation::Options navigationOptions(const RoomDefinition& definition) {
    RoomNavigation::Options options = definition.navigation;
    options.number = definition.number;
    return options;
}

}  // namespace

// Members are built in the order the header declares them, so hud_, listening_ and mood_ exist
// before navigation_ and touch_ receive them. noActivity_ is declared ahead of activity_, so the
// reference can bind to it when the room passes null, and later calls need no null check.
RoomBase::RoomBase(const RoomDefinition& definition, RoomActivity* activity)
    : definition_(definition),
      activity_(activity ? *activity : noActivity_),
      shown_(*this),
      mood_(*this, *this, definition.number),
      hud_(*this, hudOptions(definition)),
      listening_(*this, definition.listening, [this] { return activity_.canListen(); }),
      navigation_(*this, navigationOptions(definition), hud_, listening_, mood_, activity_),
      touch_(*this, definition.touch, hud_, listening_, mood_, shown_, activity_,
             [this](const std::string& name, Reaction kind) { return touchAniPet(name, false, kind); }) {}

RoomBase::~RoomBase() = default;

// --- layout ----------------------------------------------------------------------------------------

qe::ui::Widget::ClickCallback RoomBase::onLocateClickCallback(const std::string& callbackName) {
    // The frame is asked first, so an activity cannot take over a name that navigation_ already
    // handles.
    if (qe::ui::Widget::ClickCallback frame = navigation_.handlerFor(callbackName)) return frame;
    if (qe::ui::Widget::ClickCallback own = activity_.handlerFor(callbackName)) return own;
    // The %s reads up to a terminating null, which a string_view does not promise, so layoutFile
    // has to view a null-terminated string.
    qe::logError("layout \"%s\": room %d has no handler \"%s\"", definition_.layoutFile.data(), definition_.number,
                 callbackName.c_str());
    return {};
}

void RoomBase::didLoadFromCSB() {
    ++didLoadCount_;
    GAHelper::report(definition_.screenName, "", "");

    qe::EventDispatcher& dispatcher = qe::Director::getInstance().getEventDispatcher();
    qe::EventListenerTouchOneByOne* touches = qe::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](qe::Touch* touch, qe::Event* event) { return touch_.onTouchBegan(touch, event); };
    touches->onTouchMoved = [this](qe::Touch* touch, qe::Event* event) { touch_.onTouchMoved(touch, event); };
    touches->onTouchEnded = [](qe::Touch*, qe::Event*) {};
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    addRoomListener("event.videorecordingstarted", [this] { navigation_.onRecordingBlink(); });
    addRoomListener("event.videorecordingstopped", [this] { navigation_.onRecordingBlink(); });
    addRoomListener("event.videorecordingshowed", [] {});
    addRoomListener("event.videorecordingdismissed", [this] { navigation_.onRecordingDismissed(); });

    hud_.lookUpNodes();
    // The lamp and bath buttons are in every room's layout; only the bedroom and the bathroom use
    // them, through their own lookups.
    for (const char* name : {"btNgu", "btThuc", "btTam"})
        toolkit::lookUp<qe::ui::Button>(this, name, definition_.layoutFile);
    navigation_.lookUpNodes(definition_.layoutFile);

    refreshPetName();
}

void RoomBase::refreshPetName() {
    if (auto* name = dynamic_cast<qe::ui::Text*>(toolkit::findDescendant(this, "lbName")))
        name->setString(data().getStringWithKey(keys::kNamePet));
}

// The handler is moved into the listener and outlives this call, so it may capture the room but no
// local by reference.
void RoomBase::addRoomListener(const std::string& name, std::function<void()> handler) {
    // Listeners of the scene graph: paused while the room is not running, gone with it.
    qe::EventListenerCustom* listener =
        qe::EventListenerCustom::create(name, [handler = std::move(handler)](qe::EventCustom*) { handler(); });
    qe::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// --- life cycle ------------------------------------------------------------------------------------

void RoomBase::onEnter() {
    qe::Scene::onEnter();
    // Runs on every entering, also on the return from a pushed scene, whereas onRoomEntered below
    // follows a full setup.
    activity_.onEnter();
    setContentSize(KyLib::getSizeScreen());
    qe::ui::Helper::doLayout(this);

    // The coins and stars are refreshed ahead of the dialog check, because a return from a pushed
    // scene stops there and would otherwise keep showing old values.
    hud_.setCoinLB();
    KyLib::roomID = definition_.number;
    KyLib::numCall_Clothes_ID = 1;
    hud_.updateDailyEvent();
    qe::AudioEngine::getInstance().stopBackgroundMusic();

    // Back from a scene pushed over the room: everything is still set up.
    if (navigation_.isDialogOpen()) return;

    navigation_.prepareOnEnter();
    // On the first entering this creates the bars and the ring, so it has to come before
    // setLevelForPet, which skips the growth while there is no ring.
    hud_.prepareOnEnter();

    resetBoolIsStatusPet();
    setStatusOfPet(0.0f);
    mood_.scheduleStatusOfPet();
    hud_.setLevelForPet();
    hud_.scheduleLabelFade();

    touch_.createTouchZones();
    activity_.onRoomEntered();
}

void RoomBase::onEnterTransitionDidFinish() {
    qe::Scene::onEnterTransitionDidFinish();
    if (navigation_.isDialogOpen()) return;
    registerRoomEvents();
    const bool muted = data().getBoolWithKey(keys::kSoundMute);
    hud_.setSoundPicture(muted);
    if (!muted) listening_.startKyChatling();
}

void RoomBase::registerRoomEvents() {
    // Once per room: a room entered again (back from a pushed scene) keeps its listeners.
    if (roomEventsRegistered_) return;
    roomEventsRegistered_ = true;
    const int n = definition_.number;
    addRoomListener(KyLib::roomEventName(KyLib::RoomEvent::AniListen, n), [this] { onStartAniListen(); });
    addRoomListener(KyLib::roomEventName(KyLib::RoomEvent::TalkingAgain, n), [this] { onStartTalkingAgain(); });
    addRoomListener(KyLib::roomEventName(KyLib::RoomEvent::RefreshRoom, n), [this] { navigation_.onRefreshRoom(); });
}

void RoomBase::onExitTransitionDidStart() {
    qe::Scene::onExitTransitionDidStart();
    listening_.onLeave();
    // Drops the label fade, a listening animation still waiting out its 0.1 s and the pending end
    // of a headless reaction, so that none of them fires in a room being left.
    unscheduleAllCallbacks();
    KySoundManager::getInstance()->stopAllKySound();
    activity_.onLeave();
}

bool RoomBase::visibleSizeChanged(const qe::Size&) {
    setContentSize(KyLib::getSizeScreen());
    // Must precede followLayout, which copies the positions this layout pass gives the buttons and
    // the badge.
    qe::ui::Helper::doLayout(this);
    hud_.followLayout();
    touch_.placeTouchZones();
    // A pet animation is laid out for the width it was made at: it stays centred on the new one.
    const float width = KyLib::getSizeScreen().width;
    // On a screen 640 wide, an animation 480 wide goes to x = (640 - 480) * 0.5 = 80; one 800 wide
    // goes to -80 and overhangs both sides equally.
    for (const qe::RefPtr<PetAnimation>& pet : shown_.animations())
        pet->setPositionX((width - pet->getContentSize().width) * 0.5f);
    return true;
}

void RoomBase::onExit() {
    qe::Scene::onExit();
    // The counterpart of the early return in onEnter: with a dialog open the pet is not set up
    // again there, so it has to survive the exit.
    if (!navigation_.isDialogOpen()) shown_.clear();
}

// --- the pet ---------------------------------------------------------------------------------------

void RoomBase::playAniPet(const std::string& name) {
    // Looped and without a finish delegate: a mood animation runs until another replaces it, and
    // the mood timers are left alone, unlike in touchAniPet.
    shown_.show(PetAnimation::create(name, true), *this, PetAnimationList::roomPosition(definition_.petOffsetY), kZPet);
}

bool RoomBase::touchAniPet(const std::string& name, bool looped, Reaction kind) {
    // The mood loop waits until the reaction has ended.
    mood_.unscheduleUpdateStatusPetDelay();
    mood_.unscheduleStatusOfPet();

    PetAnimation* pet = PetAnimation::create(name, looped);
    shown_.show(pet, *this, PetAnimationList::roomPosition(definition_.petOffsetY), kZPet);

    if (kind == Reaction::Tickle) {
        // A tickle listens to each part, so onFinish_Cu can be called several times for one
        // animation. A null pet gives an empty list and takes the same path as a pet without
        // parts.
        const std::vector<qe::GAFObject*> parts = pet ? pet->parts() : std::vector<qe::GAFObject*>{};
        for (qe::GAFObject* part : parts)
            part->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { touch_.onFinish_Cu(object); });
        if (parts.empty())
            qe::logWarning("room %d: pet animation \"%s\" has no parts; the tickle ends with its last still frame",
                           definition_.number, name.c_str());
        return !parts.empty();
    }
    // The other reactions listen to the head alone, which gives them a single end to handle.
    qe::GAFObject* head = pet ? pet->getHead() : nullptr;
    if (head) {
        if (kind == Reaction::Listening)
            head->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { onFinish_Listening(object); });
        else
            head->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { touch_.onFinish_NotOk(object); });
        return true;
    }
    // Without a head nothing would ever report the end, and the mood loop would stay paused.
    qe::logWarning("room %d: pet animation \"%s\" has no head; its reaction ends at once", definition_.number,
                   name.c_str());
    // The end comes from a timer and not from inside this call, so the caller has its false before
    // the mood loop restarts.
    scheduleOnce(
        [this, kind](float) {
            if (kind == Reaction::Listening)
                onFinish_Listening(nullptr);
            else
                touch_.onFinish_NotOk(nullptr);
        },
        0.0f, kReactionEndKey);
    return false;
}

// Restarts the mood loop that touchAniPet paused. The part is ignored, so the headless case can
// pass null.
void RoomBase::onFinish_Listening(qe::GAFObject*) { updateStatusPetDelay(); }

// --- the room's events -----------------------------------------------------------------------------

void RoomBase::onStartAniListen() {
    stopEffPetUpdate();
    scheduleOnce([this](float dt) { delayLangTaiNghe(dt); }, kListenAnimationDelay, kListenAnimationKey);
}

// Not looped, so that the head reaches an end and onFinish_Listening gets its call.
void RoomBase::delayLangTaiNghe(float) { touchAniPet("Listen", false, Reaction::Listening); }

void RoomBase::onStartTalkingAgain() {
    navigation_.dialogClosed();
    stopEffPetUpdate();
    listening_.startKyChatling();
}
