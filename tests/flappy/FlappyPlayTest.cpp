// Flappy chicken played from the living room's menu through the simulator's commands: its rules,
// the bot and the contract after each game, replay, odd moments, and the golden replay.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/FramePacer.h"
#include "engine/core/Clock.h"
#include "minigames/GameEnd.h"
#include "minigames/GameOverVC.h"
#include "minigames/GameSession.h"
#include "minigames/flappy/ChickenGameLayer.h"
#include "minigames/flappy/ChimSP.h"
#include "minigames/flappy/FlappyBirdManager.h"
#include "minigames/flappy/FlappyBot.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"

namespace {

using namespace minigametest;

constexpr std::uint64_t kGoldenSeed = 7;
constexpr int kGoldenScore = 30;
constexpr std::uint64_t kGoldenHash = 8894840067619445696ull;
const char* const kGoldenScript = QUILLO_TEST_DATA_DIR "/../flappy/data/flappy-golden.sim";

ChickenGameLayer* runningGame() { return frontGame<ChickenGameLayer>(); }

// Plays with the bot until the result is shown (at most `seconds` of game time); from `enough`
// points on the bot stops flapping, so that the chick falls and the game ends.
bool playWithBot(GameSession& session, const flappy::Bot& bot, int enough = 25, double seconds = 300) {
    return playUntilResult<ChickenGameLayer>(seconds, [&](ChickenGameLayer& game) {
        if (game.score() < enough && bot.decide(game.view()) && !session.run("tap 320 400")) return false;
        session.frame();
        return true;
    });
}

// The column pairs on the screen.
int columnPairs(ChickenGameLayer& game) {
    int n = 0;
    for (qe::Node* child : game.getChildren()) n += child->getTag() == ChickenGameLayer::kColumnTag;
    return n;
}

class FlappyPlay : public GameSessionTest {
protected:
    static ChickenGameLayer* startFromMenu(GameSession& session) {
        return openFromMenu<ChickenGameLayer>(session, "goFlappy");
    }
};

TEST(FlappyRules, GapNarrowsWithTheScore) {
    const std::pair<int, int> cases[] = {{0, 214}, {10, 214}, {11, 210}, {20, 210}, {21, 206}, {40, 206}, {41, 202}};
    for (auto [score, gap] : cases) EXPECT_EQ(ChickenGameLayer::gapForScore(score), gap) << "score " << score;
}

TEST(FlappyRules, FlapSpeedGrowsWithQuickTaps) {
    const std::pair<std::int64_t, float> cases[] = {{1000, 20.2f},
                                                    {5000, 20.2f},
                                                    {100, 29.5f},
                                                    {0, 30.4f},
                                                    {-3000, 20.2f} /* a clock moved back */,
                                                    {900, 2.0f * (0.35f * 2 + 10.1f)}};
    for (auto [since, speed] : cases) EXPECT_NEAR(ChickenGameLayer::flapSpeed(since), speed, 1e-4) << since << " ms";
}

class FlappyBotPlay : public FlappyPlay, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(FlappyBotPlay, FromTheMenuAndTheGameKeepsTheContract) {
    GameSession session(GetParam());
    ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    data().setIntergerWithKey(keys::kDailyState, 1);
    data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 1), minigames::kFlappy);
    data().setIntergerWithKey(minigames::bestScoreKey(minigames::kFlappy), 3);
    const int coinsBefore = PayManager::getInstance()->getXu();

    ASSERT_TRUE(playWithBot(session, flappy::Bot()));
    const int score = game->score();
    EXPECT_GE(score, 25) << "the bot plays well until it stops";
    EXPECT_EQ(KyLib::id_GameMini, minigames::kFlappy);
    EXPECT_EQ(KyLib::score_GameMini, score);
    EXPECT_EQ(KyLib::coin_GameMini, score);
    EXPECT_EQ(PayManager::getInstance()->getXu() - coinsBefore, score) << "coins paid = the score";
    EXPECT_EQ(data().getIntergerWithKey(minigames::bestScoreKey(minigames::kFlappy)), std::max(3, score));
    GameOverVC* dialog = resultOn(game);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->shownScore(), score);
    EXPECT_EQ(game->chick()->body(), nullptr) << "the chick's body went with the crash";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FlappyBotPlay, ::testing::Values(1u, 2u, 3u));

TEST_F(FlappyPlay, BeforeTheFirstTapTheChickHangsAndNoColumnComes) {
    GameSession session(11);
    ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    const float y = game->view().chickY;
    ASSERT_TRUE(session.run("wait 3"));
    EXPECT_EQ(game->view().chickY, y);
    EXPECT_FALSE(game->view().hasGap);
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 0.1"}));
    EXPECT_TRUE(game->view().started);
    EXPECT_GT(game->view().chickY, y) << "the first tap lifts it";
    ASSERT_TRUE(session.run("wait 1.4"));
    EXPECT_TRUE(game->view().hasGap) << "a pair comes once the game has started";
}

// The chick flown into the top of the world: a contact with the world's edge (the chick is its
// second fixture) still ends the game, with the crash overlays since its fall is long.
TEST_F(FlappyPlay, QuickTapsIntoTheTopEndTheGame) {
    GameSession session(12);
    ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    // Taps faster than the frames: two in one frame give the fastest climb, never more.
    for (int i = 0; i < 12 && !game->isDead(); ++i)
        ASSERT_TRUE(session.runAll({"tap 320 400", "tap 320 400", "wait 0.05"}));
    ASSERT_TRUE(game->isDead());
    ASSERT_TRUE(session.run("wait 0.3"));
    EXPECT_TRUE(game->chick()->collisionOverlay()->isVisible() || game->chick()->fallingOverlay()->isVisible());
    ASSERT_TRUE(session.run("wait 0.6"));
    EXPECT_TRUE(game->chick()->deadOverlay()->isVisible());
    EXPECT_NEAR(game->chick()->getPositionY(), game->chick()->getContentSize().height / 2 + 125, 0.5)
        << "it lies on the ground";
    ASSERT_NE(resultOn(game), nullptr);
    EXPECT_EQ(KyLib::score_GameMini, 0);
}

// Sent to the background in mid-flight: nothing moves while away, and back in front each frame is
// one step of 1/120 s, never one long step for the time away.
TEST_F(FlappyPlay, BackgroundMidFlightGivesNoLongStep) {
    GameSession session(13);
    ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 0.4", "tap 320 400", "wait 0.4", "tap 320 400", "wait 0.3"}));
    const float y = game->view().chickY;
    const int columnsBefore = columnPairs(*game);
    ASSERT_TRUE(session.runAll({"background", "wait 20", "sleep 600"}));
    EXPECT_EQ(game->view().chickY, y);
    ASSERT_TRUE(session.run("foreground"));
    const ChickenGameLayer::View before = game->view();
    session.frame();
    const ChickenGameLayer::View after = game->view();
    const float dt = 1.0f / 120;
    EXPECT_NEAR(after.chickY - before.chickY, before.chickVy * dt + before.gravity * dt * dt, 1.0f);
    EXPECT_FALSE(after.dead);
    ASSERT_TRUE(session.run("wait 0.1"));
    EXPECT_LE(columnPairs(*game) - columnsBefore, 2) << "at most one pair, not one for every 1.3 s away";
}

// A stall of the desktop loop in mid-flight (a dragged window, a slow disk): the loop catches up
// four frames at most, and the world and the column timer take each as one step of 1/120 s.
TEST_F(FlappyPlay, AStalledDesktopLoopGivesFourStepsOfOneIntervalAtMost) {
    GameSession session(17);
    ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 0.4", "tap 320 400", "wait 0.4", "tap 320 400", "wait 0.3"}));
    const int columnsBefore = columnPairs(*game);
    qe::FramePacer loop(1.0 / 120, 1.0 / 60);  // the desktop loop's, on a 60 Hz screen
    const int frames = loop.advance(3.0);      // a three-second stall
    ASSERT_EQ(frames, qe::FramePacer::kMaxCatchUpFrames);
    const float dt = 1.0f / 120;
    for (int i = 0; i < frames; ++i) {
        const ChickenGameLayer::View before = game->view();
        session.frame();
        const ChickenGameLayer::View after = game->view();
        EXPECT_NEAR(after.chickY - before.chickY, before.chickVy * dt + before.gravity * dt * dt, 1.0f) << i;
        EXPECT_FALSE(after.dead);
    }
    EXPECT_LE(columnPairs(*game) - columnsBefore, 1) << "no pair for each 1.3 s of the stall";
}

TEST_F(FlappyPlay, ReplayBuildsANewGameInPlaceAfterAShortPause) {
    GameSession session(14);
    ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 4"}));  // one flap, then the ground
    ASSERT_NE(resultOn(game), nullptr);
    ASSERT_TRUE(session.run("wait 0.6"));
    ASSERT_TRUE(session.runAll({"press onRefresh", "wait 0.2"}));
    EXPECT_EQ(runningGame(), game) << "the old game stays for 0.3 s";
    ASSERT_TRUE(session.run("wait 0.15"));
    ChickenGameLayer* again = runningGame();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_FALSE(GameSession::inTransition()) << "replaced without a transition";
    EXPECT_EQ(again->score(), 0);
    EXPECT_EQ(qe::Director::getInstance().getSceneStackSize(), 2u) << "the room stays below";
}

TEST_F(FlappyPlay, ATamperedBestScoreShowsAsNoBest) {
    data().setIntergerWithKey(minigames::bestScoreKey(minigames::kFlappy), -50);
    GameSession session(15);
    ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->scorePanel().bestText->getString(), "0");
}

// The game's quieter music must not turn the music back on while the player has the sound off.
TEST_F(FlappyPlay, MusicVolumeStaysOffWhileTheSoundIsOff) {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (bool mute : {true, false}) {
        data().setBoolWithKey(keys::kSoundMute, mute);
        audio.setBackgroundMusicVolume(mute ? 0.0f : 1.0f);
        FlappyBirdManager::shareInstance()->prepareSound();
        EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), mute ? 0.0f : 0.3f) << (mute ? "muted" : "sound on");
    }
    audio.setBackgroundMusicVolume(1.0f);
}

TEST_F(FlappyPlay, GoldenReplay) {
    // The score and hash below are updated by hand after a new golden game is written.
    if (writingGolden()) {
        GameSession session(kGoldenSeed);
        ASSERT_NE(startFromMenu(session), nullptr);
        ASSERT_TRUE(playWithBot(session, flappy::Bot(), 30));
        ChickenGameLayer* game = runningGame();
        ASSERT_NE(game, nullptr);
        writeGolden(
            session, kGoldenScript,
            "# Flappy chicken's golden replay: a fresh installation, the menu, one game played by the test bot.\n"
            "# quillo-sim --time \"2026-05-28 22:06:40\" --seed 7 tests/flappy/data/flappy-golden.sim\n",
            game->score(), game->stateHash());
        GTEST_SKIP() << "written; run again without QUILLO_WRITE_GOLDEN";
    }
    GameSession session(kGoldenSeed);
    ASSERT_TRUE(replayGolden(session, kGoldenScript));
    ChickenGameLayer* game = runningGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(resultOn(game), nullptr) << "the game is over at the end of the script";
    EXPECT_EQ(game->score(), kGoldenScore);
    EXPECT_EQ(game->stateHash(), kGoldenHash);
    EXPECT_EQ(KyLib::score_GameMini, kGoldenScore);
}

}  // namespace
