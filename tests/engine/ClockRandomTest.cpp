#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Random.h"

using namespace qe;

namespace {

// Runs a test in a fixed time zone. The zone is written as a POSIX rule, so it needs no zone
// database on the machine: Central European time, summer time from the last Sunday of March
// 02:00 to the last Sunday of October 03:00.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        hadTz_ = std::getenv("TZ") != nullptr;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    void TearDown() override {
        if (hadTz_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    static std::tm local(int year, int month0, int day, int hour, int minute, int second) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month0;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        return t;
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

}  // namespace

TEST_F(LocalTime, ToLocalBreaksDownInTheZone) {
    std::tm winter = Clock::toLocal(0);  // 1970-01-01 00:00 UTC
    EXPECT_EQ(winter.tm_year, 70);
    EXPECT_EQ(winter.tm_mon, 0);
    EXPECT_EQ(winter.tm_mday, 1);
    EXPECT_EQ(winter.tm_hour, 1);
    EXPECT_EQ(winter.tm_isdst, 0);

    std::tm summer = Clock::toLocal(1719835200);  // 2024-07-01 12:00 UTC
    EXPECT_EQ(summer.tm_mon, 6);
    EXPECT_EQ(summer.tm_mday, 1);
    EXPECT_EQ(summer.tm_hour, 14);
    EXPECT_EQ(summer.tm_isdst, 1);
}

TEST_F(LocalTime, FromLocalIsTheInverseOfToLocal) {
    // Around both daylight-saving changes of 2024 and on ordinary days.
    const std::time_t samples[] = {0,          1711846800 - 1,    1711846800, 1711846800 + 3600, 1729990800 - 1,
                                   1729990800, 1729990800 + 3600, 1735689599, 1766448000};
    for (std::time_t t : samples) EXPECT_EQ(Clock::fromLocal(Clock::toLocal(t)), t) << t;
}

TEST_F(LocalTime, FromLocalNormalisesFieldsOutOfRange) {
    // 32 January is 1 February; minute 61 of 23:xx runs into the next day.
    std::time_t a = Clock::fromLocal(local(2025, 0, 32, 10, 0, 0));
    std::time_t b = Clock::fromLocal(local(2025, 1, 1, 10, 0, 0));
    EXPECT_EQ(a, b);
    std::tm rolled = Clock::toLocal(Clock::fromLocal(local(2025, 11, 31, 23, 61, 0)));
    EXPECT_EQ(rolled.tm_year, 126);
    EXPECT_EQ(rolled.tm_mon, 0);
    EXPECT_EQ(rolled.tm_mday, 1);
    EXPECT_EQ(rolled.tm_hour, 0);
    EXPECT_EQ(rolled.tm_min, 1);
    // The library decides summer time for a date in July.
    EXPECT_EQ(Clock::fromLocal(local(2024, 6, 1, 14, 0, 0)), 1719835200);
}

TEST_F(LocalTime, WrittenDatesNameTheirInstantAndBack) {
    struct Case {
        LocalDateTime local;
        std::time_t instant;
    };
    const Case cases[] = {
        {{1970, 1, 1, 1, 0, 0}, 0},                // winter time, month counted from 1
        {{2024, 7, 1, 14, 0, 0}, 1719835200},      // summer time
        {{2024, 3, 31, 3, 0, 0}, 1711846800},      // the first hour of summer time
        {{2024, 12, 31, 23, 59, 59}, 1735685999},  // the last second of a year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instantFromLocal(c.local), c.instant) << c.instant;
        const LocalDateTime back = localFromInstant(c.instant);
        EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute, back.second),
                  std::tie(c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute, c.local.second))
            << c.instant;
    }
}

TEST(ClockInjection, AnInstalledClockIsTheOneEveryoneReads) {
    auto virtualClock = std::make_shared<VirtualClock>(1700000000);
    std::shared_ptr<Clock> previous = Clock::install(virtualClock);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(Clock::shared().now(), 1700000000);

    // Fractional frames add up: 120 frames of 1/120 s are exactly one second.
    for (int i = 0; i < 120; ++i) virtualClock->advance(1.0 / 120);
    EXPECT_EQ(Clock::shared().now(), 1700000001);
    virtualClock->advance(3600 * 24);  // the game was closed for a day
    EXPECT_EQ(Clock::shared().now(), 1700000001 + 86400);
    virtualClock->set(42);
    EXPECT_EQ(Clock::shared().now(), 42);

    std::shared_ptr<Clock> back = Clock::install(previous);
    EXPECT_EQ(back, virtualClock);
    // Null puts a system clock back.
    Clock::install(nullptr);
    EXPECT_GT(Clock::shared().now(), 1700000000);
    Clock::install(previous);
}

TEST(ClockMillis, FramesMoveTheVirtualClockByExactMillisecondsAndKeepItsSeconds) {
    constexpr std::time_t kStart = 1780000000;
    VirtualClock clock(kStart);
    // Ten minutes of 1/120 s frames: frame n is at floor(n x 25 / 3) ms, never a millisecond off,
    // and the whole seconds are what they were before the clock had milliseconds.
    for (std::int64_t n = 0; n <= 72000; ++n) {
        const std::int64_t millis = n * 25 / 3;
        ASSERT_EQ(clock.nowMillis(), kStart * 1000 + millis) << "frame " << n;
        ASSERT_EQ(clock.now(), kStart + static_cast<std::time_t>(n / 120)) << "frame " << n;
        clock.advance(1.0 / 120);
    }
    // A jump (a closed game) and a reset move the milliseconds with the seconds.
    clock.advance(86400);
    EXPECT_EQ(clock.nowMillis(), (kStart + 600 + 86400) * 1000 + 8);
    clock.set(42);
    EXPECT_EQ(clock.nowMillis(), 42000);
}

TEST(ClockMillis, TheSystemClockGivesItsSecondsWithTheirMilliseconds) {
    SystemClock clock;
    const std::int64_t before = clock.nowMillis();
    const std::time_t seconds = clock.now();
    const std::int64_t after = clock.nowMillis();
    EXPECT_LE(before, after);
    EXPECT_LE(before / 1000, seconds);
    EXPECT_LE(seconds, after / 1000);
    EXPECT_GT(before, std::int64_t{1700000000} * 1000);
}

TEST(SharedRandom, ASeedReplaysTheSameStream) {
    Random& random = Random::shared();
    auto draw = [&] {
        std::vector<double> out;
        for (int i = 0; i < 8; ++i) out.push_back(random.nextInt(0, 1000000));
        for (int i = 0; i < 8; ++i) out.push_back(random.nextDouble());
        out.push_back(random.nextMinus1To1());
        out.push_back(random.nextByte());
        return out;
    };
    random.seed(1234);
    std::vector<double> first = draw();
    random.seed(1234);
    EXPECT_EQ(draw(), first);
    random.seed(1235);
    EXPECT_NE(draw(), first);
    random.seed(Random::kDefaultSeed);
}

TEST(SharedRandom, TheStreamDoesNotDependOnTheStandardLibrary) {
    // mt19937_64 is fully specified, and the draws use no library distribution, so these values
    // are the same everywhere: a recorded script with a seed replays anywhere.
    Random random;
    random.seed(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(random.nextInt(1, 6));
    std::mt19937_64 reference(7);
    std::vector<int> expected;
    for (int i = 0; i < 6; ++i) expected.push_back(static_cast<int>(1 + reference() % 6));
    EXPECT_EQ(ints, expected);
    EXPECT_DOUBLE_EQ(random.nextDouble(), static_cast<double>(reference() >> 11) * 0x1.0p-53);
}

TEST(SharedRandom, IntegersCoverBothEndsAndNothingElse) {
    Random random;
    random.seed(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = random.nextInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(random.nextInt(5, 5), 5);
    EXPECT_EQ(random.nextInt(9, 2), 9) << "an empty range gives its low end";
    int wide = random.nextInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)wide;  // the full range must not overflow (UBSan checks)
}

TEST(SharedRandom, DoublesStayInTheirRanges) {
    Random random;
    random.seed(3);
    for (int i = 0; i < 5000; ++i) {
        double d = random.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        float f = random.nextMinus1To1();
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}
