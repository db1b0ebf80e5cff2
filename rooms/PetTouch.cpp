/*
 * Turns finger input on the pet into slaps, leg touches and tickles, and controls when one may
 * follow another. onTouchBegan answers taps at once, while onTouchMoved only records points and
 * starts a tickle; from then on a per-frame timer compares those points, raises the mood and
 * decides when to stop. The finish callbacks come from the shown animation, or from endTickle when
 * there is none, and lead to moveEnable after a pause. createTouchZones has to run first, since
 * taps stay disabled until it has.
 */
#include "rooms/PetTouch.h"

#include <cmath>

#include "engine/anim/GAFObject.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "pet/PetAnimationList.h"
#include "pet/PetMood.h"
#include "pet/PetPerCent.h"
#include "rooms/ListeningLoop.h"
#include "rooms/RoomActivity.h"
#include "rooms/RoomHud.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"

namespace {

constexpr char kSlapSound[] = "eff_touch_tat.mp3";
constexpr char kLegSound[] = "eff_touch_leg.mp3";
constexpr char kTouchSprite[] = "sp_Pet.png";
constexpr char kTouchEnableKey[] = "touchEnable";
constexpr char kMoveEnableKey[] = "moveEnable";

bool soundMuted() { return DataManager::getInstance()->getBoolWithKey(keys::kSoundMute); }

}  // namespace

PetTouch::PetTouch(qe::Node& owner, const Options& options, RoomHud& hud, ListeningLoop& listening, PetMood& mood,
                   PetAnimationList& shown, RoomActivity& activity, ShowReaction showReaction)
    : owner_(owner),
      options_(options),
      hud_(hud),
      listening_(listening),
      mood_(mood),
      shown_(shown),
      activity_(activity),
      showReaction_(std::move(showReaction)) {}

void PetTouch::createTouchZones() {
    // The sprite is made once; a later entering only places it again and enables taps.
    if (!touchSprite_) {
        touchSprite_ = qe::Sprite::create(kTouchSprite);
        touchSprite_->setOpacity(0);
        owner_.addChild(touchSprite_);
    }
    placeTouchZones();
    touchEnabled_ = true;
}

void PetTouch::placeTouchZones() {
    if (!touchSprite_) return;
    const qe::Size screen = KyLib::getSizeScreen();
    touchSprite_->setPosition({0.5f * screen.width, options_.touchSpriteY * screen.height});
    const qe::Rect box = touchSprite_->getBoundingBox();
    const float ox = box.origin.x, oy = box.origin.y;
    const float w = touchSprite_->getContentSize().width, h = touchSprite_->getContentSize().height;
    // For a 300 by 400 box the cheeks cover x 50 to 150 and 150 to 250, y 160 to 360, and the legs
    // x 75 to 150 and 150 to 225, y 0 to 200, all from the box's corner. The two pairs overlap
    // between y 160 and 200; onTouchBegan tests the cheeks first, so a slap wins there.
    zones_.leftSlap = {ox + w / 6, oy + 2 * h / 5, w / 3, h / 2};
    zones_.rightSlap = {ox + w / 2, oy + 2 * h / 5, w / 3, h / 2};
    zones_.leftLeg = {ox + w / 4, oy, w / 4, h / 2};
    zones_.rightLeg = {ox + w / 2, oy, w / 4, h / 2};
}

void PetTouch::stopLegSound() {
    if (legSoundId_ == 0) return;
    qe::AudioEngine::getInstance().stopEffect(legSoundId_);
    legSoundId_ = 0;
}

void PetTouch::stopBeforeTouchReaction() {
    listening_.stopKyChatling();
    KySoundManager::getInstance()->stopEffect(PetMood::kTickleSound);
    stopLegSound();
    mood_.stopEffPetUpdate();
    activity_.stopSounds();
}

bool PetTouch::onTouchBegan(qe::Touch* touch, qe::Event*) {
    const qe::Vec2 point = owner_.convertToNodeSpace(touch->getLocation());
    firstMove_ = lastPoint_ = currentPoint_ = point;
    touchPending_ = true;
    moved_ = false;
    const bool left = zones_.leftSlap.containsPoint(point);
    const bool onCheek = left || zones_.rightSlap.containsPoint(point);
    // The activity is asked first and may use the touch itself. touchPending_ is already set, so
    // the same finger can still start a tickle by moving once the pet is not busy.
    if (activity_.takesPetTouch(onCheek) || activity_.isPetBusy()) return true;

    if (onCheek) {
        if (!touchEnabled_) return true;
        stopBeforeTouchReaction();
        touchEnabled_ = false;
        idleFrames_ = 0;
        showReaction_(left ? "touch_tatL" : "touch_tatR", Reaction::Touch);
        owner_.scheduleOnce([this](float dt) { touchEnable(dt); }, kTouchPauseSeconds, kTouchEnableKey);
        KySoundManager::getInstance()->playEffect(kSlapSound);
    } else if (options_.legZone && (zones_.leftLeg.containsPoint(point) || zones_.rightLeg.containsPoint(point))) {
        if (!touchEnabled_) return true;
        stopBeforeTouchReaction();
        touchEnabled_ = false;
        owner_.scheduleOnce([this](float dt) { touchEnable(dt); }, kTouchPauseSeconds, kTouchEnableKey);
        showReaction_("touch_leg", Reaction::Touch);
        legSoundId_ = KySoundManager::getInstance()->playEffect(kLegSound);
    }
    // The touch is always claimed.
    return true;
}

void PetTouch::onTouchMoved(qe::Touch* touch, qe::Event*) {
    const qe::Vec2 point = owner_.convertToNodeSpace(touch->getLocation());
    if (!moved_) {
        // The distance is measured from the first move, not from the touch down: with a first move
        // at x 104, a tickle needs x at 111 or more, or 97 or less, or the same distance on y.
        firstMove_ = point;
        moved_ = true;
    }
    const bool far =
        std::fabs(point.x - firstMove_.x) >= kTickleMinMove || std::fabs(point.y - firstMove_.y) >= kTickleMinMove;
    const bool onBody = zones_.leftSlap.containsPoint(point) || zones_.rightSlap.containsPoint(point);
    // Other moves leave the current point alone, so they count as still frames of a tickle.
    if (!far || !onBody || !touchPending_ || activity_.isPetBusy()) return;
    currentPoint_ = point;
    if (!tickling_) startTickle();
}

void PetTouch::startTickle() {
    KySoundManager& sounds = *KySoundManager::getInstance();
    // Sounds are silenced before the looping tickle sound starts below; the other way round it
    // would be cut off at once.
    sounds.stopAllEffect();
    tickling_ = true;
    realTickle_ = true;
    tickleHandled_ = false;
    tickleWithoutAnimation_ = false;
    workingMood_ = PetPerCent::getInstance()->getPerBuon();
    const bool accepted = PetPerCent::getInstance()->getPerVesinh() > kTickleToiletAbove;
    // A refusal leaves tickling_ set, so further moves cannot restart it while it plays. With no
    // frame timer to call endTickle, moveEnable clears the flag, and realTickle_ being false lets
    // listening resume there.
    if (!accepted) realTickle_ = false;

    shown_.unscheduleRemoval();
    if (options_.tickleStopsEverything) {
        stopLegSound();
        sounds.stopEffect(PetMood::kTickleSound);
        mood_.stopEffPetUpdate();
    }
    listening_.stopKyChatling();
    if (options_.tickleStopsEverything) sounds.stopAllKySound();

    if (accepted) {
        // With no part to report the end, endTickle has to finish the reaction itself.
        tickleWithoutAnimation_ = !showReaction_("touch_cu", Reaction::Tickle);
        owner_.schedule([this](float dt) { updateTouchPet(dt); }, kTickleKey);
        sounds.playEffect(PetMood::kTickleSound, true);
    } else {
        // The pet needs the toilet: it refuses, and no tickle frames run.
        showReaction_("touch_notok", Reaction::NotOk);
    }
}

void PetTouch::updateTouchPet(float) {
    const qe::Vec2 delta = currentPoint_ - lastPoint_;
    lastPoint_ = currentPoint_;

    // Still frames raise the mood too, so the last 45 can add up to 9 points. From 99.9 the next
    // step gives 100.1, which is cut to 100 and not stored.
    workingMood_ += kTickleMoodStep;
    if (workingMood_ > 100.0f) {
        // Full: the display and the stored mood stay as they are; the still frames still count.
        workingMood_ = 100.0f;
    } else {
        PetPerCent::getInstance()->setPerBuon(kTickleMoodStep);
        hud_.showTickleMood(workingMood_);
    }

    if (delta == qe::Vec2{})
        ++idleFrames_;
    else
        idleFrames_ = 0;
    // The still frames must be consecutive, as one recorded movement sets the count back to 0.
    if (idleFrames_ >= kTickleIdleFrames) endTickle();
}

void PetTouch::endTickle() {
    idleFrames_ = 0;
    // Cleared before onFinish_Cu can run, which would otherwise take the tickle as still going and
    // return early.
    tickling_ = false;
    // The same finger cannot start another tickle; a new touch has to begin first.
    touchPending_ = false;
    realTickle_ = false;
    owner_.unschedule(kTickleKey);
    mood_.unscheduleUpdateStatusPetDelay();
    hud_.resetTickleTint();
    // No animation to report its end: end the reaction here.
    if (tickleWithoutAnimation_) onFinish_Cu(nullptr);
}

void PetTouch::onFinish_Cu(qe::GAFObject* part) {
    if (tickling_) {
        // The tickle animation loops by hand for as long as the tickle runs.
        if (part) part->start();
        return;
    }
    // Every part reports its end; the first one ends the reaction.
    if (tickleHandled_) return;
    // Stays set until the next startTickle, so the mood loop and the pause timer are started once
    // per tickle.
    tickleHandled_ = true;
    KySoundManager::getInstance()->stopEffect(PetMood::kTickleSound);
    mood_.updateStatusPetDelay(0.0f);
    owner_.scheduleOnce([this](float dt) { moveEnable(dt); }, kTouchPauseSeconds, kMoveEnableKey);
}

void PetTouch::onFinish_NotOk(qe::GAFObject*) {
    if (options_.notOkStopsRoomSounds) KySoundManager::getInstance()->stopAllKySound();
    mood_.updateStatusPetDelay(0.0f);
    owner_.scheduleOnce([this](float dt) { moveEnable(dt); }, kTouchPauseSeconds, kMoveEnableKey);
}

void PetTouch::touchEnable(float) { touchEnabled_ = true; }

void PetTouch::moveEnable(float) {
    // If a new accepted tickle began during the pause, realTickle_ is set again and the host must
    // not start listening during it.
    if (!soundMuted() && !realTickle_) listening_.delayStartChatling(kListenAgainAfter);
    tickling_ = false;
}
