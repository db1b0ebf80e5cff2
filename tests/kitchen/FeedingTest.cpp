// What one feeding saves: growth, the level gained at most once per meal with the rest carried, the
// float narrowing of the saved growth, the top level, tampered values, and the bonus left due.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "rooms/Feeding.h"
#include "rooms/RoomsFixture.h"
#include "state/PayManager.h"

namespace {

using feeding::GrowthStep;

struct GrowthCase {
    const char* name;
    int level;
    double growth;
    double gain;
    double speed;
    int levelAfter;
    float growthAfter;
    float ringBefore;
    float ringAfter;
};

class Growth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(Growth, OneLevelAtMostWithTheRestCarried) {
    const GrowthCase& c = GetParam();
    const GrowthStep step = feeding::grow(c.level, c.growth, c.gain, c.speed, GameKeys::kMaxLevel);
    EXPECT_EQ(step.level, c.levelAfter);
    EXPECT_EQ(step.levelledUp, c.levelAfter != c.level);
    EXPECT_NEAR(step.growth, c.growthAfter, 1e-3);
    EXPECT_NEAR(step.ringBefore, c.ringBefore, 1e-2);
    EXPECT_NEAR(step.ringAfter, c.ringAfter, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Feeding, Growth,
    ::testing::Values(
        // 390 + 35 passes level 4's 400: level 5 with 25 of 600.
        GrowthCase{"crossing_with_carry", 4, 390, 35, 1, 5, 25, 100, 25.0f / 600 * 100},
        // A gain worth several levels still gives one; the ring is then drawn full (above 100).
        GrowthCase{"one_level_per_meal", 1, 0, 35, 10, 2, 250, 100, 125},
        GrowthCase{"below_the_milestone", 3, 10, 20, 1.5, 3, 40, 40.0f / 300 * 100, 40.0f / 300 * 100},
        // A pill's negative gain is never passed, but a negative gain lowers the growth below 0.
        GrowthCase{"negative_gain", 2, 5, -10, 1, 2, -5, -5.0f / 200 * 100, -5.0f / 200 * 100},
        // Tampered growth: not a number counts as none.
        GrowthCase{"growth_not_a_number", 1, std::numeric_limits<double>::quiet_NaN(), 10, 1, 1, 10, 10, 10}),
    [](const auto& growthCase) { return std::string(growthCase.param.name); });

TEST(GrowthNarrowing, TheSavedGrowthAndTheSumAreFloats) {
    // 0.1 as a double is not 0.1 as a float; the sum is narrowed again.
    const GrowthStep step = feeding::grow(1, 0.1, 0.2, 1, GameKeys::kMaxLevel);
    EXPECT_EQ(step.growth, static_cast<float>(static_cast<double>(0.1f) + 0.2));
}

TEST(GrowthLimits, TheTopLevelGainsGrowthButNoLevelAndHugeGrowthStaysFinite) {
    const int top = GameKeys::kMaxLevel;
    const GrowthStep atTop = feeding::grow(top, 1e12, 35, 1, top);
    EXPECT_EQ(atTop.level, top);
    EXPECT_FALSE(atTop.levelledUp);
    const GrowthStep huge = feeding::grow(3, 1e300, 10, 1, top);
    EXPECT_EQ(huge.level, 4);
    EXPECT_TRUE(std::isfinite(huge.growth));
    EXPECT_NEAR(huge.growth, FLT_MAX, FLT_MAX * 1e-6);
}

TEST(LevelDialogs, SizeLevelsPlayTheSizeUpFirst) {
    for (int level : {5, 10, 20, 30, 40}) EXPECT_EQ(feeding::levelDialogFor(level), "SizeUpVC.csb") << level;
    for (int level : {2, 4, 11, 25, 41}) EXPECT_EQ(feeding::levelDialogFor(level), "LevelVC.csb") << level;
}

class Eating : public roomtest::RoomsTest {
protected:
    void own(int kind, int count) { data().setIntergerWithKey(keys::numbered(keys::kFood, kind), count); }
    int owned(int kind) { return data().getIntergerWithKey(keys::numbered(keys::kFood, kind)); }
};

TEST_F(Eating, AFullStomachCapsTheGrowthAndALevelLeavesItsBonusDue) {
    setNeed(PetPerCent::Need::No, 95);
    data().setIntergerWithKey(keys::kLevelPet, 1);
    data().setFLoatWithKey(keys::KPerTangtruong, 98);
    data().setFLoatWithKey(keys::kSpeed, 1);
    own(4, 2);  // a burger, 35 points
    const int coins = PayManager::getInstance()->getXu();

    const feeding::Outcome meal = feeding::eat(4);

    // Only the 5 points up to a full stomach count: 98 + 5 passes 100 (level 1's milestone).
    EXPECT_TRUE(meal.growth.levelledUp);
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelPet), 2);
    EXPECT_NEAR(data().getFloatWithKey(keys::KPerTangtruong), 3, 1e-4);
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelBonusDue), 2);
    EXPECT_NEAR(pet().getPerNo(), 100, 1e-3);
    EXPECT_EQ(owned(4), 1);
    // Nothing is paid yet: the level-up dialog pays.
    EXPECT_EQ(PayManager::getInstance()->getXu(), coins);
}

TEST_F(Eating, AnUnpaidBonusIsPaidWhenTheNextLevelComes) {
    data().setIntergerWithKey(keys::kLevelPet, 6);
    data().setIntergerWithKey(keys::kLevelBonusDue, 6);
    data().setFLoatWithKey(keys::KPerTangtruong, PetPerCent::milestone(6) - 1);
    setNeed(PetPerCent::Need::No, 10);
    own(1, 1);
    const int coins = PayManager::getInstance()->getXu();
    feeding::eat(1);
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelPet), 7);
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelBonusDue), 7);
    EXPECT_EQ(PayManager::getInstance()->getXu(), coins + 60);
}

TEST_F(Eating, PillsEmptyTheStomachOrWakeThePetAndLeaveGrowthAlone) {
    data().setFLoatWithKey(keys::KPerTangtruong, 42);
    setNeed(PetPerCent::Need::No, 100);
    setNeed(PetPerCent::Need::Sleep, 5);
    own(19, 1);
    own(21, 3);
    EXPECT_FALSE(feeding::refuses(-100));  // a pill is taken even when full
    EXPECT_EQ(feeding::eat(19).item, feeding::Item::FullnessPill);
    EXPECT_NEAR(pet().getPerNo(), 0, 1e-3);
    EXPECT_EQ(feeding::eat(21).item, feeding::Item::SleepPill);
    EXPECT_NEAR(pet().getPerSleep(), 100, 1e-3);
    EXPECT_NEAR(data().getFloatWithKey(keys::KPerTangtruong), 42, 1e-6);
    EXPECT_EQ(owned(19), 0);
    EXPECT_EQ(owned(21), 2);
}

struct RefusalCase {
    double fullness;
    double toilet;
    int value;
    bool refused;
};

class Refusal : public roomtest::RoomsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, RealFoodOnlyWhenNotFullAndNotBursting) {
    setNeed(PetPerCent::Need::No, GetParam().fullness);
    setNeed(PetPerCent::Need::Vesinh, GetParam().toilet);
    EXPECT_EQ(feeding::refuses(GetParam().value), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Feeding, Refusal,
                         ::testing::Values(RefusalCase{98.9, 50, 10, false}, RefusalCase{99, 50, 10, true},
                                           RefusalCase{50, 9.9, 10, true}, RefusalCase{50, 10, 10, false},
                                           RefusalCase{100, 5, -100, false}, RefusalCase{100, 5, 0, false}));

}  // namespace
