// Swing chicken played from the living room's menu through the simulator's commands: its rules,
// the bot and the contract after each game, replay, odd moments, and the golden replay.

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/FramePacer.h"
#include "minigames/GameEnd.h"
#include "minigames/GameOverVC.h"
#include "minigames/GameSession.h"
#include "minigames/swing/SW_ChickenGameLayer.h"
#include "minigames/swing/SW_ChimSP.h"
#include "minigames/swing/SwingBot.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"

namespace {

using namespace minigametest;

// Both halves of GoldenReplay, recording and replaying, start their session with this seed. It
// also stands as "--seed 7" in the header text written into the script, so the two have to change
// together.
constexpr std::uint64_t kGoldenSeed = 7;
// Equals the 22 passed to playWithBot when recording: the bot stops steering at 22 points, and
// this game ended before the chick earned another.
constexpr int kGoldenScore = 22;
constexpr std::uint64_t kGoldenHash = 6285253042169708603ull;
const char* const kGoldenScript = QUILLO_TEST_DATA_DIR "/../swing/data/swing-golden.sim";

// Looks the game up anew each time, since a replay puts another layer in front and a pointer kept
// from before no longer names the running game.
SW_ChickenGameLayer* runningGame() { return frontGame<SW_ChickenGameLayer>(); }

// Plays with the bot until the result is shown (at most `seconds` of game time); from `enough`
// points on the bot stops steering, so that the chick drifts into a side and the game ends.
bool playWithBot(GameSession& session, const swing::Bot& bot, int enough = 25, double seconds = 300) {
    // Each step taps at most once and then advances one frame, so the bot decides again from a
    // fresh view every time. The score is compared first, so past `enough` the bot is not asked at
    // all; a tap command that fails returns false before the frame runs.
    return playUntilResult<SW_ChickenGameLayer>(seconds, [&](SW_ChickenGameLayer& game) {
        if (game.score() < enough && bot.decide(game.view()) && !session.run("tap 320 400")) return false;
        session.frame();
        return true;
    });
}

class SwingPlay : public GameSessionTest {
protected:
    // Goes through the room's menu handler by its name instead of building the layer directly, so
    // the opening path is tested too. The result may be null, hence the ASSERT_NE in the tests
    // that use it.
    static SW_ChickenGameLayer* startFromMenu(GameSession& session) {
        return openFromMenu<SW_ChickenGameLayer>(session, "goSwing");
    }
};

TEST(SwingRules, OpeningNarrowsWithTheScore) {
    // The pairs sit on both sides of each change: 9 and 10, 19 and 20, 39 and 40. Half the opening
    // goes 163, 158, 154, 150, and between 20 and 39 points it stays at 154.
    const std::pair<int, int> cases[] = {{0, 163}, {9, 163}, {10, 158}, {19, 158}, {20, 154}, {39, 154}, {40, 150}};
    for (auto [score, half] : cases) EXPECT_EQ(SW_ChickenGameLayer::halfOpeningForScore(score), half) << score;
}

class SwingBotPlay : public SwingPlay, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(SwingBotPlay, FromTheMenuAndTheGameKeepsTheContract) {
    GameSession session(GetParam());
    SW_ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    data().setIntergerWithKey(keys::kDailyState, 1);
    data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 1), minigames::kSwing);
    // An old best of 3 lies below the 25 points the bot has to reach, so max(3, score) comes out
    // as the new score and the game must have overwritten the stored one.
    data().setIntergerWithKey(minigames::bestScoreKey(minigames::kSwing), 3);
    // Taken before the game is played, so that the payment is checked as a difference and does not
    // depend on the balance the session starts with.
    const int coinsBefore = PayManager::getInstance()->getXu();

    ASSERT_TRUE(playWithBot(session, swing::Bot()));
    const int score = game->score();
    EXPECT_GE(score, 25) << "the bot plays well until it stops";
    EXPECT_EQ(KyLib::id_GameMini, minigames::kSwing);
    EXPECT_EQ(KyLib::score_GameMini, score);
    EXPECT_EQ(KyLib::coin_GameMini, score);
    EXPECT_EQ(PayManager::getInstance()->getXu() - coinsBefore, score) << "coins paid = the score";
    EXPECT_EQ(data().getIntergerWithKey(minigames::bestScoreKey(minigames::kSwing)), std::max(3, score));
    ASSERT_NE(resultOn(game), nullptr);
    EXPECT_EQ(game->chick()->propeller(), nullptr) << "the propeller broke off";
    // The tower rewinds until the ground is back, then everything stops.
    ASSERT_TRUE(session.run("wait 8"));
    EXPECT_TRUE(game->isLanded());
}

INSTANTIATE_TEST_SUITE_P(Seeds, SwingBotPlay, ::testing::Values(1u, 2u, 3u));

TEST_F(SwingPlay, TapsSteerOnlyOnceActiveThenThePullAlternates) {
    GameSession session(11);
    SW_ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->scorePanel().scoreText->isVisible()) << "the score shows from the first tap";
    // The first tap starts the flight, the second comes 0.3 s later. At 0.4 s the chick is not
    // active yet, so the second tap must leave the pull and the facing untouched.
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 0.3", "tap 320 400", "wait 0.1"}));
    EXPECT_TRUE(game->scorePanel().scoreText->isVisible());
    EXPECT_FALSE(game->view().active);
    EXPECT_EQ(game->view().pull, 0.0f) << "a tap in the first second does not steer";
    EXPECT_FALSE(game->chick()->isFlippedX());
    ASSERT_TRUE(session.run("wait 0.7"));
    EXPECT_TRUE(game->view().active);
    // 1.1 s after the first tap steering is active, and without any further tap the pull is
    // already to the left: -16 * 32 = -512.
    EXPECT_FLOAT_EQ(game->view().pull, -16.0f * 32);
    // The first steering tap gives 24 * 32 = 768 to the right; from the second on the strength is
    // 48 * 32 = 1536 and only the sign alternates. The 0.02 s after each tap is a little over two
    // frames, enough for the tap to show in the view.
    const float pulls[] = {24, -48, 48, -48};
    for (float pull : pulls) {
        ASSERT_TRUE(session.runAll({"tap 320 400", "wait 0.02"}));
        EXPECT_FLOAT_EQ(game->view().pull, pull * 32);
    }
    EXPECT_TRUE(game->chick()->isFlyingFast());
}

class SwingSides : public SwingPlay, public ::testing::WithParamInterface<bool> {};

TEST_P(SwingSides, TheChickDiesOnTouchingASide) {
    {
        const bool steerRight = GetParam();
        GameSession session(12);
        SW_ChickenGameLayer* game = startFromMenu(session);
        ASSERT_NE(game, nullptr);
        // Stops just after the first second, when the pull of -512 has set in. Left alone the
        // chick drifts left; the one extra tap of the `true` case turns the pull to +768 and sends
        // it right.
        ASSERT_TRUE(session.runAll({"tap 320 400", "wait 1.05"}));
        if (steerRight) {
            ASSERT_TRUE(session.run("tap 320 400"));
        }
        ASSERT_TRUE(session.run("wait 1.2"));
        ASSERT_TRUE(game->isOver()) << (steerRight ? "right" : "left");
        // Within about 2.3 s of the first tap no point has been earned yet, so dying on a side
        // must leave the score at 0.
        EXPECT_EQ(game->score(), 0);
        EXPECT_EQ(game->chick()->propeller(), nullptr);
        ASSERT_TRUE(session.run("wait 1"));
        EXPECT_NE(resultOn(game), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(LeftAndRight, SwingSides, ::testing::Bool());

TEST_F(SwingPlay, HammersSwingBetweenTheirLimitsOnEverySecondFrame) {
    GameSession session(13);
    SW_ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    const qe::Node* hammer = nullptr;
    for (qe::Node* child : game->getChildren()) {
        // There is no break, so of several heads the last in child order is watched.
        if (child->getTag() == SW_ChickenGameLayer::kHeadTag) hammer = child;
    }
    ASSERT_NE(hammer, nullptr);
    const float before = game->swingOf(hammer).rotation;
    // The hammer moves on every second frame, so two frames hold exactly one step of 0.8 degrees,
    // whichever of the two it falls on.
    session.frame();
    session.frame();
    EXPECT_NEAR(game->swingOf(hammer).rotation - before, -0.8f, 1e-3) << "one step in two frames";
    float low = 0, high = 0;
    // 240 frames are 120 steps, or 96 degrees of travel. From upright down to -25.6 and up to 25.6
    // takes 25.6 + 51.2 = 76.8, so both limits are met. The tolerance of 0.81 is one step and a
    // little rounding.
    for (int i = 0; i < 240; ++i) {
        session.frame();
        low = std::min(low, game->swingOf(hammer).rotation);
        high = std::max(high, game->swingOf(hammer).rotation);
    }
    EXPECT_NEAR(low, -25.6f, 0.81f);
    EXPECT_NEAR(high, 25.6f, 0.81f);
}

TEST_F(SwingPlay, TheGroundNeverTouchesTheChick) {
    GameSession session(14);
    SW_ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    for (qe::Node* child : game->getChildren()) {
        const int tag = child->getTag();
        if (tag != SW_ChickenGameLayer::kGroundBackTag && tag != SW_ChickenGameLayer::kGroundFrontTag) continue;
        // The node's user data is its physics body. The cast checks nothing, so the tags have to
        // be sorted out first.
        auto* body = static_cast<b2Body*>(child->getUserData());
        ASSERT_NE(body, nullptr);
        const b2Filter& filter = body->GetFixtureList()->GetFilterData();
        // Box2D's default filter lets two fixtures touch when each one's mask contains the other's
        // category, unless they share a group. With no bit set in either field there is nothing to
        // match.
        EXPECT_EQ(filter.categoryBits, 0);
        EXPECT_EQ(filter.maskBits, 0);
    }
}

// Sent to the background in mid-flight: nothing moves while away, and back in front each frame is
// one step of 1/120 s, never one long step for the time away.
TEST_F(SwingPlay, BackgroundMidFlightGivesNoLongStep) {
    GameSession session(15);
    SW_ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 1.1", "tap 320 400", "wait 0.05"}));
    const float x = game->view().chickX;
    ASSERT_TRUE(session.runAll({"background", "wait 20", "sleep 600"}));
    EXPECT_EQ(game->view().chickX, x);
    ASSERT_TRUE(session.run("foreground"));
    const SW_ChickenGameLayer::View before = game->view();
    session.frame();
    const SW_ChickenGameLayer::View after = game->view();
    const float dt = 1.0f / 120;
    // The expected step follows Box2D's order: the velocity takes up the pull first, then the
    // position moves with the new velocity, giving v * dt + pull * dt * dt without a half. With a
    // pull of 768 the second term is about 0.05, so a step as long as the absence would land far
    // outside the tolerance of 1.
    EXPECT_NEAR(after.chickX - before.chickX, before.chickVx * dt + before.pull * dt * dt, 1.0f);
    EXPECT_FALSE(after.over);
}

// A stall of the desktop loop in mid-flight (a dragged window, a slow disk): the loop catches up
// four frames at most, and the world and the row timer take each as one step of 1/120 s.
TEST_F(SwingPlay, AStalledDesktopLoopGivesFourStepsOfOneIntervalAtMost) {
    GameSession session(18);
    SW_ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 1.1", "tap 320 400", "wait 0.05"}));
    // Counts rows by their left girders; each comparison adds 0 or 1 to the sum.
    auto rows = [game] {
        int n = 0;
        for (qe::Node* child : game->getChildren()) n += child->getTag() == SW_ChickenGameLayer::kLeftGirderTag;
        return n;
    };
    const int rowsBefore = rows();
    qe::FramePacer loop(1.0 / 120, 1.0 / 60);  // the desktop loop's, on a 60 Hz screen
    // Three seconds at 120 frames a second would be 360 frames; the pacer hands out its catch-up
    // limit and the rest of the stall is dropped.
    const int frames = loop.advance(3.0);      // a three-second stall
    ASSERT_EQ(frames, qe::FramePacer::kMaxCatchUpFrames);
    const float dt = 1.0f / 120;
    for (int i = 0; i < frames; ++i) {
        const SW_ChickenGameLayer::View before = game->view();
        session.frame();
        const SW_ChickenGameLayer::View after = game->view();
        EXPECT_NEAR(after.chickX - before.chickX, before.chickVx * dt + before.pull * dt * dt, 1.0f) << i;
        EXPECT_FALSE(after.over);
    }
    // One new row is allowed because the timer may happen to fall due within these few frames,
    // which together last about 1/30 s.
    EXPECT_LE(rows() - rowsBefore, 1) << "no row for each 2.3 s of the stall";
}

TEST_F(SwingPlay, ReplayBuildsANewGameInPlaceAfterAShortPause) {
    GameSession session(16);
    SW_ChickenGameLayer* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.runAll({"tap 320 400", "wait 4"}));  // into the left side
    ASSERT_NE(resultOn(game), nullptr);
    ASSERT_TRUE(session.runAll({"wait 0.6", "press onRefresh", "wait 0.3"}));
    EXPECT_EQ(runningGame(), game) << "the old game stays for 0.4 s";
    // 0.3 + 0.15 = 0.45 s after the press, just past the pause. From here on `game` may point to a
    // destroyed layer, so it is compared but no longer dereferenced.
    ASSERT_TRUE(session.run("wait 0.15"));
    SW_ChickenGameLayer* again = runningGame();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_FALSE(GameSession::inTransition()) << "replaced without a transition";
    EXPECT_EQ(again->score(), 0);
    // Two scenes, the room and the game: the new game took the old one's place on the stack
    // instead of being pushed above it.
    EXPECT_EQ(qe::Director::getInstance().getSceneStackSize(), 2u) << "the room stays below";
}

TEST_F(SwingPlay, GoldenReplay) {
    // The score and hash below are updated by hand after a new golden game is written.
    if (writingGolden()) {
        GameSession session(kGoldenSeed);
        ASSERT_NE(startFromMenu(session), nullptr);
        ASSERT_TRUE(playWithBot(session, swing::Bot(), 22));
        // Gives the tower time to come down before the hash is taken; the replay expects
        // isLanded() at the end of the script.
        ASSERT_TRUE(session.run("wait 3"));
        SW_ChickenGameLayer* game = runningGame();
        ASSERT_NE(game, nullptr);
        writeGolden(
            session, kGoldenScript,
            "# Swing chicken's golden replay: a fresh installation, the menu, one game played by the test bot.\n"
            "# quillo-sim --time \"2026-05-28 22:06:40\" --seed 7 tests/swing/data/swing-golden.sim\n",
            game->score(), game->stateHash());
        // Ends as skipped, not passed, because nothing was compared with the constants in this
        // run.
        GTEST_SKIP() << "written; run again without QUILLO_WRITE_GOLDEN";
    }
    GameSession session(kGoldenSeed);
    ASSERT_TRUE(replayGolden(session, kGoldenScript));
    // The script does the opening itself, so the test has no pointer from startFromMenu and must
    // ask for the game in front.
    SW_ChickenGameLayer* game = runningGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(resultOn(game), nullptr) << "the game is over at the end of the script";
    EXPECT_TRUE(game->isLanded());
    EXPECT_EQ(game->score(), kGoldenScore);
    EXPECT_EQ(game->stateHash(), kGoldenHash);
    EXPECT_EQ(KyLib::score_GameMini, kGoldenScore);
}

}  // namespace
