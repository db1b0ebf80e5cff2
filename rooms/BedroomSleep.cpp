/*
 * Moves the pet between bed and waking and applies the wake-up pill, with the stored flag
 * kPetIsSleep as the record of sleep that outlives the room. A lamp tap enters goSleep, which
 * flips the flag, redraws the lamp through showLamp and, for a tired pet, hands a one-shot
 * animation to playAni_Ngu. That method stops the mood timers and sets locked_; onFinish_NguAC
 * clears the lock and asks for the mood and for listening again. The pill in unSleep goes its own
 * way: it stores payment and rest first, then animates the bar and icon.
 */
#include "rooms/BedroomSleep.h"

#include "dialogs/Alert.h"
#include "engine/action/Actions.h"
#include "engine/anim/GAFObject.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "pet/PetAnimation.h"
#include "pet/PetAnimationList.h"
#include "pet/PetPerCent.h"
#include "rooms/RoomBase.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr int kRestBar = 4;  // the bedroom's bar, label and icon show the rest
// Passed to delayStartChatling at the end of a one-shot sleep animation, falling asleep included,
// not just after waking.
constexpr float kListenAfterWaking = 2.0f;
constexpr float kIconTintDelay = 0.5f;
constexpr float kIconTintSeconds = 1.0f;
constexpr int kSparkleZ = 1000;

DataManager& data() { return *DataManager::getInstance(); }
KySoundManager& sounds() { return *KySoundManager::getInstance(); }
bool asleep() { return data().getBoolWithKey(keys::kPetIsSleep); }
bool muted() { return data().getBoolWithKey(keys::kSoundMute); }

}  // namespace

// An unknown name gives an empty callback. The handlers capture this, so the part must outlive the
// buttons they are bound to.
qe::ui::Widget::ClickCallback BedroomSleep::handlerFor(std::string_view name) {
    if (name == "goSleep") return [this](qe::Ref* sender) { goSleep(sender); };
    if (name == "unSleep") return [this](qe::Ref* sender) { unSleep(sender); };
    return {};
}

void BedroomSleep::onEnter() { KyLib::isCancelPush = false; }

void BedroomSleep::onRoomEntered() {
    // Sleep outlives the game: the lamp, the dark layer and the music come back from the store.
    const bool s = asleep();
    // Called for an awake pet too, so that the buttons and the dark layer agree with the store
    // whatever visibility the layout gave them.
    showLamp(s);
    if (s && !muted()) qe::AudioEngine::getInstance().playBackgroundMusic(kNightMusic, true);
}

// Nodes the layout lacks are skipped. The visibility set on "btThuc" is more than a picture:
// goSleep reads it to decide which way the next tap goes.
void BedroomSleep::showLamp(bool sleeping) {
    if (qe::Node* off = toolkit::findDescendant(&room_, "btThuc")) off->setVisible(sleeping);
    if (qe::Node* on = toolkit::findDescendant(&room_, "btNgu")) on->setVisible(!sleeping);
    if (qe::Node* dark = toolkit::findDescendant(&room_, "layerSleep")) dark->setVisible(sleeping);
}

// The limit is strict: with the flag set, a rest of 97.9 counts as tired, exactly 98 does not.
bool BedroomSleep::asleepAndTired() const {
    // The rest value is the one the mood loop last read (on entering and every 120 s), as it decides
    // between sleeping and the awake moods; a touch does not read and store it again.
    return asleep() && PetPerCent::getInstance()->sleep < kAwakeFrom;
}

// Tests the flag alone, unlike isPetBusy: a rested pet lying in the dark is not busy, yet the host
// still does not listen.
bool BedroomSleep::canListen() const { return !asleep(); }

bool BedroomSleep::isPetBusy() const { return locked_ || asleepAndTired(); }

// Returning true claims the touch. While a one-shot plays the touch is claimed without a reaction,
// so that a second animation cannot replace the running one.
bool BedroomSleep::takesPetTouch(bool onCheek) {
    if (locked_) return true;
    if (!asleepAndTired()) return false;
    if (onCheek) {
        // This sets locked_, so further taps on the cheek end at the first test until the
        // animation is over.
        playAni_Ngu("ngu_touch", false, Kind::OneShot);
        sounds().playEffect("eff_ngu_touch.mp3");
    }
    return true;
}

// Stored before the room changes, so that the next room does not find a sleeping pet. Closing the
// game does not pass here, which is why onRoomEntered may find the flag still set.
void BedroomSleep::beforeLeavingForRoom() { data().setBoolWithKey(keys::kPetIsSleep, false); }

void BedroomSleep::goSleep(qe::Ref*) {
    if (locked_) return;
    KySoundManager& s = sounds();
    s.playEffect("eff_turnlamp.mp3");
    PetPerCent& pet = *PetPerCent::getInstance();
    // Read once through getPerSleep, unlike the field used in asleepAndTired, so that music,
    // animation and sound agree for the whole tap.
    const bool tired = pet.getPerSleep() < kAwakeFrom;
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();

    const qe::Node* off = toolkit::findDescendant(&room_, "btThuc");
    // The direction comes from what the screen shows, not from the flag; showLamp keeps the two in
    // step. Without this button in the layout, a tap takes the bed branch.
    if (off && off->isVisible()) {
        // Lamp on: the pet wakes.
        if (tired) audio.stopBackgroundMusic();
        // Cleared before the animation starts, because onFinish_NguAC asks for a new mood and that
        // must find the pet awake.
        data().setBoolWithKey(keys::kPetIsSleep, false);
        showLamp(false);
        if (tired) {
            playAni_Ngu("ngu_tinh", false, Kind::OneShot);
            s.playEffect("eff_ngu_tinh.mp3");
        }
        return;
    }

    // Lamp off: to bed.
    if (tired) {
        room_.stopEffPetUpdate();
        s.stopAllEffect();
        // stopAllEffect has just cut off the lamp click begun at the top, so the click is started
        // again.
        s.playEffect("eff_turnlamp.mp3");
        if (!muted()) audio.playBackgroundMusic(kNightMusic, true);
    } else if (!muted()) {
        audio.playBackgroundMusic(kNightMusicAwake, true);
    }
    data().setBoolWithKey(keys::kPetIsSleep, true);
    showLamp(true);
    if (tired) {
        playAni_Ngu("ngu_start", false, Kind::OneShot);
        s.playEffect("eff_ngu_start.mp3");
    }
    room_.stopKyChatling();
}

// Both mood timers stop first, so that the mood loop cannot replace the animation. A OneShot gets
// them back through onFinish_NguAC; after a Loop nothing here restarts them or sets the lock, so
// that is left to the caller.
void BedroomSleep::playAni_Ngu(const std::string& name, bool looped, Kind kind) {
    room_.mood().unscheduleUpdateStatusPetDelay();
    room_.mood().unscheduleStatusOfPet();
    PetAnimation* pet = PetAnimation::createNgu(name, looped);
    shown_.show(pet, room_, PetAnimationList::roomPosition(room_.definition().petOffsetY), RoomBase::kZPet);
    if (kind != Kind::OneShot) return;
    // Set before the head is looked up, because the branch without a head calls onFinish_NguAC at
    // once, and the lock must end up open.
    locked_ = true;
    if (qe::GAFObject* head = pet ? pet->getHead() : nullptr) {
        head->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { onFinish_NguAC(object); });
        return;
    }
    // Nothing would ever report the end: the lamp and the touches must not stay locked.
    qe::logWarning("room 4: sleep animation \"%s\" has no head; it ends at once", name.c_str());
    onFinish_NguAC(nullptr);
}

// Common end of the three one-shots; the argument is unused, so null is fine. After "ngu_start"
// the flag is still set, so canListen keeps answering false although listening is requested here.
void BedroomSleep::onFinish_NguAC(qe::GAFObject*) {
    locked_ = false;
    room_.updateStatusPetDelay();
    room_.delayStartChatling(kListenAfterWaking);
}

void BedroomSleep::unSleep(qe::Ref*) {
    KySoundManager& s = sounds();
    s.playEffect("fx_button.mp3");
    DataManager& d = data();
    const std::string pillKey = keys::numbered(keys::kFood, kPillFood);
    const int pills = d.getIntergerWithKey(pillKey);
    PayManager& wallet = *PayManager::getInstance();
    // Pills go before coins. Without a pill 24 coins are refused and 25 are enough; with one pill
    // the balance is not looked at.
    if (pills <= 0 && wallet.getXu() < kPillPrice) {
        if (auto* alert = dynamic_cast<Alert*>(toolkit::createNode(Alert::kLayoutFile))) {
            alert->setContent("You don't have enough coins", "Ok", "Close");
            alert->setAlertOneButton();
            alert->show();
        }
        return;
    }
    s.playEffect("eff_thuoc.mp3");
    {
        // The pill or the coins, and the rest they buy, reach the disk together.
        DataManager::Transaction pill = d.beginTransaction();
        if (pills > 0)
            d.setIntergerWithKey(pillKey, pills - 1);
        else
            wallet.congXu(-kPillPrice);
        // The argument is a change, not a level, as in feeding::eat, where -100 and then 100 lead
        // to 0 and back to full. Adding 100 is therefore enough from any rest.
        PetPerCent::getInstance()->setPerSleep(100.0f);
        if (!pill.commit()) qe::logError("room 4: the wake-up pill could not be stored; the disk refused");
    }
    if (pills <= 0) room_.setCoinLB();

    room_.mood().unscheduleStatusOfPet();
    RoomHud& hud = room_.hud();
    if (qe::ProgressTimer* bar = hud.bar(kRestBar)) {
        // A movement still running would go on writing its own percentages against the new one.
        bar->stopAllActions();
        bar->runAction(
            qe::Sequence::create(qe::ProgressTo::create(kPillBarSeconds, 100.0f), qe::CallFunc::create([this, bar] {
                                     bar->setPercentage(100.0f);
                                     if (qe::Node* hint = toolkit::findDescendant(&room_, "gay2"))
                                         hint->setVisible(false);
                                 })));
    }
    // The tint runs from 0.5 s to 1.5 s, so it ends half a second after the bar is full.
    if (qe::ui::ImageView* icon = hud.icon(kRestBar))
        icon->runAction(qe::Sequence::create(qe::DelayTime::create(kIconTintDelay),
                                             qe::TintTo::create(kIconTintSeconds, qe::Color3B::WHITE)));
    room_.updateStatusPetDelay();
    if (qe::ParticleSystemQuad* sparkle = qe::ParticleSystemQuad::create("unsleep1.plist")) {
        const qe::Size visible = KyLib::getSizeScreen();
        sparkle->setPosition({visible.width * 0.5f, visible.height * 0.45f});
        room_.addChild(sparkle, kSparkleZ);
        // Removes itself after its 4 s; otherwise the room would collect one emitter per pill.
        sparkle->runAction(qe::Sequence::create(qe::DelayTime::create(kPillSparkleSeconds), qe::RemoveSelf::create()));
    }
}
