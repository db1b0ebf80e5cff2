/*
 * Computes and stores what one meal does to the pet, without touching the screen. The kitchen asks
 * refuses first and then calls eat, which classifies the item by its stored growth value, notes
 * the needs as they were, lets grow work out level and ring positions, and writes the results
 * while one transaction is open. The returned Outcome holds the values from before the meal and
 * the growth step, so the screen can still animate from old to new.
 */
#include "rooms/Feeding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "pet/LevelBonus.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/PayManager.h"

namespace feeding {

namespace {

DataManager& data() { return *DataManager::getInstance(); }

// A saved growth as the float the ring works with: a tampered text that is not a number counts as
// none, one too large for a float as the float's end.
float narrowed(double value) {
    // Tested first because a NaN fails both comparisons below and would reach the cast. The two
    // limits keep the cast within a float's range and also catch the infinities.
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// 30 points of a milestone of 120 give 25. A milestone of 0 or less counts as reached instead of
// being divided by. The result may exceed 100.
float percentOf(float growth, int milestone) {
    return milestone > 0 ? growth / static_cast<float>(milestone) * 100.0f : 100.0f;
}

}  // namespace

bool isSizeLevel(int level) {
    return std::find(std::begin(kSizeLevels), std::end(kSizeLevels), level) != std::end(kSizeLevels);
}

std::string_view levelDialogFor(int level) { return isSizeLevel(level) ? "SizeUpVC.csb" : "LevelVC.csb"; }

Item itemFor(int growthValue) {
    if (growthValue > 0) return Item::Food;
    return growthValue < 0 ? Item::FullnessPill : Item::SleepPill;
}

bool refuses(int growthValue) {
    // Pills leave before the needs are read, so a full pet can still take the pill that empties
    // it.
    if (growthValue <= 0) return false;
    PetPerCent& pet = *PetPerCent::getInstance();
    return pet.getPerNo() >= kFullAt || pet.getPerVesinh() < kToiletBelow;
}

GrowthStep grow(int level, double storedGrowth, double gain, double speed, int maxLevel) {
    if (std::isnan(storedGrowth)) qe::logWarning("kitchen: the saved growth is not a number; it counts as 0");
    // Replaced before the multiplication: a NaN speed would make the sum NaN, which narrowed turns
    // into 0, and the saved growth would be gone.
    if (!std::isfinite(speed)) {
        qe::logWarning("kitchen: the saved growth speed is not a finite number; it counts as 1");
        speed = 1.0;
    }
    GrowthStep step;
    // A stored level of 0 counts as 1. maxLevel must be at least 1, as std::clamp needs ordered
    // bounds.
    step.level = std::clamp(level, 1, maxLevel);
    const int target = PetPerCent::milestone(step.level);
    const double sum = static_cast<double>(narrowed(storedGrowth)) + gain * speed;
    step.growth = narrowed(sum);
    step.ringBefore = std::min(100.0f, percentOf(step.growth, target));
    // Take a milestone of 100, 90 points stored and a gain of 30 at speed 1: the sum 120 gives
    // ringBefore 100, the level rises and 20 points are carried. If the next milestone is 200,
    // ringAfter is 10. Because this is no loop, a carried rest may already exceed the new
    // milestone; the next meal then raises the level again.
    if (step.growth >= static_cast<float>(target) && step.level < maxLevel) {
        step.growth -= static_cast<float>(target);
        ++step.level;
        step.levelledUp = true;
    }
    step.ringAfter = percentOf(step.growth, PetPerCent::milestone(step.level));
    return step;
}

Outcome eat(int kind) {
    PetPerCent& pet = *PetPerCent::getInstance();
    const std::string countKey = keys::numbered(keys::kFood, kind);
    const int value = data().getIntergerWithKey(keys::numbered(keys::kFoodTTper, kind));

    Outcome out;
    out.item = itemFor(value);
    DataManager::Transaction meal = data().beginTransaction();
    out.countBefore = std::max(0, data().getIntergerWithKey(countKey));
    // Noted before the switch changes the needs; the capped gain and the kitchen's animations
    // depend on the old values.
    out.fullnessBefore = pet.getPerNo();
    out.sleepBefore = pet.getPerSleep();

    switch (out.item) {
        case Item::Food: {
            // What goes past a full stomach does not make the pet grow.
            const float gain = out.fullnessBefore + static_cast<float>(value) >= 100.0f ? 100.0f - out.fullnessBefore
                                                                                        : static_cast<float>(value);
            const int level = data().getIntergerWithKey(keys::kLevelPet);
            out.growth = grow(level, data().getFloatWithKey(keys::KPerTangtruong), gain,
                              data().getFloatWithKey(keys::kSpeed), GameKeys::kMaxLevel);
            data().setFLoatWithKey(keys::KPerTangtruong, out.growth.growth);
            if (out.growth.levelledUp) {
                // The key holds a single level, so an older debt must be paid before it is
                // overwritten below.
                const int unpaid = data().getIntergerWithKey(keys::kLevelBonusDue);
                if (unpaid > 0) {
                    qe::logWarning("kitchen: the bonus of level %d was still due at level %d; it is paid now", unpaid,
                                   out.growth.level);
                    PayManager::getInstance()->congXu(levels::bonus(unpaid));
                }
                data().setIntergerWithKey(keys::kLevelPet, out.growth.level);
                data().setIntergerWithKey(keys::kLevelBonusDue, out.growth.level);
            }
            // Gets the whole value, not the capped gain: at fullness 90 a food worth 25 adds 10 to
            // the growth sum, before speed, but 25 is passed here.
            pet.setPerNo(static_cast<float>(value));
            break;
        }
        case Item::FullnessPill:
            pet.setPerNo(-100.0f);
            break;
        case Item::SleepPill:
            // Down to 0 and back up to full: the pill leaves the pet wide awake.
            pet.setPerSleep(-100.0f);
            pet.setPerSleep(100.0f);
            break;
    }
    data().setIntergerWithKey(countKey, std::max(0, out.countBefore - 1));
    meal.commit();
    return out;
}

}  // namespace feeding
