/*
 * Runs the daily mission draw and the event reset against a test store and reads the results back
 * by key. Random results are checked by range over many repeated days, and by seeding the
 * generator twice for the same draw. The event tests also check which cells a reset must leave
 * untouched.
 */
#include <algorithm>
#include <map>
#include <set>

#include "StateFixture.h"
#include "state/DailyReset.h"
#include "state/GameKeys.h"

using DailyResetTest = StateTest;

TEST_F(DailyResetTest, DrawsThreeDifferentGamesAndResetsTheCounters) {
    // Counts first missions by game. With an even draw, the chance that one of six games stays
    // away for 200 days is negligible.
    std::map<int, int> drawnInSlot1;
    for (int day = 0; day < 200; ++day) {
        // Both counters start away from 1, so the 1 read below must come from the reset.
        data().setIntergerWithKey(keys::kDailyState, 4);
        data().setIntergerWithKey(keys::kDailyNumClaim, 3);
        DailyReset::setDailyValue();
        EXPECT_EQ(data().getIntergerWithKey(keys::kDailyState), 1);
        EXPECT_EQ(data().getIntergerWithKey(keys::kDailyNumClaim), 1);
        std::set<int> games;
        for (int slot = 1; slot <= 3; ++slot) {
            int game = data().getIntergerWithKey(keys::numbered(keys::kDailyNum, slot));
            EXPECT_GE(game, 1);
            EXPECT_LE(game, 6);
            games.insert(game);
        }
        // A set drops duplicates, so a size of 3 means three different games.
        EXPECT_EQ(games.size(), 3u);
        ++drawnInSlot1[data().getIntergerWithKey("kDailyNum1")];
    }
    // Every game turns up as the first mission.
    EXPECT_EQ(drawnInSlot1.size(), 6u);
}

TEST_F(DailyResetTest, SameSeedSameMissions) {
    data();  // its creation draws the theme number
    // The singleton already exists here. Creating it after the seed would use up a draw and shift
    // the first set of missions only.
    qe::Random::shared().seed(99);
    DailyReset::setDailyValue();
    std::string first = std::to_string(data().getIntergerWithKey("kDailyNum1")) +
                        std::to_string(data().getIntergerWithKey("kDailyNum2")) +
                        std::to_string(data().getIntergerWithKey("kDailyNum3"));
    qe::Random::shared().seed(99);
    DailyReset::setDailyValue();
    std::string second = std::to_string(data().getIntergerWithKey("kDailyNum1")) +
                         std::to_string(data().getIntergerWithKey("kDailyNum2")) +
                         std::to_string(data().getIntergerWithKey("kDailyNum3"));
    EXPECT_EQ(first, second);
}

TEST_F(DailyResetTest, EventResetLeavesTheWelcomeGiftAlone) {
    for (int cell = 1; cell <= 4; ++cell) {
        data().setBoolWithKey(keys::numbered(keys::kEventCell, cell), true);
        // Cell 3 starts as not done and the others as done, so the reset has to change cells 1, 3
        // and 4, and a reset that did nothing would fail.
        data().setBoolWithKey(keys::numbered(keys::kEventDone, cell), cell != 3);
    }
    std::set<int> channels;
    for (int day = 0; day < 60; ++day) {
        DailyReset::setEventValue();
        int channel = data().getIntergerWithKey(keys::kEventShare);
        EXPECT_GE(channel, 1);
        EXPECT_LE(channel, 3);
        channels.insert(channel);
    }
    EXPECT_EQ(channels.size(), 3u);
    EXPECT_FALSE(data().getBoolWithKey("kEventCell1"));
    EXPECT_FALSE(data().getBoolWithKey("kEventCell3"));
    EXPECT_FALSE(data().getBoolWithKey("kEventCell4"));
    EXPECT_FALSE(data().getBoolWithKey("kEventDone1"));
    EXPECT_FALSE(data().getBoolWithKey("kEventDone4"));
    EXPECT_TRUE(data().getBoolWithKey("kEventDone3"));
    // Cell 2 is claimable once in the life of the installation.
    EXPECT_TRUE(data().getBoolWithKey("kEventCell2"));
    EXPECT_TRUE(data().getBoolWithKey("kEventDone2"));
}

TEST_F(DailyResetTest, EventResetOnAFreshInstallationWritesNothingForCell2) {
    DailyReset::setEventValue();
    // Asks the store itself, because a bool getter reads a missing key as false and could not tell
    // it from a stored false.
    EXPECT_FALSE(store().contains("kEventCell2"));
    EXPECT_FALSE(store().contains("kEventDone2"));
    // Nothing is synchronized before the reopen, so the values read below were saved by the reset
    // itself.
    reopenStore();
    EXPECT_TRUE(data().getBoolWithKey("kEventDone3"));
    EXPECT_TRUE(store().contains(keys::kEventShare));
}
