// Jump Up played from the living room's menu through the simulator's commands: its rules, the bot
// and the contract, the bodies' fallback, and the golden replay.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "minigames/GameEnd.h"
#include "minigames/GameOverVC.h"
#include "minigames/GameSession.h"
#include "minigames/jumpup/HeadJump.h"
#include "minigames/jumpup/JumpUpBot.h"
#include "state/KyLib.h"
#include "state/PayManager.h"

namespace {

using namespace minigametest;

constexpr std::uint64_t kGoldenSeed = 9;
constexpr int kGoldenScore = 8;
constexpr std::uint64_t kGoldenHash = 10200106040630143722ull;
const char* const kGoldenScript = QUILLO_TEST_DATA_DIR "/../jumpup/data/jumpup-golden.sim";

HeadJump* runningGame() {
    qe::Scene* scene = GameSession::front();
    if (!scene) return nullptr;
    for (qe::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<HeadJump*>(child)) return layer;
    return nullptr;
}

GameOverVC* resultOf(const qe::Node* game) {
    for (qe::Node* child : game->getChildren())
        if (auto* dialog = dynamic_cast<GameOverVC*>(child)) return dialog;
    return nullptr;
}

// Plays with the bot until the result shows; from `enough` points on it stops jumping.
bool playWithBot(GameSession& session, int enough, double seconds = 300) {
    const jumpup::Bot bot;
    for (int i = 0; i < static_cast<int>(seconds * 120); ++i) {
        HeadJump* game = runningGame();
        if (!game) return false;
        if (resultOf(game)) return true;
        const HeadJump::View v = game->view();
        if (v.score < enough)
            if (auto left = bot.decide(v))
                if (!session.run(*left ? "tap 160 500" : "tap 480 500")) return false;
        session.frame();
    }
    return false;
}

class JumpUpPlay : public GameSessionTest {
protected:
    HeadJump* startFromMenu(GameSession& session) {
        if (!session.runAll(kToTheMenu) || !session.run("press goJumpUp")) return nullptr;
        session.settle();
        return runningGame();
    }
};

TEST(JumpUpRules, RunTimeDesignSizeAndCoins) {
    const std::pair<int, float> runs[] = {{0, 2.5f}, {10, 2.1f}, {32, 1.22f}, {33, 1.2f}, {80, 1.2f}};
    for (auto [score, seconds] : runs) EXPECT_NEAR(HeadJump::runTime(score), seconds, 1e-5) << "score " << score;
    EXPECT_EQ(HeadJump::designSize(1200), qe::Size(1400, 2310));
    EXPECT_EQ(HeadJump::designSize(640), qe::Size(800, 1320));
    EXPECT_EQ(HeadJump::designSize(599), qe::Size(480, 800));
    EXPECT_EQ(minigames::coinsEarned(minigames::kJumpUp, 7, 0), 3);
}

class JumpUpBotPlay : public JumpUpPlay, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(JumpUpBotPlay, FromTheMenuAndTheGameKeepsTheContract) {
    {
        const std::uint64_t seed = GetParam();
        GameSession session(seed);
        HeadJump* game = startFromMenu(session);
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->usesBoxBodies());
        const int coinsBefore = PayManager::getInstance()->getXu();
        ASSERT_TRUE(playWithBot(session, 20));
        const int score = game->score();
        EXPECT_EQ(score, 20) << "seed " << seed;
        EXPECT_EQ(KyLib::id_GameMini, minigames::kJumpUp);
        EXPECT_EQ(KyLib::score_GameMini, score);
        EXPECT_EQ(KyLib::coin_GameMini, score / 2);
        EXPECT_EQ(PayManager::getInstance()->getXu() - coinsBefore, score / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, JumpUpBotPlay, ::testing::Values(1u, 2u, 3u));

TEST_F(JumpUpPlay, WithoutJumpsTheRunnersCrashInTheFirstRun) {
    GameSession session(31);
    HeadJump* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.run("wait 4"));
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(game->score(), 0);
    ASSERT_NE(resultOf(game), nullptr);
}

// Without the shape file the runners get boxes of their pictures' size: one log line, and the game
// still plays and ends.
TEST_F(JumpUpPlay, AMissingShapeFileGivesBoxBodies) {
    qe::PhysicsShapeCache::getInstance().removeAllShapes();
    qe::FileUtils& files = qe::FileUtils::getInstance();
    GameSession session(32);
    ASSERT_TRUE(session.runAll(kToTheMenu));
    files.setResourceRoot(QUILLO_ASSET_ROOT "/../missing");
    qe::LogCapture log;
    HeadJump* game = HeadJump::create();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->usesBoxBodies());
    EXPECT_TRUE(log.contains("lacks the runners' bodies"));
    files.setResourceRoot(QUILLO_ASSET_ROOT);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(JumpUpPlay, GoldenReplay) {
    if (std::getenv("QUILLO_WRITE_GOLDEN")) {
        GameSession session(kGoldenSeed);
        ASSERT_NE(startFromMenu(session), nullptr);
        ASSERT_TRUE(playWithBot(session, kGoldenScore));
        std::ofstream(kGoldenScript, std::ios::binary)
            << "# Jump Up's golden replay: a fresh installation, the menu, one game played by the test bot.\n"
               "# quillo-sim --time \"2026-05-28 22:06:40\" --seed 9 tests/jumpup/data/jumpup-golden.sim\n"
            << session.script();
        HeadJump* game = runningGame();
        ASSERT_NE(game, nullptr);
        std::printf("golden: score %d, hash %llu\n", game->score(), static_cast<unsigned long long>(game->stateHash()));
        GTEST_SKIP() << "written; run again without QUILLO_WRITE_GOLDEN";
    }
    GameSession session(kGoldenSeed);
    std::istringstream script(readFile(kGoldenScript));
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') continue;
        ASSERT_TRUE(session.run(line));
    }
    HeadJump* game = runningGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(resultOf(game), nullptr) << "the game is over at the end of the script";
    EXPECT_EQ(game->score(), kGoldenScore);
    EXPECT_EQ(game->stateHash(), kGoldenHash);
}

}  // namespace
