// The soak's economy check: the coins move only by a price, a reward or a bonus of the game, and
// no count of goods goes below 0, and a level comes only from eating, one at a time.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "state/DataManager.h"
#include "tools/soak/Economy.h"

using namespace quillo::soak;

namespace {

Entries store(int coins, int food1 = 0) {
    Entries out;
    out.emplace_back("kSoXu", DataManager::encodeValue("kSoXu", std::to_string(coins)));
    out.emplace_back("kFood1", DataManager::encodeValue("kFood1", std::to_string(food1)));
    return out;
}

struct Move {
    int before;
    int after;
    int lastGameCoins;
    bool allowed;
};

class CoinMoves : public ::testing::TestWithParam<Move> {};

TEST_P(CoinMoves, AreAPriceARewardOrABonus) {
    const auto problem = checkEconomy(store(GetParam().before), store(GetParam().after), GetParam().lastGameCoins);
    EXPECT_EQ(!problem.has_value(), GetParam().allowed) << (problem ? *problem : "allowed");
}

INSTANTIATE_TEST_SUITE_P(Changes, CoinMoves,
                         ::testing::Values(Move{100, 100, 0, true},  // nothing
                                           Move{100, 95, 0, true},   // an apple
                                           Move{100, 75, 0, true},   // the wake-up pill, food 21
                                           Move{2000, 0, 0, true},   // the Christmas dress
                                           Move{0, 500, 0, true},    // the welcome gift
                                           Move{10, 70, 0, true},    // a mission (20) and a login reward (50) at once
                                           Move{10, 1010, 0, true},  // the bonus of level 40
                                           Move{10, 47, 37, true},   // a mini-game's 37 coins
                                           Move{10, 47, 0, false},   // 37 coins from nowhere
                                           Move{100, 99, 0, false},  // one coin gone
                                           Move{100, 0, 0, false},   // all coins gone
                                           Move{INT_MAX - 10, INT_MAX, 0, true}));  // a reward stopped at the top

TEST(Economy, ANegativeFoodCountIsCaught) {
    const auto problem = checkEconomy(store(10, 1), store(10, -1), 0);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("\"kFood1\" is negative"), std::string::npos) << *problem;
}

struct LevelMove {
    int levelBefore;
    int food1Before;
    int levelAfter;
    int food1After;
    bool allowed;
};

class LevelMoves : public ::testing::TestWithParam<LevelMove> {};

TEST_P(LevelMoves, ComeOneAtATimeFromEating) {
    const LevelMove& m = GetParam();
    Entries before = store(10, m.food1Before), after = store(10, m.food1After);
    before.emplace_back("kLevelPet", DataManager::encodeValue("kLevelPet", std::to_string(m.levelBefore)));
    after.emplace_back("kLevelPet", DataManager::encodeValue("kLevelPet", std::to_string(m.levelAfter)));
    const auto problem = checkEconomy(before, after, 0);
    EXPECT_EQ(!problem.has_value(), m.allowed) << (problem ? *problem : "allowed");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMoves,
                         ::testing::Values(LevelMove{3, 2, 4, 1, true},     // a meal that crossed the milestone
                                           LevelMove{3, 2, 3, 1, true},     // a meal below it
                                           LevelMove{3, 2, 4, 2, false},    // a level without a meal
                                           LevelMove{3, 2, 5, 1, false}));  // two levels in one meal

}  // namespace
