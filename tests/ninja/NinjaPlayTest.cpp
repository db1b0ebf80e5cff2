// Whole games of Ninja Jump: the set-up, the bot playing several seeds, and what reaches the
// result dialog and the store at the end.

#include <algorithm>

#include "tests/ninja/NinjaFixture.h"

namespace ninjatest {
namespace {

using NinjaPlay = NinjaTest;

TEST_F(NinjaPlay, SetUpPlacesFiveColumnsTheNinjaAndTheLabels) {
    // The best score is stored before start() so that the scene can show it: the label checked
    // below must read 17 as soon as the game opens.
    data().setIntergerWithKey("kHighScore4", 17);
    ASSERT_NE(start(1), nullptr);
    const auto& pillows = game_->getPillows();
    ASSERT_EQ(pillows.size(), 5u);
    for (std::size_t i = 0; i < pillows.size(); ++i) EXPECT_EQ(pillows[i]->getID(), static_cast<int>(i));
    // A column's position is its right edge at the bottom: with a width of 55 this one spans 95 to
    // 150, which puts its middle at 122.5.
    EXPECT_EQ(pillows[0]->getPosition(), qe::Vec2(150, 0));
    EXPECT_EQ(pillows[0]->getContentSize(), qe::Size(55, 260));
    EXPECT_FALSE(pillows[0]->isSwinging());
    const Hero& hero = *game_->getHero();
    EXPECT_EQ(hero.getState(), Hero::kStanding);
    EXPECT_FLOAT_EQ(hero.getPositionY(), 260.0f);
    // The ninja's box is centred on the first column.
    EXPECT_FLOAT_EQ(hero.getBoundingBox().midX(), 150.0f - 27.5f);
    auto* score = dynamic_cast<qe::ui::Text*>(game_->findChildRecursive("label_score"));
    auto* best = dynamic_cast<qe::ui::Text*>(game_->findChildRecursive("label_bestscore"));
    ASSERT_NE(score, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(score->getString(), "0");
    EXPECT_EQ(best->getString(), "17");
    EXPECT_NE(game_->findChildRecursive("panel_tutorial"), nullptr);
}

// The bot reaches 20 (the third mission's bar); whatever was recycled on the way, the world keeps
// its numbers of columns, wave tiles and scenery.
TEST_F(NinjaPlay, TheBotReachesTwentyOnSeveralSeedsAndTheWorldKeepsItsSize) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        ASSERT_NE(start(seed), nullptr);
        // The bot stops at the first score of 20 or more, but also when the game ends early, so
        // this fails if a jump goes wrong.
        EXPECT_GE(playWithBot(20), 20);
        const auto& pillows = game_->getPillows();
        ASSERT_EQ(pillows.size(), 5u);
        // Ids must stay consecutive through recycling, because the bot finds its next target as
        // the last landed id plus one.
        for (std::size_t i = 1; i < pillows.size(); ++i)
            EXPECT_EQ(pillows[i]->getID(), pillows[0]->getID() + static_cast<int>(i));
        // A column passed is worth at most two points, so 20 points put the ninja on column 10 at
        // the earliest; a front id above 10 shows that the first columns were replaced.
        EXPECT_GT(pillows[0]->getID(), 10);
        EXPECT_EQ(game_->getTrack()->getChildrenCount(), 5u);
        for (const qe::Node* row : game_->getWater()->getRows()) EXPECT_EQ(row->getChildrenCount(), 8u);
        const ninja::Background& bg = *game_->getBackground();
        EXPECT_EQ(bg.getClouds().size(), 6u);
        EXPECT_EQ(bg.getHouses().size(), bg.getTheme() == 0 ? 3u : 0u);
        EXPECT_EQ(bg.getBushes().size(), bg.getTheme() == 0 ? 4u : 0u);
    }
}

// Without its pictures (an atlas missing) the game still plays, only unseen.
TEST_F(NinjaPlay, AMissingAtlasLeavesTheGamePlayable) {
    // The frames go after SetUp has loaded them and before the scene is built. The bot reads
    // positions and speeds, not pictures, so it can play on.
    qe::SpriteFrameCache::getInstance().removeSpriteFrames();
    ASSERT_NE(start(2), nullptr);
    EXPECT_GE(playWithBot(5), 5);
}

// --- the end of a game ----------------------------------------------------------------------------

TEST_F(NinjaPlay, FallingIntoTheWaterHandsTheScoreToTheResultDialog) {
    ASSERT_NE(start(4), nullptr);
    const int coinsBefore = data().getIntergerWithKey("kSoXu");
    // At 6 points the bot turns to missing and lets go once its prediction lands on no column, so
    // the score stays at 6.
    playWithBot(6, 600, true);
    ASSERT_TRUE(game_->isOver());
    EXPECT_EQ(game_->getScore(), 6);
    EXPECT_LE(game_->getHero()->getPositionY(), 0.0f);
    EXPECT_FALSE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
    const std::vector<std::string> effects = gametest::playedEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "fx_fall.mp3"), effects.end());
    EXPECT_EQ(KyLib::id_GameMini, 4);
    EXPECT_EQ(KyLib::score_GameMini, 6);
    EXPECT_EQ(KyLib::coin_GameMini, 6);
    qe::Node* result = game_->getChildByName("GameOverVC");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getLocalZOrder(), 2000);
    // 70 frames are about 0.58 s, time for the dialog to reach full opacity.
    frames(70);
    EXPECT_EQ(result->getOpacity(), 255);
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), coinsBefore + 6);
    EXPECT_EQ(data().getIntergerWithKey("kHighScore4"), 6);
    // Nothing moves any more: the world stopped, no flight step.
    const float trackX = game_->getTrack()->getPositionX();
    frames(60);
    EXPECT_EQ(game_->getTrack()->getPositionX(), trackX);
    EXPECT_FALSE(game_->isScheduled("updatePhysics"));
}

// One finished game set against the stored mission; the state starts at 1 and moves to 2 only if
// the mission is met.
struct MissionCase {
    int missionGame;  // "kDailyNum1"
    int score;
    int stateAfter;  // "kDailyState", from 1
};

TEST_F(NinjaPlay, AGameAdvancesTheDailyMissionOnlyWhenItIsTheMissionsGame) {
    // Five points in game 4 meet the mission, four fall one short, and 25 points count for nothing
    // when the mission names game 3.
    const MissionCase cases[] = {{4, 5, 2}, {4, 4, 1}, {3, 25, 1}};
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.missionGame * 100 + c.score);
        // Written again for each case, since the first one leaves the state at 2.
        data().setIntergerWithKey("kDailyState", 1);
        data().setIntergerWithKey("kDailyNum1", c.missionGame);
        ASSERT_NE(start(4), nullptr);
        playWithBot(c.score, 600, true);
        ASSERT_TRUE(game_->isOver());
        // The score must be exact: a bonus landing could go from 3 to 7 and pass the bar that the
        // second case has to miss.
        ASSERT_EQ(game_->getScore(), c.score);
        EXPECT_EQ(data().getIntergerWithKey("kDailyState"), c.stateAfter);
    }
}

TEST_F(NinjaPlay, ReplayBuildsANewGameAndKeepsTheAtlases) {
    ASSERT_NE(start(4), nullptr);
    playWithBot(2, 600, true);
    frames(70);
    PlayScene* first = game_;
    auto* replay = dynamic_cast<qe::ui::Widget*>(first->findChildRecursive("refreshbt"));
    ASSERT_NE(replay, nullptr);
    director().getEventDispatcher().touchBegan(
        1, replay->convertToWorldSpace({replay->getContentSize().width / 2, replay->getContentSize().height / 2}));
    director().getEventDispatcher().touchEnded(
        1, replay->convertToWorldSpace({replay->getContentSize().width / 2, replay->getContentSize().height / 2}));
    frames(120);
    // Only start() sets game_, so the new game has to be taken from the director.
    auto* second = dynamic_cast<PlayScene*>(director().getRunningScene());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getScore(), 0);
    EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("nj_stay_1.png"), nullptr);
}

}  // namespace
}  // namespace ninjatest
