/*
 * Keeps a room's need bars, labels, icons, level ring, coins and stars in step with the stored
 * game state. Layout nodes must be looked up before prepareOnEnter, which places the code-made
 * bars and ring on them; after that the setters can be called in any order. Nodes may be missing,
 * so each use checks its pointer. Values are pushed in by calls, not polled, and the one timer
 * used here is the label fade on the owner.
 */
#include "rooms/RoomHud.h"

#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"

namespace {

constexpr char kBarPicture[] = "Pet2_Button_Percent.png";
constexpr char kRingPicture[] = "Pet2_Button_Level_2.png";
constexpr char kSoundOnPicture[] = "Pet2_Button_Sound1.png";
constexpr char kSoundOffPicture[] = "Pet2_Button_Sound2.png";

// The daily star shows while fewer missions are claimed than done, and never after the fifth.
constexpr int kDailyClaimsMax = 5;
constexpr int kEventCells = 4;

DataManager& data() { return *DataManager::getInstance(); }

std::string numbered(const char* stem, int n) { return std::string(stem) + std::to_string(n); }

// The cast cuts the fraction off, so 19.9 reads "19%". The longest int takes 11 characters, which
// with the percent sign and the final null makes 13 of the 16.
std::string percentText(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(value));
    return text;
}

}  // namespace

RoomHud::RoomHud(qe::Node& owner, const Options& options) : owner_(owner), options_(options) {}

// The size does not simply shrink with the amount: 999 gives 28, 1000 to 9999 give 22, 10000 is
// back at 28, 100000 gives 22 and 1000000 gives 19.
float RoomHud::coinFontSize(int coins) {
    if (coins > 999999) return 19.0f;
    if (coins >= 100000) return 22.0f;
    if (coins >= 1000 && coins <= 9999) return 22.0f;
    return 28.0f;  // below 1000, and 10 000 to 99 999
}

// Zero is a marker and not a size: setLevelForPet then leaves the font as it is.
float RoomHud::levelFontSize(int level) {
    if (level >= 100) return 35.0f;
    if (level >= 10) return 45.0f;
    return 0.0f;
}

// Parents come before their children, since btStore_ and levelBadge_ are the roots in which the
// coin label, level label, sound button and daily star are searched. Array index i holds the node
// numbered i + 1, so labels_[0] is "label_R1".
void RoomHud::lookUpNodes() {
    const std::string_view file = options_.layoutFile;
    for (int i = 0; i < kRoomCount; ++i) {
        const int n = i + 1;
        labels_[i] = toolkit::lookUp<qe::ui::Text>(&owner_, numbered("label_R", n), file);
        roomButtons_[i] = toolkit::lookUp<qe::ui::Button>(&owner_, numbered("bt_room", n), file);
        icons_[i] = toolkit::lookUp<qe::ui::ImageView>(&owner_, numbered("spR", n), file);
    }
    btStore_ = toolkit::lookUp<qe::ui::Button>(&owner_, "bt_store", file);
    coinLB_ = toolkit::lookUp<qe::ui::Text>(btStore_, "coinLB", file);
    levelBadge_ = toolkit::lookUp<qe::ui::ImageView>(&owner_, "splevel_BG", file);
    labelLevel_ = toolkit::lookUp<qe::ui::Text>(levelBadge_, "label_Level", file);
    btSound_ = toolkit::lookUp<qe::ui::Button>(levelBadge_, "btSound", file);
    dailyStar_ = toolkit::lookUp<qe::ui::ImageView>(levelBadge_, "daily_star", file);
    btEvent_ = toolkit::lookUp<qe::ui::Button>(&owner_, "btEvent", file);
    eventStar_ = toolkit::lookUp<qe::ui::ImageView>(btEvent_, "event_star", file);
    background_ = toolkit::lookUp<qe::Sprite>(&owner_, "BG", file);
}

void RoomHud::prepareOnEnter() {
    for (qe::ui::Text* label : labels_)
        if (label) label->setTextColor(qe::Color4B(options_.labelColour, 255));
    addProgreesView();
    setZoderForStudio();
}

void RoomHud::followLayout() {
    const qe::Size screen = KyLib::getSizeScreen();
    // The width check avoids dividing by zero for a sprite without a size. A background 640 wide
    // on a screen 800 wide is scaled by 1.25.
    if (background_ && background_->getContentSize().width > 0)
        background_->setScaleX(screen.width / background_->getContentSize().width);
    for (int i = 0; i < kRoomCount; ++i)
        if (bars_[i] && roomButtons_[i]) bars_[i]->setPosition(roomButtons_[i]->getPosition());
    if (ring_ && levelBadge_) ring_->setPosition(levelBadge_->getPosition());
}

void RoomHud::addProgreesView() {
    const qe::Size screen = KyLib::getSizeScreen();
    if (background_ && background_->getContentSize().width > 0)
        background_->setScaleX(screen.width / background_->getContentSize().width);
    // Made once per room: a room entered again keeps the ones it has.
    if (ring_) return;
    for (int i = 0; i < kRoomCount; ++i) {
        qe::ProgressTimer* bar = qe::ProgressTimer::create(qe::Sprite::createWithSpriteFrameName(kBarPicture));
        bar->setType(qe::ProgressTimer::Type::Bar);
        // The midpoint at y = 0 ties the fill to the bottom edge, and the rate of 0 in x keeps the
        // full width: at 40 percent the lower 40 percent of the picture shows.
        bar->setMidpoint({0.5f, 0.0f});
        bar->setBarChangeRate({0.0f, 1.0f});  // fills upwards
        bar->setPercentage(0.0f);
        if (roomButtons_[i]) bar->setPosition(roomButtons_[i]->getPosition());
        bar->setScale(kBarScale);
        bar->setColor(kBarColour);
        owner_.addChild(bar, kZBars);
        bars_[i] = bar;
    }
    // Made after the bars, so a non-null ring_ tells the check above that the bars exist too.
    ring_ = qe::ProgressTimer::create(qe::Sprite::createWithSpriteFrameName(kRingPicture));
    ring_->setType(qe::ProgressTimer::Type::Radial);
    ring_->setMidpoint({0.5f, 0.5f});
    ring_->setPercentage(0.0f);
    if (levelBadge_) ring_->setPosition(levelBadge_->getPosition());
    owner_.addChild(ring_, kZBars);
}

// The children of the badge and of the store button are drawn with their parents, so they need no
// order of their own here.
void RoomHud::setZoderForStudio() {
    for (int i = 0; i < kRoomCount; ++i) {
        if (roomButtons_[i]) roomButtons_[i]->setLocalZOrder(kZHud);
        if (labels_[i]) labels_[i]->setLocalZOrder(kZHud);
        if (icons_[i]) icons_[i]->setLocalZOrder(kZIcons);
    }
    if (levelBadge_) levelBadge_->setLocalZOrder(kZHud);
    if (btStore_) btStore_->setLocalZOrder(kZHud);
}

void RoomHud::setValueToLabelPerCent() {
    const PetPerCent& pet = *PetPerCent::getInstance();
    // Room 1 mood, room 2 fullness, room 3 toilet, room 4 rest.
    const std::array<float, kRoomCount> values = {pet.buon, pet.no, pet.vesinh, pet.sleep};
    for (int i = 0; i < kRoomCount; ++i) {
        if (labels_[i]) labels_[i]->setString(percentText(values[i]));
        if (!bars_[i]) continue;
        // The action starts from the old value before the value is set, so the bar still moves.
        if (options_.animatedBars) bars_[i]->runAction(qe::ProgressTo::create(kBarSeconds, values[i]));
        bars_[i]->setPercentage(values[i]);
    }
    for (int i = 0; i < kRoomCount; ++i) {
        if (!bars_[i] || !icons_[i]) continue;
        // The bar already holds the new value here, even while its action is still moving it, so
        // the tint follows the need's final value. 19.9 turns the icon red, exactly 20 leaves it
        // white.
        const qe::Color3B tint = bars_[i]->getPercentage() < kLowNeedBelow ? kLowNeedTint : qe::Color3B::WHITE;
        icons_[i]->runAction(qe::TintTo::create(kIconTintSeconds, tint));
    }
}

void RoomHud::showLabel(qe::ui::Text* label) {
    if (!label) return;
    // A fade under way would go on lowering the opacity and then hide the label again, so it is
    // stopped before both are restored.
    label->stopAllActions();
    label->setOpacity(255);
    label->setVisible(true);
}

void RoomHud::scheduleLabelFade() {
    // Removing the pending timer restarts the wait: labels shown at 0 s and again at 1.5 s fade at
    // 3.5 s, not at 2 s.
    owner_.unschedule(kLabelFadeKey);
    owner_.scheduleOnce([this](float) { anLabelPer(); }, kLabelsShownFor, kLabelFadeKey);
}

void RoomHud::hienLabelPer() {
    for (qe::ui::Text* label : labels_) showLabel(label);
    scheduleLabelFade();
}

// Fades all four labels, also after a tickle that brought back just the first. The final Hide is
// why showLabel must restore visibility as well as opacity.
void RoomHud::anLabelPer() {
    for (qe::ui::Text* label : labels_)
        if (label) label->runAction(qe::Sequence::create(qe::FadeOut::create(kLabelFadeSeconds), qe::Hide::create()));
}

void RoomHud::showTickleMood(float mood) {
    qe::ui::Text* moodLabel = labels_[0];
    if (moodLabel) moodLabel->setString(percentText(mood));
    if (qe::ProgressTimer* moodBar = bars_[0]) {
        moodBar->setPercentage(mood);
        // The flag keeps each further tickle frame from starting another tint. The test is strict:
        // a mood of exactly 20 does not trigger it, 20.5 does.
        if (!tickleTinted_ && moodBar->getPercentage() > kLowNeedBelow) {
            tickleTinted_ = true;
            if (icons_[0]) icons_[0]->runAction(qe::TintTo::create(kTickleTintSeconds, qe::Color3B::WHITE));
        }
    }
    showLabel(moodLabel);
    scheduleLabelFade();
}

void RoomHud::setLevelForPet() {
    if (ring_) {
        const float growth = PetPerCent::getInstance()->getPerTT();
        // Started before the value is set, as with the need bars, so the ring moves from its old
        // growth to the new one.
        ring_->runAction(qe::ProgressTo::create(kRingSeconds, growth));
        ring_->setPercentage(growth);
    }
    if (!labelLevel_) return;
    const int level = data().getIntergerWithKey(keys::kLevelPet);
    labelLevel_->setString(std::to_string(level));
    if (const float size = levelFontSize(level); size > 0) labelLevel_->setFontSize(size);
}

void RoomHud::setCoinLB() {
    if (!coinLB_) return;
    const int coins = PayManager::getInstance()->getXu();
    coinLB_->setString(KyLib::formatCoinForRoom(coins));
    // The size follows the raw amount, not the length of the formatted text, so both are set
    // together.
    coinLB_->setFontSize(coinFontSize(coins));
}

void RoomHud::updateDailyEvent() {
    DataManager& d = data();
    const int claimed = d.getIntergerWithKey(keys::kDailyNumClaim);
    // With 2 claimed and a state of 3 the star shows; with 3 and 3 it hides, and with 5 claimed it
    // hides whatever the state.
    showStar(dailyStar_, claimed < d.getIntergerWithKey(keys::kDailyState) && claimed < kDailyClaimsMax);
    bool eventReady = false;
    // An event cell counts when its done flag is set and its own flag is not. One such cell is
    // enough, so the loop stops there.
    for (int i = 1; i <= kEventCells && !eventReady; ++i)
        eventReady =
            !d.getBoolWithKey(numbered(keys::kEventCell, i)) && d.getBoolWithKey(numbered(keys::kEventDone, i));
    showStar(eventStar_, eventReady);
}

void RoomHud::hideDailyStar() {
    if (!dailyStar_) return;
    dailyStar_->stopAllActions();
    dailyStar_->setVisible(false);
}

void RoomHud::showStar(qe::Node* star, bool shown) {
    if (!star) return;
    if (!shown) {
        // Stopping also removes the tagged actions; otherwise the tag check below would find them
        // and a later show would not start afresh.
        star->stopAllActions();
        star->setVisible(false);
        return;
    }
    star->setVisible(true);
    // A star already twinkling goes on as it is.
    if (star->getActionByTag(kStarTag)) return;
    // One twinkle lasts 0.75 + 0.15 + 0.75 + 0.35 = 2 s, the same as one full turn below, so the
    // two stay in step.
    qe::Action* twinkle =
        qe::RepeatForever::create(qe::Sequence::create(qe::FadeOut::create(0.75f), qe::DelayTime::create(0.15f),
                                                       qe::FadeIn::create(0.75f), qe::DelayTime::create(0.35f)));
    twinkle->setTag(kStarTag);
    star->runAction(twinkle);
    qe::Action* turn = qe::RepeatForever::create(qe::RotateBy::create(2.0f, 360.0f));
    // Both actions share the tag and start together, so finding either one means that the star is
    // already running.
    turn->setTag(kStarTag);
    star->runAction(turn);
}

// Changes the picture alone; the caller passes in the mute setting.
void RoomHud::setSoundPicture(bool muted) {
    if (btSound_) btSound_->loadTextureNormal(muted ? kSoundOffPicture : kSoundOnPicture);
}

// Rooms count from 1 and the arrays from 0, so 0 and 5 give null instead of reading outside the
// array.
qe::ProgressTimer* RoomHud::bar(int room) const { return room >= 1 && room <= kRoomCount ? bars_[room - 1] : nullptr; }
qe::ui::Text* RoomHud::label(int room) const { return room >= 1 && room <= kRoomCount ? labels_[room - 1] : nullptr; }
qe::ui::ImageView* RoomHud::icon(int room) const {
    return room >= 1 && room <= kRoomCount ? icons_[room - 1] : nullptr;
}
qe::ui::Button* RoomHud::roomButton(int room) const {
    return room >= 1 && room <= kRoomCount ? roomButtons_[room - 1] : nullptr;
}
