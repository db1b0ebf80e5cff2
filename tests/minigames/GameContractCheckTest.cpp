// The soak's check of the end-of-game contract: quiet for a result that keeps it, a clear message
// for one that does not.

#include <gtest/gtest.h>

#include "MiniGamesFixture.h"
#include "tools/soak/GameContract.h"

namespace {

using namespace minigametest;

// The check is a member, so what it remembers from one step to the next lasts for a whole test.
// Each test lets it see the game running, then ends the game, then asks it again.
class GameContractCheckTest : public MiniGamesTest {
protected:
    // One game over its scene, the check run before it (as the step before) and after it.
    std::optional<std::string> playAndCheck(const minigames::GameResult& result) {
        qe::Scene* game = pushGameScene();
        EXPECT_EQ(check_.afterStep(), std::nullopt);
        minigames::endGame(result, game);
        std::optional<std::string> problem = check_.afterStep();
        EXPECT_EQ(check_.afterStep(), std::nullopt) << "a result still on the screen is checked once";
        // Popping the scene brings the room back in front, so one test can play several games in
        // turn.
        director().popScene();
        frame();
        return problem;
    }
    quillo::soak::GameContractCheck check_;
};

TEST_F(GameContractCheckTest, AResultThatKeepsTheContractPasses) {
    setMissions(1, 1, minigames::kStickHero, minigames::kNinjaJump, minigames::kFlappy);
    // Stick Hero pays its counter, here 2 coins, while Ninja Jump pays its score, here 9.
    EXPECT_EQ(playAndCheck({.index = minigames::kStickHero, .score = 6, .counter = 2}), std::nullopt);
    EXPECT_EQ(playAndCheck({.index = minigames::kNinjaJump, .score = 9}), std::nullopt);
    // The two calls ran the check six times, yet only the two steps that first saw a result count.
    EXPECT_EQ(check_.resultsChecked(), 2);
}

TEST_F(GameContractCheckTest, AWalletChangeOtherThanTheCoinsShownIsReported) {
    qe::Scene* game = pushGameScene();
    check_.afterStep();
    minigames::endGame({.index = minigames::kNinjaJump, .score = 4}, game);
    // The result pays 4 coins and this adds 1, so the wallet moves by 5 against the 4 shown.
    PayManager::getInstance()->congXu(1);
    const auto problem = check_.afterStep();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("the wallet changed by 5 but the result shows 4 coins"), std::string::npos) << *problem;
}

TEST_F(GameContractCheckTest, AMissionAdvancedWithoutAQualifyingScoreIsReported) {
    setMissions(1, 1, minigames::kStickHero, minigames::kNinjaJump, minigames::kFlappy);
    qe::Scene* game = pushGameScene();
    check_.afterStep();
    // Ninja Jump is the second mission while the first is in progress, so even 30 points must
    // leave the state at 1. The next line moves it by hand.
    minigames::endGame({.index = minigames::kNinjaJump, .score = 30}, game);
    data().setIntergerWithKey(keys::kDailyState, 2);
    const auto problem = check_.afterStep();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("the daily mission went from 1 to 2 (expected 1)"), std::string::npos) << *problem;
}

}  // namespace
