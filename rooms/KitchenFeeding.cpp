/*
 * Shows up to three plates of owned food, lets the player browse them and feeds the pet on a tap.
 * The parallel lists kinds_, counts_ and values_ are the model: entry i stands behind the plate
 * tagged kPlateTag + i, and the three must change together. A tap goes through clickOnFoodBt,
 * which has feeding::eat store the meal and then animates the returned Outcome on ring, label,
 * bars and plates. Slides and meals end in a timer that rebuilds the plates from the lists;
 * browsing_ and eating_ block taps until then.
 */
#include "rooms/KitchenFeeding.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/ProgressActions.h"
#include "engine/action/TransformActions.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "pet/PetPerCent.h"
#include "rooms/FoodBtMNG.h"
#include "rooms/RoomBase.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr char kLabelStepKey[] = "labelPerRunAction";
constexpr char kLevelAtlas[] = "LevelVC.plist";
constexpr qe::Color3B kWhite{255, 255, 255};
constexpr qe::Color3B kRed{255, 0, 0};

DataManager& data() { return *DataManager::getInstance(); }
PetPerCent& pet() { return *PetPerCent::getInstance(); }
qe::Size screen() { return KyLib::getSizeScreen(); }

template <typename T>
void rotateLeft(std::vector<T>& v) {
    // {1, 2, 3, 4} becomes {2, 3, 4, 1}. The test matters because begin() + 1 would lie past the
    // end of an empty list.
    if (!v.empty()) std::rotate(v.begin(), v.begin() + 1, v.end());
}
template <typename T>
void rotateRight(std::vector<T>& v) {
    // The same rotation over reverse iterators brings the last entry to the front: {1, 2, 3, 4}
    // becomes {4, 1, 2, 3}.
    if (!v.empty()) std::rotate(v.rbegin(), v.rbegin() + 1, v.rend());
}
template <typename T>
void eraseAt(std::vector<T>& v, std::size_t i) {
    if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

KitchenFeeding::KitchenFeeding(RoomBase& room) : room_(room) {}

// --- entering ----------------------------------------------------------------------------------

void KitchenFeeding::onRoomEntered() {
    // A visit may have ended in the middle of a slide or a meal, before its timer cleared the
    // flag; a flag left set would block the plates.
    browsing_ = eating_ = refusing_ = false;
    removePlates();
    // Must come before addFoodVC, since it also fills the lists the plates are made from.
    addNextBackBt();
    addFoodVC();
    if (qe::Node* table = toolkit::findDescendant(&room_, kTable)) {
        table->setLocalZOrder(kZTable);
        if (qe::Node* bg = room_.getChildByName("BG")) table->setScaleX(bg->getScaleX());
    }
}

// Before the frame's set-up, so that the payment is the first thing the entering saves.
void KitchenFeeding::onEnter() { openBonusDueDialog(); }

void KitchenFeeding::openBonusDueDialog() {
    // A level reached in an earlier visit whose dialog never came (the game was closed during the
    // size-up animation): its level-up dialog opens now, without the size-up animation again.
    const int due = data().getIntergerWithKey(keys::kLevelBonusDue);
    if (due <= 0) return;
    qe::logInfo("kitchen: the bonus of level %d is still due; the level-up dialog opens", due);
    qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kLevelAtlas);
    // The due level is just read here, not cleared, so if the layout cannot be built the bonus
    // stays due for the next entering.
    if (qe::Node* dialog = toolkit::createNode("LevelVC.csb")) room_.addChild(dialog, kZDialog);
}

void KitchenFeeding::onLeave() {
    KySoundManager::getInstance()->stopEffect(kEatSound);
    // Leaving can interrupt the counting label before labelPerRunAction reaches its own reset.
    tinted_ = false;
}

void KitchenFeeding::stopSounds() { KySoundManager::getInstance()->stopEffect(kEatSound); }

// Besides the two browse buttons this refills the lists from the store, in order of kind and
// without foods that have run out: owning foods 2, 5 and 9 gives kinds_ = {2, 5, 9}. An order
// reached by browsing is lost. No plates are made; the caller does that afterwards.
void KitchenFeeding::addNextBackBt() {
    kinds_.clear();
    counts_.clear();
    values_.clear();
    for (int kind = 1; kind <= kKinds; ++kind) {
        const int count = data().getIntergerWithKey(keys::numbered(keys::kFood, kind));
        if (count <= 0) continue;
        kinds_.push_back(kind);
        counts_.push_back(count);
        values_.push_back(data().getIntergerWithKey(keys::numbered(keys::kFoodTTper, kind)));
    }
    // This also runs in the middle of a visit, from clickOnFoodBt, so the earlier pair has to go
    // before the pointers are overwritten.
    if (back_) back_->removeFromParent();
    if (next_) next_->removeFromParent();
    back_ = qe::ui::Button::create(kBrowsePicture, "", "", qe::ui::TextureResType::Plist);
    next_ = qe::ui::Button::create(kBrowsePicture, "", "", qe::ui::TextureResType::Plist);
    const qe::Size s = screen();
    const qe::Size device = KyLib::getDeviceScreen();
    // A device of 1080 by 2340 has a ratio of 2.17 and puts the buttons at 0.32 of the height;
    // 1536 by 2048 has 1.33 and gives 0.2. A width of 0 is not divided by and also gives 0.2.
    const float y = device.width > 0 && device.height / device.width > 1.4f ? 0.32f * s.height : 0.2f * s.height;
    back_->setScale(0.75f);
    next_->setScale(0.75f);
    back_->setRotation(180);
    // Half of the width as scaled, so that the buttons touch the screen's edges: a picture 100
    // wide gives 37.5.
    const float half = back_->getContentSize().width * 0.75f / 2;
    back_->setPosition({half, y});
    next_->setPosition({s.width - half, y});
    back_->setTag(kBackTag);
    next_->setTag(kNextTag);
    back_->setName("btBackFood");
    next_->setName("btNextFood");
    back_->addClickEventListener([this](qe::Ref*) { backFood(); });
    next_->addClickEventListener([this](qe::Ref*) { nextFood(); });
    room_.addChild(back_, kZBrowse);
    room_.addChild(next_, kZBrowse);
}

void KitchenFeeding::checkAnHienBackNext() {
    // Up to three kinds fit on the plates at once. slide has the same limit, because it needs a
    // fourth entry to bring in.
    const bool shown = kinds_.size() >= 4;
    if (back_) back_->setVisible(shown);
    if (next_) next_->setVisible(shown);
}

// Takes an index into the lists, not a tag. The plate comes back without position, tag or parent,
// and the caller must add it to the room to keep it alive.
FoodBtMNG* KitchenFeeding::makePlate(std::size_t entry) {
    if (entry >= kinds_.size()) return nullptr;
    FoodBtMNG* plate = FoodBtMNG::create(kinds_[entry], counts_[entry]);
    if (!plate) {
        qe::logWarning("kitchen: the plate of food %d could not be made", kinds_[entry]);
        return nullptr;
    }
    // The raw pointer is fine in the capture because the plate itself holds this listener.
    plate->addClickEventListener([this, plate](qe::Ref*) { clickOnFoodBt(plate); });
    return plate;
}

// Adds plates without removing old ones, so removePlates must have run before. Fewer kinds than
// plates fill the places from the left.
void KitchenFeeding::addFoodVC() {
    checkAnHienBackNext();
    const qe::Size s = screen();
    for (std::size_t i = 0; i < kPlates && i < kinds_.size(); ++i) {
        FoodBtMNG* plate = makePlate(i);
        if (!plate) continue;
        const float w = plate->getContentSize().width;
        // Index 1 is the middle: on a screen 640 wide with plates of 200 the centers are at 120,
        // 320 and 520.
        plate->setPosition({s.width / 2 + (static_cast<float>(i) - 1.0f) * w, kPlateY * s.height});
        plate->setTag(kPlateTag + static_cast<int>(i));
        room_.addChild(plate, kZPlate);
    }
}

FoodBtMNG* KitchenFeeding::plate(int index) const {
    // Null when nothing carries the tag or the node is not a food plate; callers rely on that for
    // empty places.
    return dynamic_cast<FoodBtMNG*>(room_.getChildByTag(kPlateTag + index));
}

void KitchenFeeding::removePlates() {
    // Repeats per tag until no child has it, so duplicates go too. Plates retagged to -1 are not
    // found here and must remove themselves.
    for (int i = 0; i < kPlates; ++i)
        while (qe::Node* p = room_.getChildByTag(kPlateTag + i)) p->removeFromParent();
}

void KitchenFeeding::rebuildPlates() {
    removePlates();
    addFoodVC();
}

// --- the carousel ------------------------------------------------------------------------------

void KitchenFeeding::nextFood() { slide(+1); }
void KitchenFeeding::backFood() { slide(-1); }

void KitchenFeeding::slide(int direction) {
    if (browsing_ || eating_ || kinds_.size() < 4) return;
    FoodBtMNG* shown[kPlates] = {plate(0), plate(1), plate(2)};
    // A plate that could not be made leaves a gap, and then nothing slides.
    if (!shown[0] || !shown[1] || !shown[2]) return;
    browsing_ = true;
    const qe::Size s = screen();
    const float w = shown[0]->getContentSize().width;
    const float y = shown[0]->getPositionY();
    // Next: entry 3 comes in from the right, every plate moves one place left. Back: the last
    // entry comes in from the left.
    FoodBtMNG* incoming = makePlate(direction > 0 ? 3 : kinds_.size() - 1);
    if (!incoming) {
        // The timer that normally clears the flag has not been set yet, so it must be cleared by
        // hand.
        browsing_ = false;
        return;
    }
    incoming->setPosition({direction > 0 ? s.width + w : -w, y});
    room_.addChild(incoming, kZPlate);
    std::vector<FoodBtMNG*> moving = {shown[0], shown[1], shown[2], incoming};
    for (FoodBtMNG* p : moving) {
        const float x = p->getPositionX() - static_cast<float>(direction) * w;
        p->runAction(qe::MoveTo::create(kSlideSeconds, {x, y}));
    }
    // The lists turn when the movement is over; until then the tagged plates still match entries 0
    // to 2. For "next", {1, 2, 3, 4} becomes {2, 3, 4, 1}, and food 4, which has just slid in, is
    // entry 2 and gets the right-hand place.
    room_.scheduleOnce(
        [this, incoming, direction](float) {
            // The incoming plate was given no plate tag, so removePlates would miss it.
            incoming->removeFromParent();
            removePlates();
            if (direction > 0) {
                rotateLeft(kinds_), rotateLeft(counts_), rotateLeft(values_);
            } else {
                rotateRight(kinds_), rotateRight(counts_), rotateRight(values_);
            }
            addFoodVC();
            browsing_ = false;
        },
        kSlideSeconds, "kitchenSlide");
}

// --- feeding -----------------------------------------------------------------------------------

void KitchenFeeding::clickOnFoodBt(FoodBtMNG* plate) {
    if (!plate || browsing_ || eating_) return;
    const int index = plate->getTag() - kPlateTag;
    // A plate leaving the screen has tag -1 and so a negative index. The size test guards the list
    // accesses below.
    if (index < 0 || index >= kPlates || static_cast<std::size_t>(index) >= kinds_.size()) return;
    const std::size_t entry = static_cast<std::size_t>(index);
    const int kind = kinds_[entry];
    const int value = values_[entry];

    if (feeding::refuses(value)) {
        // Taps during the bounce are dropped, so the refusal does not restart. The last action of
        // the bounce clears the flag; without a food picture there is no bounce, and it is cleared
        // at once.
        if (refusing_) return;
        refusing_ = true;
        aniPet_NoEat(0);
        if (qe::Sprite* food = plate->food())
            food->runAction(qe::Sequence::create(qe::ScaleTo::create(kBounceSeconds, 1.3f),
                                                 qe::ScaleTo::create(kBounceSeconds, 1.0f),
                                                 qe::CallFunc::create([this] { refusing_ = false; })));
        else
            refusing_ = false;
        return;
    }
    // A plate still showing food the store no longer has (changed behind the kitchen's back).
    if (data().getIntergerWithKey(keys::numbered(keys::kFood, kind)) <= 0) {
        qe::logInfo("kitchen: food %d is shown but none is left; the plates are rebuilt", kind);
        // The lists must be refilled first, because rebuildPlates draws whatever they hold.
        addNextBackBt();
        rebuildPlates();
        return;
    }

    aniPet_Eat(0);
    // From here on the method must reach updatePlatesAfterMeal, whose timer clears the flag; an
    // early return in between would leave the plates dead until the room is entered again.
    eating_ = true;
    fly(plate);
    // Stored before the animations have moved anything, so what follows just displays the result.
    const feeding::Outcome meal = feeding::eat(kind);
    foodUpdatePercent(meal, value);
    if (meal.item == feeding::Item::SleepPill) {
        RoomHud& hud = room_.hud();
        if (qe::ProgressTimer* bar = hud.bar(4))
            bar->runAction(qe::Sequence::create(qe::ProgressTo::create(0.5f, 100),
                                                qe::CallFunc::create([bar] { bar->setPercentage(100); })));
        if (qe::ui::Text* label = hud.label(4)) {
            label->setString("100%");
            label->stopAllActions();
            label->setOpacity(255);
            label->setVisible(true);
        }
        hud.scheduleLabelFade();
    }
    // The list still has the count from before the meal, since eat writes to the store alone; the
    // callee brings the lists up to date.
    updatePlatesAfterMeal(plate, entry, counts_[entry]);
    checkAnHienBackNext();
}

// A copy flies as a child of the room, because updatePlatesAfterMeal hides or shrinks the plate
// together with the food on it. The plate's own food disappears even if the copy cannot be made.
void KitchenFeeding::fly(FoodBtMNG* plate) {
    qe::Sprite* flying = qe::Sprite::createWithSpriteFrameName(FoodBtMNG::foodPicture(plate->getFoodID()));
    if (plate->food()) plate->food()->setVisible(false);
    if (!flying) return;
    const qe::Size s = screen();
    const qe::Size ps = plate->plateSize();
    flying->setAnchorPoint({0.5f, 0});
    flying->setPosition({plate->getPositionX() + 0.02f * ps.width, plate->getPositionY() - 0.36f * ps.height});
    room_.addChild(flying, kZFlying);
    flying->runAction(
        qe::Sequence::create(qe::Spawn::create(qe::MoveTo::create(kFlySeconds, {0.5f * s.width, 0.25f * s.height}),
                                               qe::ScaleTo::create(kFlySeconds, 0.4f)),
                             qe::RemoveSelf::create()));
}

// Updates the lists at once and lets the screen follow. With two or more units the kind stays and
// its count drops; the last unit of one of four or more kinds is replaced by entry 3; the last
// unit of one of three or fewer leaves a gap that is closed.
void KitchenFeeding::updatePlatesAfterMeal(FoodBtMNG* eaten, std::size_t entry, int countBefore) {
    const std::size_t owned = kinds_.size();
    const qe::Vec2 place = eaten->getPosition();
    const float w = eaten->getContentSize().width;
    // The plates are rebuilt before eating_ is cleared, so a tap cannot reach an outdated plate.
    // The timers copy this lambda, as it ends with the method.
    auto done = [this] {
        rebuildPlates();
        eating_ = false;
    };
    if (owned >= 4 || countBefore >= 2) {
        if (countBefore >= 2) {
            counts_[entry] = countBefore - 1;
        } else {
            // The fourth kind takes the emptied plate.
            kinds_[entry] = kinds_[3], counts_[entry] = counts_[3], values_[entry] = values_[3];
            // Entry 3 has been copied into the gap and must go, or it would appear twice: {1, 2,
            // 3, 4, 5} with entry 1 eaten becomes {1, 4, 3, 5}.
            eraseAt(kinds_, 3), eraseAt(counts_, 3), eraseAt(values_, 3);
        }
        eaten->setVisible(false);
        // Takes the plate out of reach of plate() and removePlates, and makes clickOnFoodBt ignore
        // it; the delayed RemoveSelf disposes of it.
        eaten->setTag(-1);
        // Made after the list change, so it shows the new food or count. It is temporary: it
        // removes itself on arrival, and the rebuild puts a tagged plate in the same place.
        FoodBtMNG* fresh = makePlate(entry);
        if (fresh) {
            fresh->setPosition({screen().width + w, place.y});
            fresh->setTag(-1);
            room_.addChild(fresh, kZNewPlate);
            fresh->runAction(qe::Sequence::create(qe::MoveTo::create(kSlideSeconds, place), qe::RemoveSelf::create()));
        }
        eaten->runAction(qe::Sequence::create(qe::DelayTime::create(kSlideSeconds), qe::RemoveSelf::create()));
        room_.scheduleOnce([done](float) { done(); }, kSlideSeconds, "kitchenPlates");
        return;
    }
    // The last one of three or fewer kinds: the plate shrinks away and the plates to its right move
    // into the gap.
    eraseAt(kinds_, entry), eraseAt(counts_, entry), eraseAt(values_, entry);
    eaten->setTag(-1);
    eaten->runAction(qe::Sequence::create(qe::ScaleTo::create(kSlideSeconds, 0), qe::RemoveSelf::create()));
    // The list entry is gone but the plates keep their old tags until the rebuild, so the old
    // index still finds the right neighbors. If entry 0 of three was eaten, plates 1 and 2 wait
    // for the shrinking, then move one width left to where addFoodVC will put entries 0 and 1.
    for (int i = static_cast<int>(entry) + 1; i < kPlates; ++i)
        if (FoodBtMNG* right = plate(i))
            right->runAction(qe::Sequence::create(qe::DelayTime::create(kSlideSeconds),
                                                  qe::MoveBy::create(kCloseGapSeconds, {-w, 0})));
    // Waits for both stages, shrinking and closing the gap; a shorter time would rebuild the
    // plates while they still move.
    room_.scheduleOnce([done](float) { done(); }, kSlideSeconds + kCloseGapSeconds, "kitchenPlates");
}

void KitchenFeeding::foodUpdatePercent(const feeding::Outcome& meal, int value) {
    RoomHud& hud = room_.hud();
    (void)value;
    switch (meal.item) {
        case feeding::Item::Food: {
            setPerTT(meal.growth);
            // Read after the meal, so this is the new fullness that the label counts up to, one
            // point per kLabelStep.
            fullnessTarget_ = pet().getPerNo();
            room_.schedule([this](float dt) { labelPerRunAction(dt); }, kLabelStep, kLabelStepKey);
            if (qe::ui::Text* label = hud.label(2)) {
                // A fade still running from an earlier meal would go on hiding the label while it
                // counts.
                label->stopAllActions();
                label->setOpacity(255);
                label->setVisible(true);
            }
            hud.scheduleLabelFade();
            break;
        }
        case feeding::Item::FullnessPill: {
            onChongNo();
            // The bar empties at 0.03 s per point: a fullness of 80 takes 2.4 s, and the icon
            // begins to turn red after 1.68 s.
            const float d = meal.fullnessBefore * 0.03f;
            pet().getPerNo();
            if (qe::ProgressTimer* bar = hud.bar(2)) bar->runAction(qe::ProgressTo::create(d, 0));
            if (qe::ui::Text* label = hud.label(2)) {
                label->setVisible(false);
                label->setString("0%");
            }
            if (qe::ui::ImageView* icon = hud.icon(2))
                icon->runAction(qe::Sequence::create(qe::DelayTime::create(0.7f * d), qe::TintTo::create(0.5f, kRed)));
            break;
        }
        case feeding::Item::SleepPill: {
            onChongNgu();
            pet().getPerSleep();
            // The same 0.03 s, here per missing point: a rest of 40 fills up in 1.8 s.
            if (qe::ProgressTimer* bar = hud.bar(4))
                bar->runAction(qe::ProgressTo::create((100.0f - meal.sleepBefore) * 0.03f, 100));
            break;
        }
    }
}

void KitchenFeeding::labelPerRunAction(float) {
    RoomHud& hud = room_.hud();
    qe::ui::Text* label = hud.label(2);
    // The label's own text is the counter; atoi stops at the percent sign, so "42%" reads as 42.
    const int shown = label ? std::atoi(label->getString().c_str()) : 0;
    // With a target of 60.5 the last step goes from 59 to 60. A label already beyond the target is
    // left as it is, and a missing label ends the schedule on the first tick.
    if (label && fullnessTarget_ - 1 > static_cast<float>(shown)) {
        const int v = shown + 1;
        label->setString(std::to_string(v) + "%");
        if (qe::ProgressTimer* bar = hud.bar(2)) bar->setPercentage(static_cast<float>(shown));
        // The flag makes the icon's tint start once per count; without it each later step would
        // start another.
        if (!tinted_ && v >= 21) {
            tinted_ = true;
            if (qe::ui::ImageView* icon = hud.icon(2)) icon->runAction(qe::TintTo::create(1.0f, kWhite));
        }
        return;
    }
    room_.unschedule(kLabelStepKey);
    tinted_ = false;
}

// Plays the growth in two moves: to ringBefore, then to ringAfter, with the dialog opened in
// between while the ring shows full. A gain from 90 to 120 of 100 points runs to 100, opens the
// dialog and ends at 10 if the next milestone is 200. Below the milestone both values are equal
// and the second move stands still. The step is captured by value because the callbacks run long
// after the call.
void KitchenFeeding::setPerTT(const feeding::GrowthStep& step) {
    RoomHud& hud = room_.hud();
    qe::ProgressTimer* ring = hud.ring();
    auto finish = [this, step] {
        if (qe::ui::Text* level = room_.hud().levelLabel()) level->setString(std::to_string(step.level));
        if (qe::ProgressTimer* r = room_.hud().ring()) r->setPercentage(step.ringAfter);
    };
    auto levelUp = [this, step] {
        if (!step.levelledUp) return;
        room_.mood().unscheduleUpdateStatusPetDelay();
        setLevelUp(step.level);
    };
    // Without a ring there is no sequence to carry the callbacks, so they run at once and the
    // dialog still opens.
    if (!ring) {
        levelUp();
        finish();
        return;
    }
    ring->stopAllActions();
    ring->runAction(qe::Sequence::create(
        qe::ProgressTo::create(RoomHud::kRingSeconds, step.ringBefore), qe::CallFunc::create(levelUp),
        qe::ProgressTo::create(RoomHud::kRingSeconds, step.ringAfter), qe::CallFunc::create(finish)));
}

// Opens a dialog but pays nothing: eat has already stored the level in kLevelBonusDue, so the
// bonus survives a layout that cannot be built.
void KitchenFeeding::setLevelUp(int level) {
    const std::string_view file = feeding::levelDialogFor(level);
    qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kLevelAtlas);
    qe::Node* dialog = toolkit::createNode(file);
    if (!dialog) {
        qe::logWarning("kitchen: \"%.*s\" could not be built; the bonus of level %d waits for the next visit",
                       static_cast<int>(file.size()), file.data(), level);
        return;
    }
    room_.addChild(dialog, kZDialog);
}

void KitchenFeeding::aniPet_Eat(float) {
    KySoundManager& sounds = *KySoundManager::getInstance();
    // Stopped before it is started again below, so that two quick meals do not sound over each
    // other.
    sounds.stopEffect(kEatSound);
    sounds.stopEffect(kTouchTickleSound);
    room_.stopKyChatling();
    room_.stopEffPetUpdate();
    sounds.playEffect(kEatSound);
    room_.touchAniPet("Eat", false, RoomBase::Reaction::Touch);
}

// Prepares the room as aniPet_Eat does but starts no sound; a refusal also cuts off the eating
// sound of the meal before.
void KitchenFeeding::aniPet_NoEat(float) {
    KySoundManager& sounds = *KySoundManager::getInstance();
    sounds.stopEffect(kEatSound);
    sounds.stopEffect(kTouchTickleSound);
    room_.stopKyChatling();
    room_.stopEffPetUpdate();
    room_.touchAniPet("NoEat", false, RoomBase::Reaction::Touch);
}

void KitchenFeeding::addPillEffect(const char* file) {
    KySoundManager::getInstance()->playEffect(kPillSound);
    qe::ParticleSystemQuad* effect = qe::ParticleSystemQuad::create(file);
    // The sound has already started, so a missing particle file costs the picture alone.
    if (!effect) return;
    const qe::Size s = screen();
    effect->setPosition({0.5f * s.width, 0.3f * s.height});
    room_.addChild(effect, kZPillEffect);
    effect->runAction(qe::Sequence::create(qe::DelayTime::create(kPillEffectSeconds), qe::RemoveSelf::create()));
}

void KitchenFeeding::onChongNo() { addPillEffect("Daily_Hit7.plist"); }

void KitchenFeeding::onChongNgu() { addPillEffect("unsleep1.plist"); }
