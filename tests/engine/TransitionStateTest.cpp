// What each transition does to the two scenes along the way, and the state it offers a renderer.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"

using namespace qe;

namespace {

// At this step 120 frames make one second, so for the 1 s transitions below 30 frames are a
// quarter, 40 a third and 60 the middle.
constexpr float kFrame = 1.0f / 120.0f;

// Holds the outgoing and incoming scene and steps the director by hand, so a test can stop a
// transition at an exact fraction and read the state of both scenes.
class Transitions : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    // A fresh director running `out`, with `in` waiting.
    void restart() {
        // The old scenes are let go before the director is reset, and the new ones are made only
        // after it. Tests that try several transitions call this in between, so that each starts
        // with untouched scenes.
        out.reset();
        in.reset();
        Director::reset();
        director().setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedHeight);
        out = Scene::create();
        in = Scene::create();
        director().runWithScene(out.get());
        // runWithScene takes effect at the end of the next frame, so without this frame `out`
        // would not be running yet.
        frames(1);
    }
    void TearDown() override {
        out.reset();
        in.reset();
        Director::reset();
    }
    Director& director() { return Director::getInstance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().drawFrame(kFrame, nullptr);
    }
    // Swaps `t` in (one frame) and runs `n` more frames of its 1 s duration.
    template <typename T>
    T* start(T* t, int n = 0) {
        // The first frame only swaps the transition in and leaves its progress at 0; the n frames
        // after it advance it by n/120 of a second. Once the transition has finished, the returned
        // pointer should not be used.
        director().replaceScene(t);
        frames(1 + n);
        return t;
    }

    // These references keep both scenes alive whatever the director drops, so `out` can still be
    // inspected after it has been replaced.
    RefPtr<Scene> out, in;
};

// The opacity rises to 255 over the first half and falls back over the second. At a quarter the
// first half is half done, which gives 255 * 0.5 = 127.5; the tolerance of 1 allows for rounding
// either way. The scenes change places at full colour, where the switch cannot be seen.
TEST_F(Transitions, FadeGoesIntoTheColourWithTheOldSceneAndOutOfItWithTheNew) {
    auto* fade = start(TransitionFade::create(1.0f, in.get(), Color3B::WHITE));
    EXPECT_EQ(fade->getFadeColor(), Color3B::WHITE);
    EXPECT_EQ(fade->getFadeOpacity(), 0);
    EXPECT_TRUE(out->isVisible());
    EXPECT_FALSE(in->isVisible());

    frames(30);  // a quarter
    EXPECT_FLOAT_EQ(fade->getProgress(), 0.25f);
    EXPECT_NEAR(fade->getFadeOpacity(), 127.5, 1.0);
    EXPECT_FALSE(in->isVisible());

    frames(30);  // the middle: all colour, the new scene behind it
    EXPECT_EQ(fade->getFadeOpacity(), 255);
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());

    frames(30);
    EXPECT_NEAR(fade->getFadeOpacity(), 127.5, 1.0);
    frames(30);
    EXPECT_EQ(director().getRunningScene(), in.get());
}

TEST_F(Transitions, FadeDefaultsToBlack) {
    auto* fade = TransitionFade::create(0.5f, in.get());
    // ASSERT rather than EXPECT, since the next line would dereference a null pointer.
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), Color3B::BLACK);
}

// The old scene lies on top and fades, so both must stay visible for the new one to show through.
// Half way its opacity is 255 * 0.5.
TEST_F(Transitions, CrossFadeDrawsTheOldSceneFadingOverTheNew) {
    auto* cross = start(TransitionCrossFade::create(1.0f, in.get()), 60);
    EXPECT_FALSE(cross->isInSceneOnTop());
    EXPECT_NEAR(cross->getOutSceneOpacity(), 127.5, 1.0);
    EXPECT_TRUE(in->isVisible());
    EXPECT_TRUE(out->isVisible());
}

// The angle runs from 0 to 180 degrees, and the width is the size of its cosine. A third gives 60
// degrees and two thirds give 120, both half width; past 90 degrees the new scene is the one
// showing.
TEST_F(Transitions, HorizontalFlipTurnsTheOldSceneAwayThenTheNewOneIn) {
    auto* flip = start(TransitionFlipX::create(1.0f, in.get()), 40);  // a third: 60 degrees
    EXPECT_NEAR(flip->getFlipAngle(), 60.0f, 1e-3);
    EXPECT_NEAR(out->getScaleX(), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(out->getScaleY(), 1.0f);
    EXPECT_FALSE(in->isVisible());

    frames(40);  // two thirds: the new scene at 120 degrees, half its width
    EXPECT_FALSE(out->isVisible());
    EXPECT_TRUE(in->isVisible());
    EXPECT_NEAR(in->getScaleX(), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(out->getScaleX(), 1.0f) << "the hidden scene is already back to full size";
}

// The Y flip leaves the width alone, while the angular one shrinks both axes by the same cosine.
// The restart is needed because the first flip is still under way.
TEST_F(Transitions, VerticalAndAngularFlipsTurnTheirAxes) {
    start(TransitionFlipY::create(1.0f, in.get()), 40);
    EXPECT_FLOAT_EQ(out->getScaleX(), 1.0f);
    EXPECT_NEAR(out->getScaleY(), 0.5f, 1e-5);
    restart();
    start(TransitionFlipAngular::create(1.0f, in.get()), 40);
    EXPECT_NEAR(out->getScaleX(), 0.5f, 1e-5);
    EXPECT_NEAR(out->getScaleY(), 0.5f, 1e-5);
}

// At the middle the angle is 90 degrees, so the flipped axis is down to 0 and only the other axis
// shows the zoom factor of 0.5.
TEST_F(Transitions, ZoomFlipIsAtHalfSizeInTheMiddle) {
    auto* flip = start(TransitionZoomFlipY::create(1.0f, in.get()), 60);
    EXPECT_TRUE(flip->isZoom());
    EXPECT_NEAR(in->getScaleX(), 0.5f, 1e-5);
    EXPECT_NEAR(in->getScaleY(), 0.0f, 1e-5);
}

// The percentage says how much of the masked scene shows. An old scene being wiped away is down to
// 75 after a quarter of the time, while a masked new scene has grown to 25.
TEST_F(Transitions, WipesDescribeWhichSceneIsMaskedAndHowMuchShows) {
    struct Case {
        std::function<TransitionProgress*(Scene*)> make;
        bool outMasked;
        float percentageAtQuarter;
        Vec2 midpoint, rate;
    };
    const Case cases[] = {
        {[](Scene* s) { return TransitionProgressRadialCW::create(1.0f, s); }, true, 75, {0.5f, 0.5f}, {1, 1}},
        {[](Scene* s) { return TransitionProgressRadialCCW::create(1.0f, s); }, true, 75, {0.5f, 0.5f}, {1, 1}},
        {[](Scene* s) { return TransitionProgressHorizontal::create(1.0f, s); }, true, 75, {0, 0}, {1, 0}},
        {[](Scene* s) { return TransitionProgressVertical::create(1.0f, s); }, true, 75, {0, 0}, {0, 1}},
        {[](Scene* s) { return TransitionProgressInOut::create(1.0f, s); }, false, 25, {0.5f, 0.5f}, {1, 1}},
        {[](Scene* s) { return TransitionProgressOutIn::create(1.0f, s); }, true, 75, {0.5f, 0.5f}, {1, 1}},
    };
    for (const Case& c : cases) {
        // This must come before `in` is read, as it replaces the scene that the factory is given.
        restart();
        TransitionProgress* t = start(c.make(in.get()), 30);  // a quarter of the time
        SCOPED_TRACE(t->className());
        EXPECT_EQ(t->isOutSceneMasked(), c.outMasked);
        EXPECT_EQ(t->isInSceneOnTop(), !c.outMasked) << "the masked scene is drawn on top";
        EXPECT_EQ(t->getMidpoint(), c.midpoint);
        EXPECT_EQ(t->getBarChangeRate(), c.rate);
        EXPECT_NEAR(t->getPercentage(), c.percentageAtQuarter, 1e-3);
        // The scenes themselves stay whole and in place; the renderer clips.
        EXPECT_TRUE(in->isVisible());
        EXPECT_TRUE(out->isVisible());
        EXPECT_FLOAT_EQ(in->getScaleX(), 1.0f);
        EXPECT_EQ(in->getPosition(), Vec2(0, 0));
    }
    // The two radial rows in the table are identical, so only this flag tells them apart. Creating
    // the transitions is enough to read it.
    EXPECT_TRUE(TransitionProgressRadialCW::create(1.0f, Scene::create())->isClockwise());
    EXPECT_FALSE(TransitionProgressRadialCCW::create(1.0f, Scene::create())->isClockwise());
}

// Y points up, so entering from the top starts at plus the window height. A start of x = -640
// would be at -320 after 30 frames, while the old scene does not move.
TEST_F(Transitions, MoveInStartsOffScreenOnItsSideAndSlowsDownOnArrival) {
    Size win = director().getWinSize();
    struct Case {
        std::function<TransitionScene*(Scene*)> make;
        Vec2 start;
    };
    const Case cases[] = {
        {[](Scene* s) { return TransitionMoveInL::create(1.0f, s); }, {-win.width, 0}},
        {[](Scene* s) { return TransitionMoveInR::create(1.0f, s); }, {win.width, 0}},
        {[](Scene* s) { return TransitionMoveInT::create(1.0f, s); }, {0, win.height}},
        {[](Scene* s) { return TransitionMoveInB::create(1.0f, s); }, {0, -win.height}},
    };
    for (const Case& c : cases) {
        restart();
        TransitionScene* t = start(c.make(in.get()));
        SCOPED_TRACE(t->className());
        EXPECT_EQ(in->getPosition(), c.start);
        frames(30);
        // Eased: a quarter of the time covers half of the way.
        EXPECT_NEAR(in->getPosition().x, c.start.x * 0.5f, 1e-2);
        EXPECT_NEAR(in->getPosition().y, c.start.y * 0.5f, 1e-2);
        EXPECT_EQ(out->getPosition(), Vec2(0, 0));
        frames(90);
        EXPECT_EQ(director().getRunningScene(), in.get());
        EXPECT_EQ(in->getPosition(), Vec2(0, 0));
    }
}

// The scales are eased too: after a quarter of the time both are at 0.5, where a linear run would
// have the new scene at 0.25. The anchors are moved only for the transition and must be back at
// the centre when it ends.
TEST_F(Transitions, ShrinkGrowScalesAboutPointsEitherSideOfTheCentre) {
    auto* t = start(TransitionShrinkGrow::create(1.0f, in.get()), 30);
    EXPECT_NEAR(in->getScale(), 0.5f, 1e-5);
    EXPECT_NEAR(out->getScale(), 0.5f, 1e-5);
    EXPECT_NEAR(in->getAnchorPoint().x, 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(out->getAnchorPoint().x, 2.0f / 3.0f, 1e-6);
    // The growing scene's pivot stays where it is: one third across, half way up.
    Vec2 pivot = in->getNodeToParentTransform().apply({640.0f / 3.0f, 568.0f});
    EXPECT_NEAR(pivot.x, 640.0f / 3.0f, 1e-3);
    EXPECT_NEAR(pivot.y, 568.0f, 1e-3);
    frames(90);
    EXPECT_EQ(director().getRunningScene(), in.get());
    EXPECT_EQ(in->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(out->getAnchorPoint(), Vec2(0.5f, 0.5f));
    (void)t;
}

// The first frame swaps the transition in without updating it. The second gives the update that
// finds the duration already used up, so even a zero duration is on stage for one frame.
TEST_F(Transitions, ZeroDurationEndsOnTheFirstUpdate) {
    director().replaceScene(TransitionFade::create(0.0f, in.get()));
    frames(1);
    EXPECT_NE(director().getRunningScene(), in.get());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), in.get());
}

// One frame for the swap and eight updates make 8/30, about 0.267 s, which is short of 0.3, so the
// fade is still running.
TEST_F(Transitions, DurationIsCountedInGameTimeWhateverTheFrameRate) {
    auto* fade = TransitionFade::create(0.3f, in.get());
    director().replaceScene(fade);
    director().drawFrame(1.0f / 30.0f, nullptr);
    for (int i = 0; i < 8; ++i) director().drawFrame(1.0f / 30.0f, nullptr);
    EXPECT_EQ(director().getRunningScene(), fade);
    director().drawFrame(1.0f / 30.0f, nullptr);  // the ninth update reaches 0.3 s
    EXPECT_EQ(director().getRunningScene(), in.get());
}

}  // namespace
