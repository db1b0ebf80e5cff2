#include <filesystem>

#include "StateFixture.h"
#include "state/ZoDate.h"

namespace {

bool haveZone(const char* name) { return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / name); }

class ZoDateTest : public StateTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // The zone data is part of the test set-up (tzdata): without it the cases would run in UTC.
        ASSERT_TRUE(haveZone(GetParam())) << "no time zone data for " << GetParam() << " (install tzdata)";
        zone_ = std::make_unique<ScopedTimeZone>(GetParam());
        StateTest::SetUp();
    }
    void setNow(int year, int month1, int day, int hour, int minute, int second) {
        clock_->set(localTime(year, month1, day, hour, minute, second));
    }

    std::unique_ptr<ScopedTimeZone> zone_;
};

std::string text(const ZoDate& date) { return date.toString(); }

}  // namespace

TEST_P(ZoDateTest, TextOfTheCurrentDate) {
    setNow(2027, 1, 1, 0, 0, 5);
    EXPECT_EQ(ZoDate::getCurrentDate().toString(), "127 0 1 0 0 5");
    setNow(2026, 12, 20, 21, 52, 49);
    ZoDate now = ZoDate::getCurrentDate();
    EXPECT_EQ(now.toString(), "126 11 20 21 52 49");
    EXPECT_EQ(now.hour, 21);
    EXPECT_EQ(now.getDay(), 20);
    EXPECT_EQ(now.getMonth(), 11);
    EXPECT_EQ(now.getYear(), 126);
}

TEST_P(ZoDateTest, TextRoundTripsNegativeFields) {
    ZoDate date("126 11 20 -2 30 0");
    EXPECT_EQ(date.hour, -2);
    EXPECT_EQ(date.minute, 30);
    EXPECT_EQ(date.toString(), "126 11 20 -2 30 0");
    EXPECT_EQ(date - ZoDate("126 11 20 0 30 0"), -7200);
    EXPECT_EQ(ZoDate("126 11 20 0 30 0") - date, 7200);
}

TEST_P(ZoDateTest, AddingSecondsNormalises) {
    EXPECT_EQ(text(ZoDate("126 11 20 21 52 49") + 86400), "126 11 21 21 52 49");
    EXPECT_EQ(text(ZoDate("126 11 20 21 52 49") + -86400), "126 11 19 21 52 49");
    EXPECT_EQ(text(ZoDate("126 11 31 23 59 59") + 1), "127 0 1 0 0 0");
    EXPECT_EQ(text(ZoDate("126 11 20 -2 30 0") + 0), "126 11 19 22 30 0");
    EXPECT_EQ(text(ZoDate("126 1 30 12 0 0") + 0), "126 2 2 12 0 0");  // 30 February
    EXPECT_EQ(text(ZoDate("126 11 20 21 52 49") + 7200), "126 11 20 23 52 49");
}

TEST_P(ZoDateTest, DifferencesInSeconds) {
    ZoDate a("126 6 10 8 15 0");
    EXPECT_EQ(a - a, 0);
    EXPECT_EQ(ZoDate("126 6 10 8 16 0") - a, 60);
    EXPECT_EQ(a - ZoDate("126 6 10 8 16 0"), -60);
    EXPECT_EQ((a + 12345) - a, 12345);
}

TEST_P(ZoDateTest, ResultsDoNotDependOnTheSeasonOfToday) {
    // A winter date read in summer and a summer date read in winter name the same moments as
    // when read in their own season: no hour is gained or lost on the way.
    for (int month : {1, 7}) {
        setNow(2026, month, 15, 12, 0, 0);
        EXPECT_EQ(text(ZoDate("126 0 10 9 0 0") + 0), "126 0 10 9 0 0") << month;
        EXPECT_EQ(text(ZoDate("126 6 10 9 0 0") + 0), "126 6 10 9 0 0") << month;
        EXPECT_EQ(ZoDate("126 6 10 9 0 0") - ZoDate("126 6 10 8 0 0"), 3600) << month;
        EXPECT_EQ(ZoDate("126 0 10 9 0 0") - ZoDate("126 0 10 8 0 0"), 3600) << month;
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoDateTest, ::testing::Values("UTC", "Europe/Berlin"),
                         [](const auto& p) { return std::string(p.param[0] == 'U' ? "Utc" : "Berlin"); });

// Across the changes of the clocks in Berlin (29 March and 25 October 2026) a difference counts the
// seconds that really passed, and adding seconds lands on the real moment, whatever the season of
// the present day.
class ZoDateDaylightSaving : public StateTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(haveZone("Europe/Berlin")) << "no time zone data for Europe/Berlin (install tzdata)";
        zone_ = std::make_unique<ScopedTimeZone>("Europe/Berlin");
        StateTest::SetUp();
        // The present day is in winter or in summer time.
        clock_->set(localTime(2026, std::string_view(GetParam()) == "winter" ? 1 : 7, 15, 12, 0, 0));
    }

    std::unique_ptr<ScopedTimeZone> zone_;
};

TEST_P(ZoDateDaylightSaving, CountsRealSecondsAcrossTheChange) {
    // Spring: the night from Saturday to Sunday is an hour short.
    EXPECT_EQ(ZoDate("126 2 29 12 0 0") - ZoDate("126 2 28 12 0 0"), 23 * 3600);
    EXPECT_EQ(text(ZoDate("126 2 28 12 0 0") + 86400), "126 2 29 13 0 0");
    EXPECT_EQ(text(ZoDate("126 2 29 1 30 0") + 3600), "126 2 29 3 30 0");
    // Autumn: an hour longer.
    EXPECT_EQ(ZoDate("126 9 25 12 0 0") - ZoDate("126 9 24 12 0 0"), 25 * 3600);
    EXPECT_EQ(text(ZoDate("126 9 24 12 0 0") + 86400), "126 9 25 11 0 0");
    // A reminder two hours after 01:30 on the spring day is due at 04:30 summer time.
    EXPECT_EQ(text(ZoDate("126 2 29 1 30 0") + 7200), "126 2 29 4 30 0");
}

INSTANTIATE_TEST_SUITE_P(Berlin, ZoDateDaylightSaving, ::testing::Values("winter", "summer"),
                         [](const auto& p) { return std::string(p.param); });

TEST(ZoDateParse, SixIntegersOrNothing) {
    EXPECT_TRUE(ZoDate::parse("126 11 20 21 52 49").has_value());
    EXPECT_TRUE(ZoDate::parse("  126\t11\n20 21 52 49 trailing").has_value());
    EXPECT_FALSE(ZoDate::parse("").has_value());
    EXPECT_FALSE(ZoDate::parse("126 11 20 21 52").has_value());
    EXPECT_FALSE(ZoDate::parse("126 11 x 21 52 49").has_value());
    EXPECT_FALSE(ZoDate::parse("126 11 20 21 52 99999999999").has_value());
    // The constructor keeps what it could read and leaves the rest at zero.
    ZoDate partial("126 11");
    EXPECT_EQ(partial.year, 126);
    EXPECT_EQ(partial.month, 11);
    EXPECT_EQ(partial.day, 0);
    EXPECT_EQ(partial.second, 0);
}

TEST(ZoDateParse, FromBrokenDownTime) {
    std::tm tm{};
    tm.tm_year = 127;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 5;
    EXPECT_EQ(ZoDate(tm).toString(), "127 0 1 0 0 5");
    std::tm back = ZoDate(tm).toTimeStruct();
    EXPECT_EQ(back.tm_year, 127);
    EXPECT_EQ(back.tm_sec, 5);
    EXPECT_EQ(back.tm_isdst, -1);
}
