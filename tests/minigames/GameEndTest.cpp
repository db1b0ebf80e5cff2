// The end-of-game contract every mini-game shares, and the result dialog it shows: the hand-over
// values, the coin rules, the best score, the daily mission step, replay, close, the leaderboard
// and the release of the atlases.

#include <gtest/gtest.h>

#include "MiniGamesFixture.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace {

using namespace minigametest;
using minigames::GameResult;

// A game layer that restarts in place, as the two chicken games do.
class InPlaceGame : public qe::Scene, public minigames::Replayable {
public:
    static InPlaceGame* create() { return catalogue::create<InPlaceGame>(); }
    void refreshGame() override { ++refreshes; }
    int refreshes = 0;
};

// Fixture for tests that push a game scene, end the game on it and then read the effects from the
// dialog, the wallet, the stored data, the recording host and the audio recorder.
class GameEndTest : public MiniGamesTest {
protected:
    // The atlas has to be loaded before a game ends, because the close and replay tests tell a
    // released atlas from a kept one by looking up one of its frames.
    void SetUp() override {
        MiniGamesTest::SetUp();
        // As a game start does.
        qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(minigames::kGameOverAtlas);
    }
    // Returns the concrete type so that a test can read the refresh count, which a plain scene
    // does not have.
    InPlaceGame* pushInPlaceGame() {
        InPlaceGame* game = InPlaceGame::create();
        director().pushScene(game);
        frame();
        return game;
    }
    // A frame that can't be found by name counts as not loaded, which is how a released atlas
    // shows.
    static bool frameLoaded(std::string_view name) {
        return qe::SpriteFrameCache::getInstance().getSpriteFrameByName(name) != nullptr;
    }
};

TEST_F(GameEndTest, CoinRulesByGame) {
    struct Case {
        int index, score, counter, coins;
    };
    // Stick Hero pays its counter and ignores the score. Jump Up pays half the score rounded down,
    // so 7 gives 3 and 1 gives 0. The other games pay the score even when a counter is set, as in
    // 30 with counter 3, and index 0, which is no game, pays nothing.
    const Case cases[] = {
        {minigames::kFlappy, 7, 0, 7},     {minigames::kShooter, 30, 3, 30}, {minigames::kStickHero, 12, 4, 4},
        {minigames::kStickHero, 12, 0, 0}, {minigames::kNinjaJump, 9, 0, 9}, {minigames::kSwing, 3, 9, 3},
        {minigames::kJumpUp, 7, 0, 3},     {minigames::kJumpUp, 1, 0, 0},    {0, 5, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(minigames::coinsEarned(c.index, c.score, c.counter), c.coins)
            << "game " << c.index << " score " << c.score << " counter " << c.counter;
}

TEST_F(GameEndTest, ContractPublishesReportsPaysAndFadesTheResultIn) {
    host_->setAnswer(HostMethodId::IsSignedIn, true);
    // Starting from 10 coins shows that the pay is added to the wallet: 10 + 4 = 14 below.
    PayManager::getInstance()->congXu(10);
    qe::Scene* game = pushGameScene();
    qe::AudioEngine::getInstance().playBackgroundMusic("bg_01.mp3");
    // Empties the recorder, so that a stop found after the end can't come from starting the music.
    qe::AudioEngine::getInstance().recorder()->take();

    minigames::endGame({.index = minigames::kStickHero, .score = 12, .counter = 4}, game);

    EXPECT_EQ(KyLib::id_GameMini, 3);
    EXPECT_EQ(KyLib::score_GameMini, 12);
    EXPECT_EQ(KyLib::coin_GameMini, 4);
    bool musicStopped = false;
    for (const qe::AudioRecord& r : qe::AudioEngine::getInstance().recorder()->take())
        musicStopped |= r.kind == qe::AudioRecord::Kind::StopMusic;
    EXPECT_TRUE(musicStopped);
    const std::vector<HostCall> reported = host_->callsOf(HostMethodId::ReportScore);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].args, (std::vector<HostValue>{std::string("CgkIquillo_stick_hero"), 12}));

    GameOverVC* dialog = resultOn(game);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), minigames::kGameOverZOrder);
    // The dialog is attached at once but still transparent. After the 0.55 seconds run below it
    // has to be fully opaque.
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_EQ(coins(), 14) << "the coins of the shuriken counter, not the score";
    EXPECT_EQ(best(3), 12);
    EXPECT_EQ(text(dialog, "scorelb"), "12");
    EXPECT_EQ(text(dialog, "coinlb"), "4");
    // The store holds no best yet, so 12 is a record: the badge takes the place of the best score
    // and its label.
    EXPECT_TRUE(visible(dialog, "newHigh"));
    EXPECT_FALSE(visible(dialog, "highlb"));
    EXPECT_FALSE(visible(dialog, "bestScorelb"));
    run(0.55f);
    EXPECT_EQ(dialog->getOpacity(), 255);
    EXPECT_EQ(reports().back(), (std::vector<std::string>{"GameOver VC", "", ""}));
}

TEST_F(GameEndTest, BestScoreIsKeptOnlyWhenBeatenStrictly) {
    struct Case {
        int storedBest, score;
        int bestAfter;
        bool badge;
    };
    // The columns are the best stored before, the score, the best expected after and whether the
    // badge shows.
    const Case cases[] = {
        {0, 0, 0, false},  // a first game with 0 points: nothing to celebrate, best shows 0
        {7, 7, 7, false},  // equalling the best is not a new record
        {7, 8, 8, true},
        {9, 3, 9, false},
    };
    for (const Case& c : cases) {
        // Written directly for every case, so that the best left by the case before has no
        // influence.
        data().setIntergerWithKey(minigames::bestScoreKey(minigames::kNinjaJump), c.storedBest);
        qe::Scene* game = pushGameScene();
        minigames::endGame({.index = minigames::kNinjaJump, .score = c.score}, game);
        GameOverVC* dialog = resultOn(game);
        ASSERT_NE(dialog, nullptr);
        SCOPED_TRACE("best " + std::to_string(c.storedBest) + ", score " + std::to_string(c.score));
        EXPECT_EQ(best(minigames::kNinjaJump), c.bestAfter);
        EXPECT_EQ(visible(dialog, "newHigh"), c.badge);
        EXPECT_EQ(visible(dialog, "highlb"), !c.badge);
        EXPECT_EQ(visible(dialog, "bestScorelb"), !c.badge);
        if (!c.badge) {
            // Without a badge the best has not changed, so the value stored before the game is
            // also the one shown.
            EXPECT_EQ(text(dialog, "bestScorelb"), std::to_string(c.storedBest));
        }
        director().popScene();
        frame();
    }
}

TEST_F(GameEndTest, ResultAdvancesTheMissionOnlyForTheGameInProgress) {
    struct Case {
        const char* what;
        int state;
        int index, score;
        int stateAfter;
    };
    // Missions of the day: Flappy chicken, Stick Hero, Ninja Jump.
    const Case cases[] = {
        {"mission 2's game with exactly its goal", 2, minigames::kStickHero, 10, 3},
        {"mission 2's game one point short", 2, minigames::kStickHero, 9, 2},
        {"another game far above the goal", 2, minigames::kShooter, 30, 2},
        {"a later mission's game", 1, minigames::kNinjaJump, 30, 1},
        {"mission 1's game: one step whatever the score", 1, minigames::kFlappy, 25, 2},
        {"all done", 4, minigames::kNinjaJump, 50, 4},
    };
    // Each case sets the state and the missions anew, since a case that advances would otherwise
    // shift the next one. State 2 means the second mission is in progress, and 4 that all three
    // are done.
    for (const Case& c : cases) {
        setMissions(c.state, 1, minigames::kFlappy, minigames::kStickHero, minigames::kNinjaJump);
        qe::Scene* game = pushGameScene();
        minigames::endGame({.index = c.index, .score = c.score}, game);
        EXPECT_EQ(data().getIntergerWithKey(keys::kDailyState), c.stateAfter) << c.what;
        director().popScene();
        frame();
    }
}

TEST_F(GameEndTest, AGameThatEndsTwiceIsPaidOnce) {
    qe::Scene* game = pushGameScene();
    // Capturing starts before the first end, so the log line of the second one is sure to be
    // caught.
    qe::LogCapture log;
    minigames::endGame({.index = minigames::kNinjaJump, .score = 6}, game);
    minigames::endGame({.index = minigames::kNinjaJump, .score = 6}, game);
    int dialogs = 0;
    // The cast gives null for children of other types, so the sum counts only result dialogs.
    for (qe::Node* child : game->getChildren()) dialogs += dynamic_cast<GameOverVC*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
    // Paying twice would give 12.
    EXPECT_EQ(coins(), 6);
    EXPECT_TRUE(log.contains("ended a second time"));
}

TEST_F(GameEndTest, CloseReturnsToTheRoomAndReleasesTheAtlases) {
    qe::Scene* game = pushGameScene();
    minigames::endGame({.index = minigames::kNinjaJump, .score = 2}, game);
    // Longer than the 0.55 seconds after which the dialog is known to be opaque, so the button is
    // pressed on a dialog that has fully appeared.
    run(0.6f);
    // Called only to drop the sounds played so far, so the next call returns just the sound of the
    // press.
    effectsPlayed();
    press(resultOn(game), "onClose");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"fx_button.mp3"}));
    settle();
    EXPECT_EQ(director().getRunningScene(), room_);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_FALSE(frameLoaded("GameOverVC_Coin.png"));
}

TEST_F(GameEndTest, ReplayRestartsInPlaceAndKeepsTheAtlases) {
    InPlaceGame* game = pushInPlaceGame();
    minigames::endGame({.index = minigames::kFlappy, .score = 2}, game);
    run(0.6f);
    press(resultOn(game), "onRefresh");
    // The layer implements Replayable, so replay calls its refreshGame once. Here that only
    // counts, and the test has to swap the scene itself.
    EXPECT_EQ(game->refreshes, 1);
    // The chicken games build their scene again; the result goes with the old one.
    director().replaceScene(qe::Scene::create());
    settle();
    // The frame must outlive the old scene and its dialog, as the restarted game needs the atlas
    // for its next result. Closing, by contrast, releases it.
    EXPECT_TRUE(frameLoaded("GameOverVC_Coin.png"));
}

// Replay and close both leave the game: pressed in one frame, the first wins and the other is
// ignored with one log line, whichever comes first.
TEST_F(GameEndTest, ReplayAndCloseInOneFrameTheFirstWins) {
    for (bool replayFirst : {true, false}) {
        // The reference keeps the game alive after close has taken it off the stack, because its
        // refresh count is read afterwards. The dialog below is held for the same reason.
        qe::RefPtr<InPlaceGame> game(pushInPlaceGame());
        minigames::endGame({.index = minigames::kFlappy, .score = 1}, game.get());
        run(0.6f);
        qe::RefPtr<GameOverVC> dialog(resultOn(game.get()));
        qe::LogCapture log;
        // Both centres are worked out before any touch is sent, while the dialog and its buttons
        // are still in place.
        const qe::Vec2 replay = centreOf(buttonFor(dialog.get(), "onRefresh"));
        const qe::Vec2 close = centreOf(buttonFor(dialog.get(), "onClose"));
        // Two fingers, both lifted before the frame that delivers them.
        auto& touches = director().getEventDispatcher();
        // The touch ids stand for two fingers. The order of the calls decides which button comes
        // first, so the loop swaps the positions and keeps the ids.
        touches.touchBegan(1, replayFirst ? replay : close);
        touches.touchBegan(2, replayFirst ? close : replay);
        touches.touchEnded(1, replayFirst ? replay : close);
        touches.touchEnded(2, replayFirst ? close : replay);
        frame();
        settle();
        SCOPED_TRACE(replayFirst ? "replay first" : "close first");
        EXPECT_EQ(game->refreshes, replayFirst ? 1 : 0);
        EXPECT_EQ(director().getRunningScene(), replayFirst ? static_cast<qe::Scene*>(game.get()) : room_);
        EXPECT_EQ(dialog->leaving(), replayFirst ? GameOverVC::Leaving::Replay : GameOverVC::Leaving::Close);
        EXPECT_TRUE(log.contains("already being left; ignored"));
        // After a replay the game is still on the stack, because its refreshGame changes no scene.
        // It is popped here so that the next round starts from the room; after a close it has
        // already gone.
        if (replayFirst) {
            director().popScene();
            settle();
        }
    }
}

TEST_F(GameEndTest, LeaderboardShowsTheGamesBoard) {
    host_->setAnswer(HostMethodId::IsSignedIn, true);
    qe::Scene* game = pushGameScene();
    minigames::endGame({.index = minigames::kNinjaJump, .score = 3}, game);
    run(0.6f);
    press(resultOn(game), "onLeaderboard");
    const std::vector<HostCall> shown = host_->callsOf(HostMethodId::ShowLeaderboard);
    // One call with only the board's id, and the game stays the running scene, so the leaderboard
    // opens without leaving the result.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args, (std::vector<HostValue>{std::string("CgkIquillo_ninja_jump")}));
    EXPECT_EQ(director().getRunningScene(), game);
}

TEST_F(GameEndTest, LeavingTransitionsAreTheFiveInOrder) {
    const char* expected[] = {"TransitionShrinkGrow", "TransitionFlipX", "TransitionProgressOutIn",
                              "TransitionProgressVertical", "TransitionMoveInB"};
    // Matched by index with the names above; only the fourth transition lasts 0.4 seconds.
    const float seconds[] = {0.3f, 0.3f, 0.3f, 0.4f, 0.3f};
    for (int i = 0; i < 5; ++i) {
        // The transition is created but never given to the director, so the reference held here is
        // what releases it at the end of each round.
        qe::RefPtr<qe::TransitionScene> t(minigames::leavingTransition(i, qe::Scene::create()));
        EXPECT_STREQ(t->className(), expected[i]);
        EXPECT_FLOAT_EQ(t->getDuration(), seconds[i]);
    }
}

}  // namespace
