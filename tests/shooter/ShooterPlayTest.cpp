// Shooter played from the living room's menu through the simulator's commands: its rules, the bot
// and the contract after each game, odd moments, and the golden replay.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "minigames/GameEnd.h"
#include "minigames/GameOverVC.h"
#include "minigames/GameSession.h"
#include "minigames/shooter/ShooterBot.h"
#include "minigames/shooter/Shootermini.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"

namespace {

using namespace minigametest;

constexpr std::uint64_t kGoldenSeed = 5;
constexpr int kGoldenScore = 12;
constexpr std::uint64_t kGoldenHash = 6997334394935775804ull;
const char* const kGoldenScript = QUILLO_TEST_DATA_DIR "/../shooter/data/shooter-golden.sim";

Shootermini* runningGame() { return frontGame<Shootermini>(); }

int countNamed(const qe::Node* game, const std::string& name) {
    int n = 0;
    for (qe::Node* child : game->getChildren()) n += child->getName() == name ? 1 : 0;
    return n;
}

std::string tapAt(qe::Vec2 p) {
    char line[48];
    std::snprintf(line, sizeof line, "tap %.0f %.0f", p.x, p.y);
    return line;
}

// Plays with the bot until the result is shown; from `enough` points on the bot stops shooting, so
// that the time bar runs out. `kinds` gets the kind of every monster met, in order.
bool playWithBot(GameSession& session, int enough, std::vector<int>* kinds = nullptr, double seconds = 400) {
    const shooter::Bot bot;
    return playUntilResult<Shootermini>(seconds, [&](Shootermini& game) {
        const Shootermini::View v = game.view();
        if (kinds && v.hasMonster && (kinds->empty() || kinds->back() != v.kind)) kinds->push_back(v.kind);
        if (v.score < enough)
            if (auto tap = bot.decide(v))
                if (!session.run(tapAt(*tap))) return false;
        session.frame();
        return true;
    });
}

class ShooterPlay : public GameSessionTest {
protected:
    static Shootermini* startFromMenu(GameSession& session) { return openFromMenu<Shootermini>(session, "goShooter"); }
    // Waits until the monster swings at its height.
    static bool waitForMonster(GameSession& session, Shootermini* game) {
        for (int i = 0; i < 240; ++i) {
            const Shootermini::View v = game->view();
            if (v.hasMonster && std::fabs(v.monsterY - v.restY) < 0.5f) return true;
            session.frame();
        }
        return false;
    }
};

TEST(ShooterRules, TimeAllowedFallsWithTheScore) {
    const std::pair<int, int> cases[] = {{0, 8},  {3, 8},  {4, 8},  {7, 8},  {8, 7},  {10, 7},
                                         {11, 6}, {13, 6}, {14, 5}, {16, 5}, {17, 4}, {60, 4}};
    for (auto [score, seconds] : cases) EXPECT_EQ(Shootermini::timePlay(score), seconds) << "score " << score;
}

class ShooterBotPlay : public ShooterPlay, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(ShooterBotPlay, FromTheMenuAndTheGameKeepsTheContract) {
    GameSession session(GetParam());
    Shootermini* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    data().setIntergerWithKey(keys::kDailyState, 1);
    data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 1), minigames::kShooter);
    data().setIntergerWithKey(minigames::bestScoreKey(minigames::kShooter), 3);
    const int coinsBefore = PayManager::getInstance()->getXu();

    std::vector<int> kinds;
    ASSERT_TRUE(playWithBot(session, 20, &kinds));
    const int score = game->score();
    EXPECT_EQ(score, 20) << "the bot hits every monster until it stops, then the bar runs out";
    for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_NE(kinds[i], kinds[i - 1]) << "monster " << i;
    EXPECT_EQ(KyLib::id_GameMini, minigames::kShooter);
    EXPECT_EQ(KyLib::score_GameMini, score);
    EXPECT_EQ(KyLib::coin_GameMini, score);
    EXPECT_EQ(PayManager::getInstance()->getXu() - coinsBefore, score) << "coins paid = the score";
    EXPECT_EQ(data().getIntergerWithKey(minigames::bestScoreKey(minigames::kShooter)), score);
    ASSERT_NE(resultOn(game), nullptr);
    EXPECT_EQ(resultOn(game)->shownScore(), score);
    EXPECT_GE(game->view().percent, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShooterBotPlay, ::testing::Values(1u, 2u, 3u));

TEST_F(ShooterPlay, TheBarEmptiesAfterTheAllowedTimeAndTheResultFollowsHalfASecondLater) {
    GameSession session(21);
    Shootermini* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    // The game began when its scene entered, at the start of the 0.3 s push.
    ASSERT_TRUE(session.run("wait 7.5"));
    EXPECT_FALSE(game->isOver());
    EXPECT_GT(game->view().percent, 0.0f);
    ASSERT_TRUE(session.run("wait 0.3"));
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(game->view().percent, 0.0f);
    EXPECT_EQ(resultOn(game), nullptr);
    ASSERT_TRUE(session.run("wait 0.6"));
    ASSERT_NE(resultOn(game), nullptr);
    EXPECT_EQ(KyLib::coin_GameMini, 0);
}

TEST_F(ShooterPlay, TapsBelowOrAtTheGunFireNothingAndASecondTapWaitsForTheBullet) {
    GameSession session(22);
    Shootermini* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(waitForMonster(session, game));
    const Shootermini::View v = game->view();
    ASSERT_TRUE(session.runAll({tapAt({v.gunX, v.gunY - 20}), tapAt({v.gunX + 50, v.gunY})}));
    session.frame();
    EXPECT_EQ(game->flyingBullets(), 0u);
    EXPECT_TRUE(game->view().canShoot);
    // Two taps in one frame and one more a frame later: one bullet.
    ASSERT_TRUE(session.runAll({tapAt({v.gunX, v.height * 0.6f}), tapAt({v.gunX + 100, v.height * 0.6f})}));
    session.frame();
    ASSERT_TRUE(session.run(tapAt({v.gunX - 100, v.height * 0.6f})));
    EXPECT_EQ(game->flyingBullets(), 1u);
    EXPECT_FALSE(game->view().canShoot);
}

// A bullet sent out at the side: the flight check ends the game with an explosion and a shake; the
// bullet's move then ends too and adds a second explosion, but not a second game over.
TEST_F(ShooterPlay, ABulletOutAtTheSideEndsTheGameOnce) {
    GameSession session(23);
    Shootermini* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(waitForMonster(session, game));
    const Shootermini::View v = game->view();
    ASSERT_TRUE(session.run(tapAt({v.width - 2, v.gunY + 40})));
    for (int i = 0; i < 120 && !game->isOver(); ++i) session.frame();
    ASSERT_TRUE(game->isOver());
    EXPECT_EQ(game->explosions(), 1);
    EXPECT_EQ(countNamed(game, "explosion"), 1);
    ASSERT_TRUE(session.run("wait 0.07"));
    EXPECT_NE(game->getPosition(), qe::Vec2(0, 0)) << "the screen shakes";
    ASSERT_TRUE(session.run("wait 0.6"));
    EXPECT_EQ(game->getPosition(), qe::Vec2(0, 0));
    ASSERT_NE(resultOn(game), nullptr);
    // The bullet flies on to its aim point far out at the side.
    for (int i = 0; i < 600 && game->flyingBullets() > 0; ++i) session.frame();
    EXPECT_EQ(game->flyingBullets(), 0u);
    EXPECT_EQ(game->explosions(), 2);
    EXPECT_TRUE(game->isOver());
    // Taps after the end fire nothing.
    ASSERT_TRUE(session.runAll({tapAt({v.gunX, v.height * 0.6f}), "wait 0.1"}));
    EXPECT_EQ(game->flyingBullets(), 0u);
    EXPECT_EQ(KyLib::score_GameMini, 0);
}

// A tap while the monster is still coming in from above the screen is a shot like any other: the
// bullet cannot reach the monster there, so it is a miss, and the game ends once, paying nothing.
TEST_F(ShooterPlay, ATapDuringTheMonstersEntranceIsAMiss) {
    GameSession session(25);
    Shootermini* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    data().setIntergerWithKey(minigames::bestScoreKey(minigames::kShooter), 4);
    const int coinsBefore = PayManager::getInstance()->getXu();
    const Shootermini::View v = game->view();
    ASSERT_TRUE(v.hasMonster);
    ASSERT_GT(v.monsterY - v.boxHeight / 2, v.height) << "the monster is still above the screen";
    ASSERT_TRUE(v.canShoot);
    ASSERT_TRUE(session.run(tapAt({v.gunX, v.height * 0.6f})));
    session.frame();
    EXPECT_EQ(game->flyingBullets(), 1u);
    for (int i = 0; i < 120 && !game->isOver(); ++i) session.frame();
    ASSERT_TRUE(game->isOver());
    EXPECT_EQ(game->score(), 0);
    ASSERT_TRUE(session.run("wait 1.5"));
    ASSERT_NE(resultOn(game), nullptr);
    EXPECT_EQ(countNamed(game, "monster"), 1) << "no new monster came";
    EXPECT_EQ(KyLib::score_GameMini, 0);
    EXPECT_EQ(PayManager::getInstance()->getXu(), coinsBefore);
    EXPECT_EQ(data().getIntergerWithKey(minigames::bestScoreKey(minigames::kShooter)), 4);
}

// Pressing one of the two buttons in the middle of a game fires nothing and ends nothing (the
// button takes the touch); it replays the game or leaves it.
struct ButtonCase {
    const char* button;
    bool replays;  // a new game in front, else the room
};

class ShooterButtons : public ShooterPlay, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ShooterButtons, AButtonByTheGunFiresNothingAndDoesItsJob) {
    GameSession session(26);
    Shootermini* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(waitForMonster(session, game));
    ASSERT_TRUE(game->view().canShoot);
    ASSERT_TRUE(session.run(std::string("press ") + GetParam().button));
    for (int i = 0; i < 3; ++i) session.frame();
    EXPECT_EQ(game->flyingBullets(), 0u);
    EXPECT_FALSE(game->isOver());
    EXPECT_EQ(game->explosions(), 0);
    ASSERT_TRUE(session.run("wait 1.5"));
    Shootermini* front = runningGame();
    if (GetParam().replays) {
        ASSERT_NE(front, nullptr);
        EXPECT_NE(front, game);
        EXPECT_EQ(front->score(), 0);
    } else {
        EXPECT_EQ(front, nullptr) << "back in the room";
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ShooterButtons,
                         ::testing::Values(ButtonCase{"btRefresh", true}, ButtonCase{"btClose", false}),
                         [](const auto& param) { return std::string(param.param.button); });

// Sent to the background with the bar running: back in front the bar goes on from where it was
// and never shows less than empty.
TEST_F(ShooterPlay, BackgroundMidGameGivesNoJumpOfTheBar) {
    GameSession session(24);
    Shootermini* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.run("wait 1"));
    const float percent = game->view().percent;
    ASSERT_TRUE(session.runAll({"background", "wait 20", "sleep 600", "foreground"}));
    session.frame();
    EXPECT_NEAR(game->view().percent, percent, 2.0f);
    EXPECT_FALSE(game->isOver());
    ASSERT_TRUE(session.run("wait 9"));
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(game->view().percent, 0.0f);
}

TEST_F(ShooterPlay, GoldenReplay) {
    // The score and hash below are updated by hand after a new golden game is written.
    if (writingGolden()) {
        GameSession session(kGoldenSeed);
        ASSERT_NE(startFromMenu(session), nullptr);
        ASSERT_TRUE(playWithBot(session, kGoldenScore));
        Shootermini* game = runningGame();
        ASSERT_NE(game, nullptr);
        writeGolden(session, kGoldenScript,
                    "# Shooter's golden replay: a fresh installation, the menu, one game played by the test bot.\n"
                    "# quillo-sim --time \"2026-05-28 22:06:40\" --seed 5 tests/shooter/data/shooter-golden.sim\n",
                    game->score(), game->stateHash());
        GTEST_SKIP() << "written; run again without QUILLO_WRITE_GOLDEN";
    }
    GameSession session(kGoldenSeed);
    ASSERT_TRUE(replayGolden(session, kGoldenScript));
    Shootermini* game = runningGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(resultOn(game), nullptr) << "the game is over at the end of the script";
    EXPECT_EQ(game->score(), kGoldenScore);
    EXPECT_EQ(game->stateHash(), kGoldenHash);
    EXPECT_EQ(KyLib::score_GameMini, kGoldenScore);
}

}  // namespace
