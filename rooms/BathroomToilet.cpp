/*
 * Runs the bathroom's two special modes on top of the ordinary room: the pet's turn on the toilet
 * and the bath layer. Entering settles which applies: onEnter sets running_, then onRoomEntered
 * opens the bath or starts goWc, which leads through doorClosed to a repeating labelPerRunAction
 * until the count is full. Modes change by building the room again, so what must survive, the
 * isGoTam flag and the toilet need, is stored before reload. While running_ is set or the bath
 * flag is stored, the other entry points hold back.
 */
#include "rooms/BathroomToilet.h"

#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "pet/PetAnimation.h"
#include "pet/PetPerCent.h"
#include "rooms/Room3_Tam.h"
#include "rooms/RoomBase.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr int kToiletBar = 3;
// The stall is raised to 18 among the room's children; inside it the pet (2) lies behind the door
// (3), and the door behind the wall (4).
constexpr int kWcRunningZ = 18;
constexpr int kWcDoorZ = 3;
constexpr int kWcWallZ = 4;
constexpr int kWcPetZ = 2;
constexpr int kBathZ = 2;
constexpr float kSkewDegrees = 0.5f;
constexpr float kSkewSeconds = 0.3f;
constexpr float kShakePause = 6.0f;

DataManager& data() { return *DataManager::getInstance(); }
// Reads the stored flag, not bath_, so the answer is already true between the press in goTam and
// the creation of the layer in the fresh room.
bool bathOpen() { return data().getBoolWithKey(keys::isGoTam); }

// A missing node or one that is not a widget is passed over, because the cast then yields null.
void setEnabled(qe::Node* room, const char* name, bool enabled) {
    if (auto* button = dynamic_cast<qe::ui::Widget*>(toolkit::findDescendant(room, name))) button->setEnabled(enabled);
}

// Where the pet on the toilet sits, as a fraction of the width left of the group's origin: the
// taller the screen, the nearer the middle.
float toiletOffset() {
    const qe::Size device = KyLib::getDeviceScreen();
    // A zero width gives ratio 0 and so the widest offset. A 1080 x 1920 screen gives 1.78 and
    // 0.265; 1536 x 2048 gives 1.33 and 0.32.
    const float ratio = device.width > 0 ? device.height / device.width : 0.0f;
    if (ratio >= 1.77f) return 0.265f;
    if (ratio >= 1.45f) return 0.29f;
    return 0.32f;
}

}  // namespace

qe::ui::Widget::ClickCallback BathroomToilet::handlerFor(std::string_view name) {
    if (name == "goTam") return [this](qe::Ref* sender) { goTam(sender); };
    return {};
}

bool BathroomToilet::canListen() const { return !running_ && !bathOpen(); }

// The toilet does not block dialogs here; goWc disables the event and quest buttons instead.
bool BathroomToilet::mayOpenDialog() const { return !bathOpen(); }

// The flag is stored, so without this the next visit to the bathroom would open straight into the
// bath.
void BathroomToilet::beforeLeavingForRoom() { data().setBoolWithKey(keys::isGoTam, false); }

void BathroomToilet::onEnter() {
    // Decided before the frame's own set-up, whose mood tick must not reload the room for the toilet
    // that is about to run.
    PetPerCent& pet = *PetPerCent::getInstance();
    // Counts the time since the last read and refreshes the cached values; setPerVesinh leaves the
    // cache at the value before its change, so comparing without this could use an old number.
    pet.getPerAll();
    // The bath wins: with it open, even a very low toilet need does not start the toilet.
    running_ = !bathOpen() && pet.vesinh < kToiletBelow;
}

bool BathroomToilet::isPetBusy() const { return running_ || bathOpen(); }

void BathroomToilet::onRoomEntered() {
    if (bathOpen()) {
        openBath();
        return;
    }
    if (!running_) return;
    // The pet sits on the toilet instead of standing in the room.
    for (const qe::RefPtr<PetAnimation>& standing : room_.shownAnimations().animations()) standing->setVisible(false);
    if (qe::Node* corner = toolkit::findDescendant(&room_, "spR3_Tam")) corner->setVisible(false);
    goWc();
}

void BathroomToilet::openBath() {
    // The frame has refreshed the heads-up display and keeps its 120 s tick; the mood logic shows
    // no pet of its own in bath mode, the bath layer does.
    if (qe::Node* corner = toolkit::findDescendant(&room_, "spR3_Tam")) corner->setVisible(false);
    // The bath's own corner covers the whole screen; the room's picture under it would only cost.
    for (const char* name : {"btEvent", "btQuest", "BG"})
        if (qe::Node* button = toolkit::findDescendant(&room_, name)) button->setVisible(false);
    qe::Node* layer = toolkit::createNode(Room3_Tam::kLayoutFile);
    bath_ = dynamic_cast<Room3_Tam*>(layer);
    if (!bath_) {
        qe::logError("room 3: \"%s\" is not the bath; the bath stays closed", Room3_Tam::kLayoutFile.data());
        return;
    }
    const qe::Size visible = KyLib::getSizeScreen();
    // Anchored at its bottom centre and placed at half the visible width, so the layer stays
    // centred whatever the screen's width.
    bath_->setAnchorPoint({0.5f, 0.0f});
    bath_->setPosition({0.5f * visible.width, 0.0f});
    room_.addChild(bath_, kBathZ);
}

void BathroomToilet::goWc(float) {
    KySoundManager::getInstance()->stopAllKySound();
    setEnabled(&room_, "btEvent", false);
    setEnabled(&room_, "btQuest", false);
    // One draw picks both the sound and the movement: 2 also makes the stall shake in doorClosed.
    const int r = qe::Random::shared().nextInt(1, 2);
    char sound[32];
    std::snprintf(sound, sizeof sound, "eff_goWc%d.mp3", r);
    KySoundManager::getInstance()->playEffect(sound);
    running_ = true;
    room_.mood().unscheduleStatusOfPet();
    // Both timers must go, since a pending updateStatusPetDelay would schedule the 120 s tick
    // again and bring a mood animation into the room.
    room_.mood().unscheduleUpdateStatusPetDelay();
    room_.stopKyChatling();

    qe::Node* wc = toolkit::findDescendant(&room_, "wc");
    qe::Node* door = wc ? toolkit::findDescendant(wc, "wc_cua") : nullptr;
    if (!door) {
        // Without the door nothing would report its arrival: the toilet runs at once.
        qe::logWarning("room 3: no toilet door \"wc_cua\"; the toilet runs without it");
        doorClosed(r);
        return;
    }
    // The stall shows only while the toilet runs.
    wc->setVisible(true);
    wc->setLocalZOrder(kWcRunningZ);
    if (qe::Node* wall = toolkit::findDescendant(wc, "wc_tuong")) wall->setLocalZOrder(kWcWallZ);
    const qe::Vec2 home = door->getPosition();
    // The door starts at 0.4 of its resting x and slides back to it: with a home x of 500 it
    // starts at 200.
    door->setPositionX(home.x * 0.4f);
    door->setLocalZOrder(kWcDoorZ);
    door->runAction(qe::Sequence::create(qe::MoveTo::create(kDoorSeconds, home),
                                         qe::CallFunc::create([this, r] { doorClosed(r); })));
}

void BathroomToilet::doorClosed(int shake) {
    PetPerCent& pet = *PetPerCent::getInstance();
    // Truncated to whole points: 7.6 starts the count at 7, so 93 ticks reach 100 and the 94th
    // finishes.
    counter_ = static_cast<int>(pet.vesinh);
    RoomHud& hud = room_.hud();
    hud.anLabelPer();
    if (auto* label = dynamic_cast<qe::ui::Text*>(toolkit::findDescendant(&room_, "label_R3"))) {
        // Any running action is dropped and full opacity restored, so the label stays readable
        // while the count is written to it.
        label->stopAllActions();
        label->setOpacity(255);
        label->setVisible(true);
    }
    room_.unschedule("anLabelPer");
    room_.schedule([this](float dt) { labelPerRunAction(dt); }, kTickSeconds, kTickKey);

    qe::Node* wc = toolkit::findDescendant(&room_, "wc");
    // The tick is already scheduled, so without a stall the count still runs and ends in the
    // reload; only the picture is lacking.
    if (!wc) return;
    const int feet = data().getIntergerWithKey(keys::kChan);
    char name[32];
    std::snprintf(name, sizeof name, "gowc%d", feet);
    if (PetAnimation* sitting = PetAnimation::createOne(name, true)) {
        const qe::Size visible = KyLib::getSizeScreen();
        sitting->setPosition({-toiletOffset() * visible.width, -0.32f * visible.height});
        wc->addChild(sitting, kWcPetZ);
    }
    if (shake == 2) {
        // Built anew on each call, so the two bursts share no action objects. Each takes 4 x 0.3 =
        // 1.2 s, with 6 s between them.
        auto skews = [] {
            return qe::Sequence::create(qe::SkewTo::create(kSkewSeconds, -kSkewDegrees, -kSkewDegrees),
                                        qe::SkewTo::create(kSkewSeconds, kSkewDegrees, kSkewDegrees),
                                        qe::SkewTo::create(kSkewSeconds, -kSkewDegrees, -kSkewDegrees),
                                        qe::SkewTo::create(kSkewSeconds, kSkewDegrees, kSkewDegrees));
        };
        wc->runAction(qe::Sequence::create(skews(), qe::DelayTime::create(kShakePause), skews()));
    }
}

void BathroomToilet::labelPerRunAction(float) {
    RoomHud& hud = room_.hud();
    // Tested before counting up, so 100% stays on screen for one tick before the room reloads.
    if (counter_ > 99) {
        running_ = false;
        tinted_ = false;
        room_.unschedule(kTickKey);
        // Adding 100 clamps to a full need whatever the single points added up to. It is stored
        // before the reload, since the fresh room's onEnter reads it to decide whether the toilet
        // runs again.
        PetPerCent::getInstance()->setPerVesinh(100.0f);
        if (qe::ProgressTimer* bar = hud.bar(kToiletBar)) bar->setPercentage(100.0f);
        reload(kReloadFade);
        return;
    }
    ++counter_;
    if (auto* label = dynamic_cast<qe::ui::Text*>(toolkit::findDescendant(&room_, "label_R3")))
        label->setString(std::to_string(counter_) + "%");
    qe::ProgressTimer* bar = hud.bar(kToiletBar);
    if (bar) bar->setPercentage(static_cast<float>(counter_));
    // Each tick saves its point, so a turn cut short keeps the comfort gained so far.
    PetPerCent::getInstance()->setPerVesinh(1.0f);
    // tinted_ lets the one-second fade to white start once, at 21, instead of restarting on each
    // later tick.
    if (!tinted_ && counter_ > 20) {
        tinted_ = true;
        if (qe::ui::ImageView* icon = hud.icon(kToiletBar))
            icon->runAction(qe::TintTo::create(1.0f, qe::Color3B::WHITE));
    }
}

void BathroomToilet::reload(float fade) {
    qe::Scene* fresh = toolkit::createScene(std::string(RoomBase::roomLayoutFile(3)));
    // If the scene cannot be built, the current room stays on screen.
    if (!fresh) {
        qe::logWarning("room 3: \"Room3.csb\" could not be built; the bathroom is not reloaded");
        return;
    }
    qe::Director::getInstance().replaceScene(qe::TransitionFade::create(fade, fresh, qe::Color3B::WHITE));
}

void BathroomToilet::reloadForToilet() {
    // The mood can ask for this at its tick; a reload now would cut off the toilet or the bath in
    // progress.
    if (running_ || bathOpen()) return;
    reload(kToiletReloadFade);
}

void BathroomToilet::goTam(qe::Ref*) {
    if (running_) return;
    room_.stopKyChatling();
    KySoundManager::getInstance()->stopAllKySound();
    KySoundManager::getInstance()->playEffect("fx_button.mp3");
    // Must precede the reload: the fresh room opens the bath only if it finds this flag set.
    data().setBoolWithKey(keys::isGoTam, true);
    reload(kReloadFade);
}

bool BathroomToilet::onOwnRoomButton() {
    // False means the press was not used here; true means it closed the bath by clearing the flag
    // and reloading.
    if (!bathOpen()) return false;
    room_.stopKyChatling();
    KySoundManager::getInstance()->playEffect("fx_button.mp3");
    data().setBoolWithKey(keys::isGoTam, false);
    reload(kReloadFade);
    return true;
}
