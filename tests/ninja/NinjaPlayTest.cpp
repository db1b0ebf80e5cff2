// Whole games of Ninja Jump: the set-up, the bot playing several seeds, and what reaches the
// result dialog and the store at the end.

#include "tests/ninja/NinjaFixture.h"

namespace ninjatest {
namespace {

using NinjaPlay = NinjaTest;

TEST_F(NinjaPlay, SetUpPlacesFiveColumnsTheNinjaAndTheLabels) {
    data().setIntergerWithKey("kHighScore4", 17);
    ASSERT_NE(start(1), nullptr);
    const auto& pillows = game_->getPillows();
    ASSERT_EQ(pillows.size(), 5u);
    for (std::size_t i = 0; i < pillows.size(); ++i) EXPECT_EQ(pillows[i]->getID(), static_cast<int>(i));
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

TEST_F(NinjaPlay, TheBotReachesTwentyOnSeveralSeeds) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        ASSERT_NE(start(seed), nullptr);
        EXPECT_GE(playWithBot(20), 20);
        director().popScene();
        frame();
    }
}

}  // namespace
}  // namespace ninjatest
