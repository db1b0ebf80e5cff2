// The soak's game player: in each game it plays it reads the game's state, plays a whole game to
// a real score, and the game's end keeps the end-of-game contract the soak checks.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "minigames/GameSession.h"
#include "minigames/MiniGames.h"
#include "tools/soak/GameContract.h"
#include "tools/soak/GamePlayer.h"

using namespace quillo::soak;

namespace {

class SoakPlayer : public minigametest::GameSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoakPlayer, PlaysAWholeGameAndItsResultKeepsTheContract) {
    const int index = GetParam();
    const minigames::GameInfo* game = minigames::gameInfo(index);
    ASSERT_NE(game, nullptr);
    minigametest::GameSession session(1);
    ASSERT_TRUE(session.runAll(minigametest::kToTheMenu));
    ASSERT_TRUE(session.run("press " + std::string(game->handler)));
    session.settle();

    GamePlayer player(7, 1.0);  // takes over every game
    GameContractCheck contract;
    ASSERT_FALSE(contract.afterStep());
    // Ten minutes of game time at most; where the player leaves a move to the monkey, a frame runs.
    GameView inFront, away;
    away.background = true;
    for (int step = 0; step < 10 * 60 * 120 && contract.resultsChecked(index) == 0; ++step) {
        if (step % 499 == 0) {
            // Sent away in the middle of the game: the turn is the monkey's until it comes back.
            ASSERT_TRUE(session.run("background"));
            ASSERT_FALSE(player.next(away));
            ASSERT_TRUE(session.run("foreground"));
        }
        if (std::optional<std::string> line = player.next(inFront))
            ASSERT_TRUE(session.run(*line));
        else
            session.frame();
        std::optional<std::string> broken = contract.afterStep();
        ASSERT_FALSE(broken) << *broken;
    }
    EXPECT_EQ(contract.resultsChecked(index), 1) << game->name << ": no result";
    EXPECT_EQ(player.gamesPlayed(), 1);
    EXPECT_GE(player.bestScore(), 3) << game->name << ": the player did not play";
}

INSTANTIATE_TEST_SUITE_P(Games, SoakPlayer,
                         ::testing::Values(minigames::kFlappy, minigames::kShooter, minigames::kStickHero,
                                           minigames::kNinjaJump, minigames::kSwing, minigames::kJumpUp),
                         [](const ::testing::TestParamInfo<int>& param) {
                             std::string name(minigames::gameInfo(param.param)->name);
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

}  // namespace
