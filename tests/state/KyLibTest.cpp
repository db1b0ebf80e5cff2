/*
 * Pins down the exact text of the number formats, the launch values of the static flags, the
 * screen sizes taken from the director and the daily mission step. The formats are checked from
 * tables of inputs and expected strings. The flags and the director are shared by the whole
 * process, so one test restores the flags itself and KyLibScreen resets the director after each of
 * its tests.
 */
#include "StateFixture.h"
#include "engine/scene/Director.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"

struct FormatCase {
    int n;
    const char* text;
};

TEST(KyLibFormat, GatSo0PadsToThreeDigits) {
    const FormatCase cases[] = {{0, "000"},  {7, "007"},   {9, "009"},   {10, "010"},   {42, "042"},
                                {99, "099"}, {100, "100"}, {123, "123"}, {1234, "1234"}};
    for (const FormatCase& c : cases) EXPECT_EQ(KyLib::gatSo0(c.n), c.text) << c.n;
}

TEST(KyLibFormat, FormatNumber) {
    // A comma appears only above the round number: 1000 stays whole while 1001 becomes "1,001",
    // and 1000000 has one comma where 1000001 has two.
    const FormatCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1000"},
        {1001, "1,001"},
        {12005, "12,005"},
        {999999, "999,999"},
        {1000000, "1000,000"},
        {1000001, "1,000,001"},
        {1234567, "1,234,567"},
        {10020003, "10,020,003"},  // Only three groups: the millions are written whole.
        {2147483647, "2147,483,647"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(KyLib::formatNumber(c.n), c.text) << c.n;
}

TEST(KyLibFormat, FormatCoinForRoom) {
    // From 10000 on, the thousands are cut off, not rounded, and then grouped as above: 15999
    // gives "15K", 1000999 gives "1000K" and 1001000 gives "1,001K".
    const FormatCase cases[] = {
        {0, "0"},       {999, "999"},       {1000, "1000"},      {9999, "9,999"},     {10000, "10K"},
        {15999, "15K"}, {1000999, "1000K"}, {1001000, "1,001K"}, {2500000, "2,500K"}, {2147483647, "2,147,483K"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(KyLib::formatCoinForRoom(c.n), c.text) << c.n;
    // Through the singleton, as the rooms call it.
    EXPECT_EQ(KyLib::getInstance()->formatCoinForRoom(12345), "12K");
}

TEST(KyLibFlags, StartAtTheirLaunchValues) {
    // Each flag is first moved off its launch value, so a reset that forgets one is noticed.
    KyLib::roomID = 3;
    KyLib::numCall_Clothes_ID = 10;
    KyLib::isCancelRefreshRoom = true;
    KyLib::isCancelPush = true;
    KyLib::numLevelCallID = 25;
    KyLib::id_GameMini = 4;
    KyLib::score_GameMini = 90;
    KyLib::coin_GameMini = 12;
    KyLib::resetRunTimeFlags();
    EXPECT_EQ(KyLib::roomID, 1);
    EXPECT_EQ(KyLib::numCall_Clothes_ID, 0);
    EXPECT_FALSE(KyLib::isCancelRefreshRoom);
    EXPECT_FALSE(KyLib::isCancelPush);
    EXPECT_EQ(KyLib::numLevelCallID, 11);
    EXPECT_EQ(KyLib::id_GameMini, 0);
    EXPECT_EQ(KyLib::score_GameMini, 0);
    EXPECT_EQ(KyLib::coin_GameMini, 0);
}

class KyLibScreen : public ::testing::Test {
protected:
    void TearDown() override { qe::Director::reset(); }
};

TEST_F(KyLibScreen, SizesComeFromTheDirector) {
    qe::Director& director = qe::Director::getInstance();
    director.setFrameSize({1080, 2340});
    director.setDesignResolutionSize(640, 1136, qe::ResolutionPolicy::FixedHeight);
    EXPECT_EQ(KyLib::getDeviceScreen(), qe::Size(1080, 2340));
    qe::Size visible = KyLib::getSizeScreen();
    EXPECT_EQ(visible, director.getVisibleSize());
    EXPECT_FLOAT_EQ(visible.height, 1136);
    // FixedHeight keeps the height of 1136 and takes the width from the frame's shape, about 524
    // here, so the 640 passed in does not show. The tolerance leaves room for rounding.
    EXPECT_NEAR(visible.width, 1136.0f * 1080 / 2340, 1.0f);
}

using KyLibDaily = StateTest;

TEST_F(KyLibDaily, ScoreAdvancesTheMissionInProgressByOneStep) {
    struct Case {
        int state, score, after;
    };
    // States 1, 2 and 3 need scores of 5, 10 and 20 to move on. States 4 and 0 stay put at any
    // score tried.
    const Case cases[] = {
        {1, 4, 1},   {1, 5, 2},  {1, 25, 2},                           // one game advances one mission at most
        {2, 9, 2},   {2, 10, 3}, {3, 19, 3}, {3, 20, 4}, {4, 100, 4},  // all three done
        {0, 100, 0},                                                   // never drawn
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so one case's step does not carry into the next.
        data().setIntergerWithKey(keys::kDailyState, c.state);
        KyLib::checkAndSaveDaily(c.score);
        EXPECT_EQ(data().getIntergerWithKey(keys::kDailyState), c.after) << c.state << "/" << c.score;
    }
}
