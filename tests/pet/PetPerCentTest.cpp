#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/ZoDate.h"
#include "support/GameTestSupport.h"

namespace {

// A fresh store in a temporary directory, a virtual clock at a fixed local time, and the time zone
// given by the test parameter.
class PetPerCentTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(store_.ok()); }

    // Stores a need as the first run does: a percentage dated now.
    void storeNeed(const char* percentKey, const char* dateKey, double value) {
        DataManager::getInstance()->setFLoatWithKey(percentKey, value);
        DataManager::getInstance()->setDateWithKey(dateKey, ZoDate::getCurrentDate());
    }
    void advance(double seconds) { clock_->advance(seconds); }

    PetPerCent& pet() { return *PetPerCent::getInstance(); }
    DataManager& data() { return *DataManager::getInstance(); }

    // In this order: the clock's start is a local time in the test's zone.
    gametest::ScopedTimeZone zone_{GetParam()};
    gametest::FreshStore store_;
    // 20 March 2026, 10:00 local: away from the daylight-saving changes unless a test crosses one.
    gametest::ScopedVirtualClock clock_{gametest::localTime(2026, 3, 20, 10)};
};

struct DecayCase {
    const char* name;
    const char* percentKey;
    const char* dateKey;
    float (PetPerCent::*read)();
    bool asleep;
    double start;
    int seconds;
    float expected;
};

const DecayCase kDecayCases[] = {
    {"fullness after an hour", keys::kPerNo, keys::kDateNo, &PetPerCent::getPerNo, false, 50, 3600, 30.0f},
    {"fullness runs out and stops at 0", keys::kPerNo, keys::kDateNo, &PetPerCent::getPerNo, false, 50, 9000, 0.0f},
    {"cleanliness after two hours", keys::kPerBan, keys::kDateBan, &PetPerCent::getPerBan, false, 60, 7200, 10.0f},
    {"toilet after an hour", keys::kPerVesinh, keys::kDateVesinh, &PetPerCent::getPerVesinh, false, 50, 3600, 25.0f},
    {"cheerfulness after five hours", keys::kPerBuon, keys::kDateBuon, &PetPerCent::getPerBuon, false, 100, 18000,
     0.0f},
    {"rest falls while awake", keys::kPerSleep, keys::kDateSleep, &PetPerCent::getPerSleep, false, 50, 1800, 40.0f},
    // Asleep, rest rises by 100 points in three hours (10800 s), not at the waking rate of five.
    {"rest rises while asleep at its own rate", keys::kPerSleep, keys::kDateSleep, &PetPerCent::getPerSleep, true, 20,
     1080, 30.0f},
    {"rest rises for an hour and a half asleep", keys::kPerSleep, keys::kDateSleep, &PetPerCent::getPerSleep, true, 10,
     5400, 60.0f},
    {"rest rises while asleep, up to 100", keys::kPerSleep, keys::kDateSleep, &PetPerCent::getPerSleep, true, 90, 3600,
     100.0f},
    {"the clock moved back raises a need", keys::kPerNo, keys::kDateNo, &PetPerCent::getPerNo, false, 50, -3600, 70.0f},
    {"a clock moved far back stops at 100", keys::kPerNo, keys::kDateNo, &PetPerCent::getPerNo, false, 50, -86400,
     100.0f},
};

TEST_P(PetPerCentTest, NeedsMoveWithElapsedTimeAndClamp) {
    for (const DecayCase& c : kDecayCases) {
        SCOPED_TRACE(c.name);
        data().setBoolWithKey(keys::kPetIsSleep, c.asleep);
        storeNeed(c.percentKey, c.dateKey, c.start);
        advance(c.seconds);
        float value = (pet().*c.read)();
        EXPECT_NEAR(value, c.expected, 1e-3f);
        // The read saved the value with now as its date.
        EXPECT_NEAR(data().getFloatWithKey(c.percentKey), c.expected, 1e-3);
        EXPECT_EQ(data().getDateWithKey(c.dateKey).toString(), ZoDate::getCurrentDate().toString());
    }
}

TEST_P(PetPerCentTest, ReadsASecondApartEachLowerFullnessByOneStep) {
    storeNeed(keys::kPerNo, keys::kDateNo, 50);
    advance(1);
    float first = pet().getPerNo();
    advance(1);
    float second = pet().getPerNo();
    EXPECT_NEAR(50.0f - first, 100.0f / 18000.0f, 1e-4f);
    EXPECT_NEAR(first - second, 100.0f / 18000.0f, 1e-4f);
}

TEST_P(PetPerCentTest, SettersAddToTheCurrentValueAndClamp) {
    storeNeed(keys::kPerNo, keys::kDateNo, 95);
    pet().setPerNo(20);
    EXPECT_DOUBLE_EQ(data().getFloatWithKey(keys::kPerNo), 100.0);
    pet().setPerNo(-200);
    EXPECT_DOUBLE_EQ(data().getFloatWithKey(keys::kPerNo), 0.0);
    // The cached value is refreshed by the next read, not by the setter.
    storeNeed(keys::kPerBan, keys::kDateBan, 40);
    pet().setPerBan(10);
    EXPECT_FLOAT_EQ(pet().ban, 40.0f);
    EXPECT_FLOAT_EQ(pet().getPerBan(), 50.0f);
}

TEST_P(PetPerCentTest, MissingOrBadStoredValuesReadAsZeroWithoutCountingTime) {
    // No keys at all: percentage 0, date now.
    EXPECT_FLOAT_EQ(pet().getPerBuon(), 0.0f);
    // A stored text that is not a number.
    data().setStringWithKey(keys::kPerNo, "not a number");
    data().setDateWithKey(keys::kDateNo, ZoDate::getCurrentDate());
    EXPECT_FLOAT_EQ(pet().getPerNo(), 0.0f);
    data().setStringWithKey(keys::kPerNo, "nan");
    EXPECT_FLOAT_EQ(pet().getPerNo(), 0.0f);
    // A missing date counts no time.
    data().setFLoatWithKey(keys::kPerVesinh, 70);
    advance(3600);
    EXPECT_FLOAT_EQ(pet().getPerVesinh(), 70.0f);
}

TEST_P(PetPerCentTest, MilestonesAndGrowthPercentage) {
    const std::pair<int, int> table[] = {{1, 100},   {2, 200},   {3, 300},   {4, 400},  {5, 600},
                                         {6, 800},   {7, 1000},  {8, 1200},  {9, 1400}, {10, 1700},
                                         {11, 2000}, {15, 3300}, {20, 5400}, {25, 8000}};
    for (auto [level, points] : table) EXPECT_EQ(PetPerCent::milestone(level), points) << "level " << level;

    data().setIntergerWithKey(keys::kLevelPet, 5);
    data().setFLoatWithKey(keys::KPerTangtruong, 150);
    EXPECT_EQ(pet().moc_TangTruong(), 600);
    EXPECT_FLOAT_EQ(pet().getPerTT(), 25.0f);
    // A missing level counts as level 1 rather than dividing by a milestone of 0.
    data().setIntergerWithKey(keys::kLevelPet, 0);
    EXPECT_EQ(pet().moc_TangTruong(), 100);
    EXPECT_TRUE(std::isfinite(pet().getPerTT()));
}

TEST_P(PetPerCentTest, AnHourAcrossTheSpringChangeCountsAsAnHour) {
    // 29 March 2026 01:30 in Berlin is an hour before clocks go forward; the same instant in UTC
    // has no change. Either way one real hour lowers fullness by 20.
    clock_->set(gametest::localTime(2026, 3, 29, 1, 30));
    storeNeed(keys::kPerNo, keys::kDateNo, 50);
    advance(3600);
    EXPECT_NEAR(pet().getPerNo(), 30.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(TimeZones, PetPerCentTest, ::testing::Values("UTC", "Europe/Berlin"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param[0] == 'U' ? "Utc" : "Berlin");
                         });

}  // namespace
