// Stick Hero's rules on the game scene itself: set-up, the stick's growth, the landing and perfect
// windows, the too-long and too-short runs, flipping, the coin, the scroll and the end.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MiniGamesFixture.h"
#include "StickHeroPlayer.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using namespace minigametest;

constexpr qe::Vec2 kFinger{320, 400};

// The tests drive one StickHeroGame through real touches and read the outcome from game->view(),
// the scene's nodes and KyLib. The usual order is startGame, hold to grow a stick, tipOf to learn
// where it will land, placeTarget to put the ledge in a chosen relation to that tip, then run
// until the rule under test has been applied. Measuring from the tip keeps the figures independent
// of the random ledge widths.
class StickHeroRules : public MiniGamesTest {
protected:
    // The base set-up comes first, since it makes the director and assets that the atlases are
    // loaded into. These tests build the scene directly instead of going through the living room's
    // menu, so they load its atlases themselves.
    void SetUp() override {
        MiniGamesTest::SetUp();
        for (const char* atlas : {"GameOverVC.plist", "pig_ninja.plist", "Stickyasset.plist"})
            qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    }
    // The shared generator is seeded before the scene is created, because the scene draws its
    // background and ledges from it; the same seed therefore gives the same world. The frame after
    // the push lets the new scene become the running one. On a wrong or missing scene it records a
    // failure and returns null.
    StickHeroGame* startGame(std::uint64_t seed = 1) {
        qe::Random::shared().seed(seed);
        auto* game = dynamic_cast<StickHeroGame*>(toolkit::createScene(StickHeroGame::kLayoutFile));
        EXPECT_NE(game, nullptr);
        if (!game) return nullptr;
        director().pushScene(game);
        frame();
        return game;
    }
    // Holds a finger for `frames` frames: the stick grows on every second one.
    void hold(int frames) {
        // The finger lifts after the last frame and no frame follows, so the caller still has the
        // whole fall of the stick ahead in which to move the ledge. An even count gives frames / 2
        // growths of 9 units: hold(2 * 20) makes 180.
        director().getEventDispatcher().touchBegan(1, kFinger);
        for (int i = 0; i < frames; ++i) frame();
        director().getEventDispatcher().touchEnded(1, kFinger);
    }
    void tapScreen() {
        tap(kFinger);
        frame();
    }
    // Ledges are told apart only by their order among the container's children: the first is the
    // one stood on, the second the target. Returns null when there are fewer than two.
    static qe::Node* targetLedge(StickHeroGame* game) {
        int seen = 0;
        for (qe::Node* child : game->container()->getChildren())
            if (child->getName() == "ledge" && ++seen == 2) return child;
        return nullptr;
    }
    static qe::Node* stick(StickHeroGame* game) { return game->container()->getChildByName("stick"); }
    // Puts the target ledge at `x`, `width` wide (while the stick falls, before it is judged).
    static void placeTarget(StickHeroGame* game, float x, float width) {
        // Position and width change together because both ends of the landing window come from
        // them. It has to be called after hold and before the run that lets the stick come down.
        qe::Node* target = targetLedge(game);
        target->setPositionX(x);
        target->setContentSize({width, StickHeroGame::kLedgeHeight});
    }
    // The stick is a node whose height is its length, so once it lies to the right its tip is at
    // its x plus that height. The sum can be taken while the stick is still upright.
    static float tipOf(StickHeroGame* game) {
        qe::Node* s = stick(game);
        return s->getPositionX() + s->getContentSize().height;
    }
};

TEST_F(StickHeroRules, SetUpFollowsTheFigures) {
    StickHeroGame* game = startGame();
    ASSERT_NE(game, nullptr);
    const StickHeroGame::View v = game->view();
    EXPECT_EQ(v.state, StickHero::kStanding);
    EXPECT_EQ(v.ninjaX, 200);
    EXPECT_EQ(v.ninjaY, 350);
    // The first ledge spans 20 to 220, so the ninja at 200 stands 20 short of its far edge, and
    // the target at 420 leaves an opening gap of 200.
    EXPECT_EQ(v.currentX, 20);
    EXPECT_EQ(v.currentWidth, 200);
    EXPECT_EQ(v.targetX, 420);
    EXPECT_GE(v.targetWidth, 100);
    EXPECT_LE(v.targetWidth, 250);
    EXPECT_FLOAT_EQ(game->hero()->getScaleX(), 0.7f);
    EXPECT_EQ(text(game, "label_score"), "0");
    EXPECT_EQ(text(game, "label_shuriken"), "0");
    // The perfect zone is marked on the second ledge, at its middle.
    qe::Node* marker = targetLedge(game)->getChildByTag(77);
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->getPositionX(), v.targetWidth / 2);
    EXPECT_EQ(reports().front(), (std::vector<std::string>{"Play", "", ""}));
}

TEST_F(StickHeroRules, BestScoreLabelShowsTheStoredBest) {
    // The value is stored before the scene is built, so the label has to pick it up during set-up.
    // The literal key also pins the name under which the best score is kept.
    data().setIntergerWithKey("kHighScore3", 17);
    StickHeroGame* game = startGame();
    EXPECT_EQ(text(game, "label_bestscore"), "17");
}

TEST_F(StickHeroRules, BackgroundTwoPlaysNoMusic) {
    // The first draw of the game picks the background and the music: 1 and 3 play their tune.
    bool seen[4] = {};
    for (std::uint64_t seed = 1; seed < 40 && !(seen[1] && seen[2] && seen[3]); ++seed) {
        // Taking the records here throws away what the previous seed's game played, so the music
        // found below belongs to this game alone.
        qe::AudioEngine::getInstance().recorder()->take();
        StickHeroGame* game = startGame(seed);
        std::string music;
        for (const qe::AudioRecord& r : qe::AudioEngine::getInstance().recorder()->take())
            if (r.kind == qe::AudioRecord::Kind::PlayMusic) music = r.file;
        int background = 0;
        // The picture only separates background 2 from the other two; the name of the music file
        // then tells 3 from 1.
        for (qe::Node* child : game->getChildren())
            if (auto* picture = dynamic_cast<qe::Sprite*>(child); picture && child->getName() == "background")
                background = picture->getPictureName().find("background_02") != std::string::npos ? 2 : 1;
        seen[background == 2 ? 2 : 1] = true;
        if (background == 2) {
            EXPECT_EQ(music, "") << "seed " << seed;
        } else {
            EXPECT_TRUE(music.find("bg_0") != std::string::npos) << "seed " << seed;
            seen[music.find("bg_03") != std::string::npos ? 3 : 1] = true;
        }
        director().popScene();
        frame();
    }
    // The loop also stops when the seeds run out, so this keeps the test from passing without
    // having met the silent background.
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(StickHeroRules, TheStickGrowsNineOnEverySecondFrameOfAHold) {
    StickHeroGame* game = startGame();
    director().getEventDispatcher().touchBegan(1, kFinger);
    frame();
    EXPECT_EQ(game->view().state, StickHero::kGrowing);
    EXPECT_EQ(game->view().stickLength, 0) << "no growth in the frame the touch arrives";
    frame();
    EXPECT_EQ(game->view().stickLength, 9);
    frame();
    EXPECT_EQ(game->view().stickLength, 9);
    // Three frames have run already, so these make 120, one second of game time: 60 growths of 9
    // are 540.
    for (int i = 0; i < 117; ++i) frame();
    EXPECT_EQ(game->view().stickLength, 540) << "540 units in a second";
    director().getEventDispatcher().touchEnded(1, kFinger);
    frame();
    EXPECT_EQ(game->view().state, StickHero::kKicking);
    run(0.1f);
    EXPECT_EQ(game->view().stickLength, 540) << "the stick stops growing when the finger lifts";
}

// Where the tip lands decides the crossing; the landing window is [x + 3, x + width] and a tip
// whose distance to the middle truncates to 7 or less is perfect.
TEST_F(StickHeroRules, LandingAndPerfectWindows) {
    struct Case {
        const char* what;
        float targetFromTip;  // target ledge x minus the tip
        float width;
        int score;  // after the crossing; -1 for a fall
    };
    // The distances are measured from the tip T. For a width of 50 the window's middle is x + (3 +
    // 50) / 2 = x + 26.5, so a target at T + 7.9 - 26.5 has its middle 7.9 past the tip, which
    // truncates to 7 and is perfect; 8.2 truncates to 8 and is not. A plain landing scores 1 and a
    // perfect one 2. The 120-wide cases keep the middle far from the tip, so they test the edges
    // alone.
    const Case cases[] = {
        {"tip exactly at x + 3", -3.0f, 120, 1},
        {"tip exactly at x + width", -120.0f, 120, 1},
        {"tip at x + 2.9", -2.9f, 120, -1},
        {"tip past the far edge", -120.5f, 120, -1},
        {"middle 7.9 away: perfect", 7.9f - 26.5f, 50, 2},
        {"middle 8.2 away: not perfect", 8.2f - 26.5f, 50, 1},
        {"middle 7.9 short of the tip: perfect", -7.9f - 26.5f, 50, 2},
    };
    for (const Case& c : cases) {
        StickHeroGame* game = startGame();
        hold(2 * 20);  // 180 units
        const float tip = tipOf(game);
        placeTarget(game, tip + c.targetFromTip, c.width);
        // Two seconds cover the stick's fall, the crossing and, for a miss, the ninja's fall and
        // the result.
        run(2.0f);
        SCOPED_TRACE(c.what);
        if (c.score < 0) {
            EXPECT_TRUE(game->view().over);
            EXPECT_EQ(game->view().score, 0);
        } else {
            EXPECT_FALSE(game->view().over);
            EXPECT_EQ(game->view().score, c.score);
            EXPECT_EQ(text(game, "label_score"), std::to_string(c.score));
        }
        // Each case starts a new game over the room, so the finished one is popped first to keep
        // the scene stack from growing.
        director().popScene();
        frame();
    }
}

TEST_F(StickHeroRules, ACrossingEndsTwentyShortOfTheFarEdgeAndScrolls) {
    StickHeroGame* game = startGame();
    hold(2 * 20);
    const float tip = tipOf(game);
    // The window's middle is tip - 60 + 51.5, which is 8.5 from the tip, so this is a plain
    // landing well inside both edges.
    placeTarget(game, tip - 60, 100);
    run(0.5f + 0.05f);  // the stick's fall
    EXPECT_EQ(game->view().state, StickHero::kRunning);
    run(1.0f);
    const StickHeroGame::View v = game->view();
    EXPECT_EQ(v.state, StickHero::kStanding);
    // The ninja's x is in the container's coordinates, so the scroll doesn't disturb it: the
    // crossing ends at tip + 20.
    EXPECT_FLOAT_EQ(v.ninjaX, tip - 60 + 100 - 20);
    run(0.6f);
    // After the scroll the ninja's right edge is c + its width from the screen's left, c 20 to 100.
    const float screenX = game->container()->convertToWorldSpace(game->hero()->getPosition()).x;
    EXPECT_GE(screenX, 20 + 70);
    EXPECT_LE(screenX, 100 + 70);
    EXPECT_FALSE(game->view().scrolling);
    // The former target is now the current ledge with its x unchanged, because the scroll moves
    // the container and not the ledges in it.
    EXPECT_FLOAT_EQ(game->view().currentX, tip - 60);
}

TEST_F(StickHeroRules, ATooLongStickPastTheScreenRunsToTheEdgePlusAWholeNinja) {
    StickHeroGame* game = startGame();
    hold(2 * 60);  // 540: the tip is past the screen's right edge
    ASSERT_GT(tipOf(game), 640);
    run(0.55f);
    // The run: (640 + 70 - 200) / 400 s.
    run((640.0f + 70.0f - 200.0f) / 400.0f + 0.05f);
    // From 200 to 710 at 400 units a second takes 1.275 s; the extra 0.05 s lets the run finish,
    // and x then stays put while the ninja drops.
    EXPECT_NEAR(game->hero()->getPositionX(), 640 + 70, 0.01);
    EXPECT_EQ(game->view().state, StickHero::kFalling);
    run(1.0f);
    EXPECT_FLOAT_EQ(game->hero()->getPositionY(), -150);
    EXPECT_TRUE(game->view().over);
}

TEST_F(StickHeroRules, ATooShortStickHangsDownAndTheNinjaFallsAtItsTip) {
    StickHeroGame* game = startGame();
    hold(2 * 5);  // 45 units: short of every second ledge
    const float tip = tipOf(game);
    run(0.55f);
    // The ninja starts at 200 and stops at tip + 35, so the time is that distance over the running
    // speed of 400, with a little slack.
    run((tip - 200 + 35) / 400.0f + 0.05f);
    EXPECT_NEAR(game->hero()->getPositionX(), tip + 35, 0.01);
    run(1.0f);
    EXPECT_FLOAT_EQ(stick(game)->getRotation(), 180);
    ASSERT_NE(resultOn(game), nullptr);
    EXPECT_EQ(KyLib::score_GameMini, 0);
}

TEST_F(StickHeroRules, FlippingOnlyOverTheGap) {
    StickHeroGame* game = startGame();
    hold(2 * 30);  // 270 units
    const float tip = tipOf(game);
    placeTarget(game, tip - 40, 60);  // the gap is [220, tip - 40]
    run(0.55f);
    ASSERT_EQ(game->view().state, StickHero::kRunning);
    // Empties the list of effects, so that the check after the tap sees that tap's sound and
    // nothing from the stick's growth or fall.
    effectsPlayed();
    tapScreen();  // still over the first ledge
    EXPECT_EQ(game->view().state, StickHero::kRunning);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"fx_flipX.mp3"})) << "refused, but the sound plays";
    // Over the gap (right edge past 220 + 49 - 20), then back upright before the ledge.
    while (game->hero()->getPositionX() < 260) frame();
    // The ninja is 70 wide at scale 0.7, which is 49, so a flip is allowed from 220 + 49 - 20 =
    // 249; waiting for 260 is clear of that limit and still far from the target.
    tapScreen();
    EXPECT_EQ(game->view().state, StickHero::kUpsideDown);
    EXPECT_LT(game->hero()->getScaleY(), 0);
    tapScreen();
    EXPECT_EQ(game->view().state, StickHero::kRunning);
    // On the target ledge: refused.
    while (game->hero()->getPositionX() <= tip - 40) frame();
    tapScreen();
    EXPECT_EQ(game->view().state, StickHero::kRunning);
    run(1.0f);
    // The window's middle is 8.5 from the tip, so the crossing is worth 1, and the refused tap on
    // the ledge has not stopped it.
    EXPECT_EQ(game->view().score, 1);
}

TEST_F(StickHeroRules, UpsideDownIntoTheLedgeIsAFall) {
    StickHeroGame* game = startGame();
    hold(2 * 30);
    const float tip = tipOf(game);
    placeTarget(game, tip - 40, 60);
    run(0.55f);
    while (game->hero()->getPositionX() < 260) frame();
    tapScreen();
    ASSERT_EQ(game->view().state, StickHero::kUpsideDown);
    while (game->hero()->getPositionX() < tip - 40) frame();
    // One more frame lets the game judge the position that the loop has just seen reached.
    frame();
    EXPECT_EQ(game->view().state, StickHero::kFalling);
    run(1.0f);
    EXPECT_TRUE(game->view().over);
    EXPECT_EQ(game->view().score, 0);
}

// A whole game by the bot with a coin to take: the coins paid are the shurikens, not the score.
TEST_F(StickHeroRules, ACoinTakenUpsideDownCountsWhenTheNinjaFlipsBack) {
    bool sawCoin = false;
    for (std::uint64_t seed = 1; seed < 30 && !sawCoin; ++seed) {
        StickHeroGame* game = startGame(seed);
        // With no aiming error the stick, growing in steps of 9, ends within about 4.5 of the
        // window's middle. Landings are then perfect, and the bot lives long enough to meet a
        // coin.
        stickhero::Bot bot(static_cast<std::uint32_t>(seed), 0.0f);
        int shurikensSeen = 0;
        for (int i = 0; i < 120 * 60 && !game->view().over && game->view().score < 12; ++i) {
            const StickHeroGame::View v = game->view();
            // The opening gap is left out by asking for a score. After it, a ledge ending at 220
            // with the next at 295 leaves exactly 75 and must carry a coin.
            if (v.state == StickHero::kStanding && !v.scrolling && v.score > 0) {
                // Gaps narrower than 75 never carry a coin; wider ones always do.
                EXPECT_EQ(v.hasCoin, v.targetX - (v.currentX + v.currentWidth) >= 75) << "seed " << seed;
            }
            switch (bot.decide(v)) {
                case stickhero::Move::Down:
                    director().getEventDispatcher().touchBegan(1, kFinger);
                    break;
                case stickhero::Move::Up:
                    director().getEventDispatcher().touchEnded(1, kFinger);
                    break;
                case stickhero::Move::Tap:
                    // Plain tap and not tapScreen, which would run a frame of its own and let the
                    // bot miss a view; the frame below serves every move.
                    tap(kFinger);
                    break;
                case stickhero::Move::Wait:
                    break;
            }
            frame();
            shurikensSeen = game->view().shurikens;
        }
        if (shurikensSeen == 0) {
            director().popScene();
            frame();
            continue;
        }
        sawCoin = true;
        EXPECT_EQ(text(game, "label_shuriken"), std::to_string(shurikensSeen));
        // Score and shurikens must differ, or the wallet check below could not tell which of them
        // was paid.
        EXPECT_GT(game->view().score, shurikensSeen);
        const int before = coins();
        game->onGameOver();
        run(0.5f);
        ASSERT_NE(resultOn(game), nullptr);
        EXPECT_EQ(KyLib::coin_GameMini, shurikensSeen);
        EXPECT_EQ(coins() - before, shurikensSeen);
    }
    EXPECT_TRUE(sawCoin);
}

TEST_F(StickHeroRules, StateHashFollowsTheWorld) {
    StickHeroGame* a = startGame(5);
    const std::uint64_t first = stickhero::stateHash(*a);
    director().popScene();
    frame();
    StickHeroGame* b = startGame(5);
    EXPECT_EQ(stickhero::stateHash(*b), first) << "same seed, same world";
    // Six frames grow a stick of 27 units in the container, whose children all go into the hash.
    hold(2 * 3);
    EXPECT_NE(stickhero::stateHash(*b), first);
}

}  // namespace

namespace {

TEST_F(StickHeroRules, TheSpaceBarIsAFinger) {
    StickHeroGame* game = startGame();
    qe::EventDispatcher& keys = director().getEventDispatcher();
    keys.keyPressed(qe::KeyCode::Space);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(game->view().state, StickHero::kGrowing);
    // Twenty frames give ten growths of 9, the same pace as under a finger.
    EXPECT_EQ(game->view().stickLength, 90);
    keys.keyReleased(qe::KeyCode::Space);
    frame();
    EXPECT_EQ(game->view().state, StickHero::kKicking);
    run(2.0f);
    ASSERT_TRUE(game->view().over) << "90 units fall short of every second ledge";
    keys.keyPressed(qe::KeyCode::Space);
    frame();
    int sticks = 0;
    for (qe::Node* child : game->container()->getChildren()) sticks += child->getName() == "stick";
    // The fallen stick of the ended game stays in the container, so the count is one and not zero.
    EXPECT_EQ(sticks, 1) << "no new stick once the game is over";
    EXPECT_EQ(game->view().state, StickHero::kFalling);
}

}  // namespace

namespace {

// A build whose atlases are missing: nothing to see, but the rules go on and nothing crashes.
TEST_F(StickHeroRules, WithoutItsAtlasesTheGameStillPlays) {
    // Undoes the loading in SetUp, and the log capture starts before the scene is built so that
    // messages from its set-up are counted too.
    qe::SpriteFrameCache::getInstance().removeSpriteFrames();
    qe::LogCapture log;
    StickHeroGame* game = startGame();
    ASSERT_NE(game, nullptr);
    // 45 units are too short for the opening gap, so the game runs through growth, fall and result
    // without any picture.
    hold(2 * 5);
    run(2.0f);
    EXPECT_TRUE(game->view().over);
    EXPECT_NE(resultOn(game), nullptr);
    EXPECT_GT(log.lineCount(), 0);
}

}  // namespace
