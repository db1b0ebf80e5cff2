// Stick Hero played as a player plays it: from the living room's menu, by the bot, through the
// simulator's commands; the contract checked after each game; replay and close; and the golden
// replay, a committed script whose run must end with the committed score and state hash.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameSession.h"
#include "StickHeroPlayer.h"
#include "engine/asset/SpriteFrameCache.h"
#include "minigames/GameEnd.h"
#include "minigames/GameMiniVC.h"
#include "minigames/GameOverVC.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"
#include "tools/soak/GamePlayer.h"

namespace {

using namespace minigametest;

// The golden replay: quillo-sim --seed 7 tests/minigames/data/stickhero-golden.sim
constexpr std::uint64_t kGoldenSeed = 7;
constexpr int kGoldenScore = 33;
constexpr std::uint64_t kGoldenHash = 6171331136429047543ull;
const char* const kGoldenScript = QUILLO_TEST_DATA_DIR "/../minigames/data/stickhero-golden.sim";

StickHeroGame* runningGame() { return frontGame<StickHeroGame>(); }

// Plays until the game is over and its result is shown (at most `seconds` of game time).
bool playWithBot(GameSession& session, stickhero::Bot& bot, double seconds = 600) {
    return playUntilResult<StickHeroGame>(seconds, [&](StickHeroGame& game) {
        switch (bot.decide(game.view())) {
            case stickhero::Move::Down:
                return session.run("touch down 320 400");
            case stickhero::Move::Up:
                return session.run("touch up 320 400");
            case stickhero::Move::Tap:
                return session.run("tap 320 400");
            case stickhero::Move::Wait:
                session.frame();
                break;
        }
        return true;
    });
}

class StickHeroPlay : public GameSessionTest {
protected:
    // A fresh installation at the menu, Stick Hero started and in front.
    static StickHeroGame* startFromMenu(GameSession& session) {
        return openFromMenu<StickHeroGame>(session, "goStickHero");
    }
};

class StickHeroBotPlay : public StickHeroPlay, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(StickHeroBotPlay, FromTheMenuAndTheGameKeepsTheContract) {
    {
        const std::uint64_t seed = GetParam();
        GameSession session(seed);
        StickHeroGame* game = startFromMenu(session);
        ASSERT_NE(game, nullptr);
        // Stick Hero is the mission in progress.
        data().setIntergerWithKey(keys::kDailyState, 1);
        data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 1), minigames::kStickHero);
        data().setIntergerWithKey(minigames::bestScoreKey(minigames::kStickHero), 3);
        const int coinsBefore = PayManager::getInstance()->getXu();

        stickhero::Bot bot(static_cast<std::uint32_t>(seed));
        ASSERT_TRUE(playWithBot(session, bot));
        const StickHeroGame::View end = game->view();
        EXPECT_GE(end.score, 5) << "the bot plays well";
        EXPECT_EQ(KyLib::id_GameMini, minigames::kStickHero);
        EXPECT_EQ(KyLib::score_GameMini, end.score);
        EXPECT_EQ(KyLib::coin_GameMini, end.shurikens);
        EXPECT_EQ(PayManager::getInstance()->getXu() - coinsBefore, end.shurikens) << "wallet change = coins shown";
        EXPECT_EQ(data().getIntergerWithKey(minigames::bestScoreKey(minigames::kStickHero)), std::max(3, end.score));
        EXPECT_EQ(data().getIntergerWithKey(keys::kDailyState), end.score >= 5 ? 2 : 1);
        GameOverVC* dialog = resultOn(game);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->shownCoins(), end.shurikens);

        // Close: back to the living room, whose menu can start a game again.
        for (int i = 0; i < 70; ++i) session.frame();
        ASSERT_TRUE(session.run("press onClose"));
        qe::Scene* room = session.settle();
        ASSERT_NE(room, nullptr);
        EXPECT_STREQ(room->className(), "Room1");
        auto* menu = dynamic_cast<GameMiniVC*>(toolkit::findDescendant(room, "GameMiniVC"));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isGameStarted());
        EXPECT_EQ(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("Ledge.png"), nullptr)
            << "closing releases the game's atlases";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StickHeroBotPlay, ::testing::Values(1u, 2u, 3u));

TEST_F(StickHeroPlay, ReplayBuildsANewGameAndKeepsTheAtlases) {
    GameSession session(4);
    StickHeroGame* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    // A stick far too short ends the first game at once.
    ASSERT_TRUE(session.runAll({"touch down 320 400", "wait 0.05", "touch up 320 400", "wait 2"}));
    ASSERT_NE(resultOn(game), nullptr);
    ASSERT_TRUE(session.run("press onRefresh"));
    StickHeroGame* again = dynamic_cast<StickHeroGame*>(session.settle());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(again->view().score, 0);
    EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("Ledge.png"), nullptr);
    EXPECT_EQ(qe::Director::getInstance().getSceneStackSize(), 2u) << "the room stays below";
}

TEST_F(StickHeroPlay, TwoQuickGameButtonsStartOneGame) {
    GameSession session(5);
    ASSERT_TRUE(session.runAll(kToTheMenu));
    ASSERT_TRUE(session.runAll({"press goStickHero", "press goStickHero"}));
    session.settle();
    EXPECT_NE(runningGame(), nullptr);
    EXPECT_EQ(qe::Director::getInstance().getSceneStackSize(), 2u);
}

// The application sent to the background in the middle of a hold: no frames run while it is away,
// "kEventGameResume" is posted when it comes back, and the stick goes on from where it was.
TEST_F(StickHeroPlay, BackgroundMidHoldStopsTheGameAndItGoesOnWhenItReturns) {
    GameSession session(6);
    StickHeroGame* game = startFromMenu(session);
    ASSERT_NE(game, nullptr);
    gametest::EventLog events;
    events.listen({std::string(minigames::kEventGameResume)});
    ASSERT_TRUE(session.runAll({"touch down 320 400", "wait 0.1"}));
    const float length = game->view().stickLength;
    ASSERT_TRUE(session.runAll({"background", "wait 30", "sleep 3600"}));
    EXPECT_EQ(game->view().stickLength, length) << "no frames in the background";
    ASSERT_TRUE(session.run("foreground"));
    EXPECT_EQ(events.posted, std::vector<std::string>{std::string(minigames::kEventGameResume)});
    ASSERT_TRUE(session.run("wait 0.1"));
    EXPECT_NEAR(game->view().stickLength, length + 6 * 9, 9) << "no long first step";
    EXPECT_EQ(game->view().state, StickHero::kGrowing);
}

TEST_F(StickHeroPlay, GoldenReplay) {
    // The score and hash below are updated by hand after a new golden game is written.
    if (writingGolden()) {
        GameSession session(kGoldenSeed);
        ASSERT_NE(startFromMenu(session), nullptr);
        stickhero::Bot bot(11, 14.0f);
        ASSERT_TRUE(playWithBot(session, bot));
        StickHeroGame* game = runningGame();
        ASSERT_NE(game, nullptr);
        writeGolden(session, kGoldenScript,
                    "# Stick Hero's golden replay: a fresh installation, the menu, one game played by the test bot.\n"
                    "# quillo-sim --time \"2026-05-28 22:06:40\" --seed 7 tests/minigames/data/stickhero-golden.sim\n",
                    game->view().score, stickhero::stateHash(*game));
        GTEST_SKIP() << "written; run again without QUILLO_WRITE_GOLDEN";
    }
    GameSession session(kGoldenSeed);
    ASSERT_TRUE(replayGolden(session, kGoldenScript));
    StickHeroGame* game = runningGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(resultOn(game), nullptr) << "the game is over at the end of the script";
    EXPECT_EQ(game->view().score, kGoldenScore);
    EXPECT_EQ(stickhero::stateHash(*game), kGoldenHash);
    EXPECT_EQ(KyLib::score_GameMini, kGoldenScore);
}

}  // namespace

namespace {

// The soak's player takes over a game and plays it well past what random taps reach.
TEST_F(StickHeroPlay, TheSoaksPlayerPlaysAGameThroughScriptLines) {
    GameSession session(8);
    ASSERT_NE(startFromMenu(session), nullptr);
    quillo::soak::GamePlayer player(3);
    for (int i = 0; i < 120 * 300 && runningGame() && !runningGame()->view().over; ++i) {
        if (std::optional<std::string> line = player.next()) {
            ASSERT_TRUE(session.run(*line));
        } else {
            session.frame();
        }
    }
    ASSERT_EQ(player.gamesPlayed(), 1);
    ASSERT_NE(runningGame(), nullptr);
    EXPECT_TRUE(runningGame()->view().over);
    EXPECT_GE(runningGame()->view().score, 5);
}

}  // namespace
