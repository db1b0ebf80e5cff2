// Ninja Jump's rules one at a time: the charge, the touches that do nothing, the scoring of a
// landing, the column tests of the flight step, the next column's draw, the swinging columns, the
// best-score label, the music and the keyboard.

#include <cmath>

#include "engine/scene/Label.h"
#include "tests/ninja/NinjaFixture.h"

namespace ninjatest {
namespace {

using NinjaRules = NinjaTest;

// --- the charge ---------------------------------------------------------------------------------

struct ChargeCase {
    int heldFrames;  // frames run between the press and the frame that delivers the release
    double charge;
};

TEST_F(NinjaRules, TheChargeGrowsBy40Every60thOfASecondUpTo1700) {
    // The press's own frame adds the first 40; a release in that same frame jumps with 500.
    const ChargeCase cases[] = {{-1, 500}, {0, 540}, {1, 540}, {2, 580}, {3, 580}, {10, 740}, {59, 1700}, {240, 1700}};
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        ASSERT_NE(start(5), nullptr);
        director().getEventDispatcher().touchBegan(1, kAnywhere);
        if (c.heldFrames >= 0) {
            frame();
            frames(c.heldFrames);
        }
        director().getEventDispatcher().touchEnded(1, kAnywhere);
        frame();
        EXPECT_DOUBLE_EQ(game_->getCharge(), c.charge);
        EXPECT_DOUBLE_EQ(game_->getVx(), c.charge * 0.25881904510252074);
        EXPECT_EQ(game_->getHero()->getState(), Hero::kFlying);
    }
}

TEST_F(NinjaRules, TheJumpLeavesFromTheLiftAboveTheColumnAndPeaksWhereTheSpeedSays) {
    ASSERT_NE(start(5), nullptr);
    press();
    frames(5);
    const double lift = game_->getHero()->getLift();
    EXPECT_LT(lift, Hero::kStandingLift);
    director().getEventDispatcher().touchEnded(1, kAnywhere);
    const double charge = game_->getCharge();
    const double vy = charge * 0.9659258262890683;
    frame();
    EXPECT_NEAR(game_->getPeakHeight(), 260.0 + lift + vy * vy / 5000.0, 1e-3);
}

// --- touches that do nothing --------------------------------------------------------------------

TEST_F(NinjaRules, ATouchEndingWhileStandingFlyingOrLandingDoesNothing) {
    ASSERT_NE(start(5), nullptr);
    letGo();  // standing
    EXPECT_EQ(game_->getHero()->getState(), Hero::kStanding);
    EXPECT_FALSE(game_->isScheduled("updatePhysics"));

    press();
    frames(10);
    letGo();
    const double vx = game_->getVx();
    // A second finger while flying is not claimed, and its end changes nothing.
    EXPECT_FALSE(game_->onTouchBegan(nullptr, nullptr));
    letGo();
    EXPECT_EQ(game_->getHero()->getState(), Hero::kFlying);
    EXPECT_DOUBLE_EQ(game_->getVx(), vx);

    untilDown();
    if (game_->getHero()->getState() == Hero::kLanding) {
        EXPECT_FALSE(game_->onTouchBegan(nullptr, nullptr)) << "a press while landing is ignored";
        letGo();
        EXPECT_EQ(game_->getHero()->getState(), Hero::kLanding);
    }
}

TEST_F(NinjaRules, TheFirstPressFadesTheHintOut) {
    ASSERT_NE(start(5), nullptr);
    ASSERT_NE(game_->findChildRecursive("panel_tutorial"), nullptr);
    press();
    frames(15);
    EXPECT_EQ(game_->findChildRecursive("panel_tutorial"), nullptr);
}

// --- scoring ------------------------------------------------------------------------------------

struct LandingCase {
    int column;  // id landed on, from column 0
    int points;
    const char* bonusText;  // "" for none
};

TEST_F(NinjaRules, LandingScoresOneForTheNextColumnAndDoubleForSkippedOnes) {
    const LandingCase cases[] = {{1, 1, ""}, {2, 4, "+4"}, {3, 6, "+6"}, {0, 0, ""}};
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_NE(start(5), nullptr);
        gametest::playedEffects();
        game_->onHeroLandOnPillow(game_->getPillows()[static_cast<std::size_t>(c.column)]);
        EXPECT_EQ(game_->getScore(), c.points);
        EXPECT_EQ(game_->getLastLandedId(), c.column);
        EXPECT_EQ(game_->getHero()->getState(), Hero::kLanding);
        auto* bonus = dynamic_cast<qe::Label*>(game_->getChildByName("bonus"));
        const std::vector<std::string> effects = gametest::playedEffects();
        const bool bonusSound = std::find(effects.begin(), effects.end(), "fx_bonus.mp3") != effects.end();
        if (*c.bonusText) {
            ASSERT_NE(bonus, nullptr);
            EXPECT_EQ(bonus->getString(), c.bonusText);
            EXPECT_TRUE(bonusSound);
            frames(200);  // bounce in, a second, fade out: gone
            EXPECT_EQ(game_->getChildByName("bonus"), nullptr);
        } else {
            EXPECT_EQ(bonus, nullptr);
            EXPECT_FALSE(bonusSound);
        }
        frames(60);
        EXPECT_EQ(game_->getHero()->getState(), Hero::kStanding);
    }
}

TEST_F(NinjaRules, TheBestLabelFollowsTheScoreOnlyPastTheStoredBestAndNothingIsStored) {
    data().setIntergerWithKey("kHighScore4", 3);
    ASSERT_NE(start(5), nullptr);
    auto* best = dynamic_cast<qe::ui::Text*>(game_->findChildRecursive("label_bestscore"));
    ASSERT_NE(best, nullptr);
    game_->onHeroLandOnPillow(game_->getPillows()[1]);  // 1
    EXPECT_EQ(best->getString(), "3");
    game_->onHeroLandOnPillow(game_->getPillows()[3]);  // 1 + 4
    EXPECT_EQ(best->getString(), "5");
    EXPECT_EQ(data().getIntergerWithKey("kHighScore4"), 3);
}

// --- the flight step's column tests -------------------------------------------------------------

// A jump of 540 from the first column, then column 1 is put where the case says, relative to the
// ninja's box, and everything else far away; one more frame runs the flight step.
struct ContactCase {
    const char* what;
    bool falling;     // run the flight until the ninja falls before placing the column
    float overlap;    // how far the column's left side is inside the ninja's box (from its right edge)
    float topAbove;   // the column's top, above the ninja's feet
    bool aboveFirst;  // first place the column under the ninja (seen above its top), then raise it
    bool topAtPeak;   // the column's top is put at the jump's peak height or above
    bool lands;
};

TEST_F(NinjaRules, ColumnContactsLandOrCrashByHowTheNinjaMetThem) {
    const ContactCase cases[] = {
        {"met from above, top under the peak", true, 30, 0, true, false, true},
        {"met from above, top at the peak", false, 30, 0, true, true, false},
        {"met at the side while falling", true, 3, 200, false, false, false},
        // The ninja rises about 4 units in the step: 86 above its feet against twice the overlap.
        {"unclassified, rising, small step up", false, 50, 90, false, false, true},
        {"unclassified, rising, step up more than twice the overlap", false, 30, 90, false, false, false},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(start(5), nullptr);
        press();
        letGo();
        Hero* hero = game_->getHero();
        for (Pillow* p : game_->getPillows()) p->setPositionX(5000);
        // Falling cases wait until the ninja falls a few units a step.
        while (c.falling && game_->getVy() > -300) frame();
        Pillow* column = game_->getPillows()[1];
        column->stopAllActions();
        auto place = [&](float top) {
            const float heroRight = hero->getPositionX();
            const qe::Vec2 right = game_->getTrack()->convertToNodeSpace({heroRight - c.overlap + Pillow::kWidth, 0});
            column->setPosition(right.x, 0);
            column->setContentSize({Pillow::kWidth, top});
        };
        if (c.aboveFirst) {
            place(hero->getPositionY() - 50);  // the ninja is in the zone above the top
            frame();
            EXPECT_EQ(column->getCollisionDirection(), 1);
            const float top = c.topAtPeak ? static_cast<float>(game_->getPeakHeight()) + 1 : hero->getPositionY() + 1;
            place(top);
        } else {
            place(hero->getPositionY() + c.topAbove);
        }
        const int before = game_->getScore();
        frame();
        if (c.lands) {
            EXPECT_EQ(hero->getState(), Hero::kLanding);
            EXPECT_EQ(game_->getScore(), before + 1);
            EXPECT_FALSE(game_->isCrashed());
        } else {
            EXPECT_TRUE(game_->isCrashed());
            EXPECT_EQ(game_->getScore(), before);
            // A crashed ninja slides down the column's side into the water: the game ends.
            for (int i = 0; i < 600 && !game_->isOver(); ++i) frame();
            EXPECT_TRUE(game_->isOver());
            EXPECT_EQ(game_->getScore(), before);
        }
    }
}

// The step that takes the ninja into the water ends the game and hands the score over; a column
// it meets in that same step no longer counts, even one it was seen above.
TEST_F(NinjaRules, NoColumnCountsInTheStepThatEndsTheGame) {
    ASSERT_NE(start(5), nullptr);
    press();
    letGo();
    Hero* hero = game_->getHero();
    for (Pillow* p : game_->getPillows()) p->setPositionX(5000);
    while (game_->getVy() > -600) frame();
    // Just above the water, falling, inside a low column that saw the ninja above its top.
    Pillow* column = game_->getPillows()[1];
    column->stopAllActions();
    const qe::Vec2 right = game_->getTrack()->convertToNodeSpace({hero->getPositionX() + 20, 0});
    column->setPosition(right.x, 0);
    column->setContentSize({Pillow::kWidth, 3});
    column->setCollisionDirection(1);
    hero->setPositionY(2);
    frame();
    EXPECT_TRUE(game_->isOver());
    EXPECT_EQ(game_->getScore(), 0);
    EXPECT_EQ(KyLib::score_GameMini, 0);
    EXPECT_EQ(hero->getState(), Hero::kFlying);
}

// --- the next column ----------------------------------------------------------------------------

TEST_F(NinjaRules, TheNextColumnIsAGapOf55To550AwayWithItsTopUnderItsBound) {
    qe::Random::shared().seed(11);
    for (float lastHeight : {250.0f, 260.0f, 480.0f, 700.0f}) {
        for (int i = 0; i < 500; ++i) {
            const PlayScene::PillowAtt next = PlayScene::generateNextPillowAtt(1000, lastHeight);
            const float gap = next.x - 1000 - Pillow::kWidth;
            ASSERT_GE(gap, 55.0f);
            ASSERT_LT(gap, 550.0f);
            ASSERT_GE(next.bound, 250.0);
            ASSERT_LE(next.bound, 700.0);
            ASSERT_GE(next.height, 250.0f);
            ASSERT_LE(next.height, static_cast<float>(next.bound) + 1e-3f);
        }
    }
}

// --- swinging columns ---------------------------------------------------------------------------

struct SwingCase {
    double maxUpper;
    float height;
    bool swings;
};

TEST_F(NinjaRules, AColumnSwingsOnlyWithBounds80ApartAndItsTopNotAboveTheUpperBound) {
    const SwingCase cases[] = {
        {300, 260, false},  // upper 300, lower at least 250: less than 80 apart
        {450, 460, false},  // the top starts above the upper bound
        {450, 450, true},   // exactly at it: a move of 0, then the swing
        {450, 300, true},
    };
    ASSERT_NE(start(5), nullptr);
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.height);
        Pillow* p = Pillow::createWithSize({Pillow::kWidth, c.height});
        p->setMaxUpper(c.maxUpper);
        game_->getTrack()->addChild(p);
        p->ridiculous();
        EXPECT_EQ(p->isSwinging(), c.swings);
        double low = 1e9, high = -1e9;
        for (int i = 0; i < 120 * 20; ++i) {
            frame();
            low = std::min<double>(low, p->getTop());
            high = std::max<double>(high, p->getTop());
        }
        if (c.swings) {
            EXPECT_NEAR(high, p->getUpperBound(), 0.5);
            EXPECT_NEAR(low, p->getLowerBound(), 0.5);
        } else {
            EXPECT_FLOAT_EQ(static_cast<float>(low), c.height);
            EXPECT_FLOAT_EQ(static_cast<float>(high), c.height);
        }
        p->removeFromParent();
    }
}

// --- sound and keys -----------------------------------------------------------------------------

TEST_F(NinjaRules, MusicStartsLoopedUnlessSoundIsMuted) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        data().setBoolWithKey("kSoundMute", muted);
        qe::AudioEngine::getInstance().reset();
        ASSERT_NE(start(5), nullptr);
        std::vector<std::string> music;
        for (const qe::AudioRecord& r : qe::AudioEngine::getInstance().recorder()->take())
            if (r.kind == qe::AudioRecord::Kind::PlayMusic) {
                music.push_back(std::filesystem::path(r.file).filename().string());
                EXPECT_TRUE(r.loop);
            }
        if (muted) {
            EXPECT_TRUE(music.empty());
        } else {
            ASSERT_EQ(music.size(), 1u);
            EXPECT_EQ(music[0].substr(0, 9), "bg_play_0");
        }
    }
}

TEST_F(NinjaRules, TheSpaceBarChargesAndJumpsLikeATouch) {
    ASSERT_NE(start(5), nullptr);
    qe::EventDispatcher& events = director().getEventDispatcher();
    events.keyPressed(qe::KeyCode::Space);
    frame();
    EXPECT_EQ(game_->getHero()->getState(), Hero::kCrouching);
    frames(9);
    events.keyPressed(qe::KeyCode::Space);  // the key repeating while held
    frame();
    events.keyReleased(qe::KeyCode::Space);
    frame();
    EXPECT_EQ(game_->getHero()->getState(), Hero::kFlying);
    EXPECT_DOUBLE_EQ(game_->getCharge(), 500 + 40 * 6);
}

}  // namespace
}  // namespace ninjatest
