// The director's scene changes: the order of the life-cycle callbacks with and without
// transitions, the scene stack, and the safe point at which a change takes effect.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"

using namespace qe;

namespace {

constexpr float kFrame = 1.0f / 120.0f;

using Log = std::vector<std::string>;

// A scene that writes every life-cycle callback into a shared log as "<name>.<callback>".
class LoggingScene : public Scene {
public:
    // Passes the creation reference to the autorelease pool, so the caller gets a pointer it does
    // not own. A test that looks at a scene after the director has let go of it must keep it in a
    // RefPtr.
    static LoggingScene* create(std::string name, Log* log) {
        auto* scene = new LoggingScene(std::move(name), log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    LoggingScene(std::string name, Log* log) : name_(std::move(name)), log_(log) {}

    // Like the other overrides, this one calls the base first and logs afterwards, so a line in
    // the log means that the base class has finished its part of that callback.
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("exiting");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        note("cleanup");
    }

private:
    void note(const char* what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    // Borrowed, so the log must outlive the scene. The fixture's log does: TearDown resets the
    // director before the fixture's members are destroyed.
    Log* log_;
};

// Gives each test a fresh director and one log shared by all its scenes. Tests ask for scene
// changes, run frames by hand and compare the log with the exact callback order.
class DirectorScenes : public ::testing::Test {
protected:
    // The director is a process-wide singleton, so it is reset on both sides of a test: before,
    // against state other tests left behind, and after, so that no scene outlives the log it
    // writes to.
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }

    Director& director() { return Director::getInstance(); }
    // A requested change is carried out at the end of a frame, after the update, so `frames(1)` is
    // enough to see its first callbacks.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().drawFrame(kFrame, nullptr);
    }
    // Runs frames until the log grows; returns how many frames that took (0 if it never did).
    int framesUntilLogGrows(int limit) {
        // Only growth after this point counts, and several lines written in one frame count as one
        // growth. A line in the very first frame gives 1, which keeps 0 free to mean "never".
        std::size_t before = log.size();
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (log.size() != before) return i;
        }
        return 0;
    }
    LoggingScene* scene(const char* name) { return LoggingScene::create(name, &log); }
    // Starts `a` and clears the log of its entry.
    LoggingScene* started(const char* name) {
        // The frame is needed because `runWithScene` only asks for the change. Without it the
        // entry would be logged later, in the middle of what the test expects.
        LoggingScene* s = scene(name);
        director().runWithScene(s);
        frames(1);
        log.clear();
        return s;
    }

    // One vector for all scenes, so the order between two scenes can be checked as well as the
    // order within one.
    Log log;
};

TEST_F(DirectorScenes, FirstSceneEntersAtTheEndOfTheFirstFrame) {
    director().runWithScene(scene("A"));
    EXPECT_TRUE(log.empty());
    // Until the frame ends the request is only pending, and no scene counts as running.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    frames(1);
    EXPECT_EQ(log, (Log{"A.enter", "A.entered"}));
}

TEST_F(DirectorScenes, ReplaceWithoutTransitionEndsTheOldSceneBeforeTheNewOneEnters) {
    started("A");
    LoggingScene* b = scene("B");
    director().replaceScene(b);
    frames(1);
    // Without a transition the two scenes never run together. A is cleaned up because the
    // replacement takes its place on the stack, which therefore still holds one scene.
    EXPECT_EQ(log, (Log{"A.exiting", "A.exit", "A.cleanup", "B.enter", "B.entered"}));
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(DirectorScenes, ChangeAskedDuringTheUpdateTakesEffectAfterIt) {
    LoggingScene* a = started("A");
    LoggingScene* b = scene("B");
    // The first timer asks for the change; the second, later in the same update, must still see
    // the old scene running and nothing of the change done yet.
    a->schedule(
        [&](float) {
            director().replaceScene(b);
            log.push_back("asked");
        },
        0.0f, 0, 0.0f, "ask");
    // Both callbacks capture the test's locals by reference, so they have to fire while this
    // function is still running.
    a->schedule([&](float) { log.push_back(director().getRunningScene() == a ? "still A" : "not A"); }, 0.0f, 0, 0.0f,
                "look");
    frames(1);
    EXPECT_EQ(log, (Log{"asked", "still A", "A.exiting", "A.exit", "A.cleanup", "B.enter", "B.entered"}));
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST_F(DirectorScenes, ReplaceWithTransitionEntersTheNewSceneFirstAndFinishesItLast) {
    RefPtr<LoggingScene> a = started("A");  // looked at after the director let it go
    LoggingScene* b = scene("B");
    // The new scene travels inside the transition, which is handed to the director in its place
    // and gives way to it when the effect ends.
    director().replaceScene(TransitionFade::create(0.5f, b, Color3B::WHITE));
    frames(1);
    // The swap gives each scene only the first half of its callbacks. `A.exit` and `B.entered`
    // wait for the end of the effect, as both scenes stay in use until then.
    EXPECT_EQ(log, (Log{"A.exiting", "B.enter"}));
    EXPECT_FALSE(director().getEventDispatcher().isEnabled()) << "touches are off during a transition";
    log.clear();
    // 0.5 s at 120 frames a second: the 60th update after the swap ends it.
    EXPECT_EQ(framesUntilLogGrows(200), 60);
    // Cleanup comes last, after B has fully entered, and only because A was replaced; a scene that
    // was pushed over gets none.
    EXPECT_EQ(log, (Log{"A.exit", "B.entered", "A.cleanup"}));
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_TRUE(director().getEventDispatcher().isEnabled());
    // B has taken over the stack slot the transition held, so the transition leaves no entry of
    // its own.
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorScenes, PushKeepsTheSceneBelowAndPopResumesIt) {
    LoggingScene* a = started("A");
    LoggingScene* b = scene("B");
    director().pushScene(b);
    frames(1);
    // There is no `A.cleanup` here: A stays on the stack and will be entered again.
    EXPECT_EQ(log, (Log{"A.exiting", "A.exit", "B.enter", "B.entered"}));
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    log.clear();

    director().popScene();
    frames(1);
    // The popped scene leaves for good and is cleaned up, while A goes through its entry callbacks
    // a second time.
    EXPECT_EQ(log, (Log{"B.exiting", "B.exit", "B.cleanup", "A.enter", "A.entered"}));
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(DirectorScenes, PushAndPopWithTransitions) {
    LoggingScene* a = started("A");
    LoggingScene* b = scene("B");
    director().pushScene(TransitionFlipX::create(0.3f, b));
    frames(1);
    EXPECT_EQ(log, (Log{"A.exiting", "B.enter"}));
    log.clear();
    // 0.3 s at 120 frames a second is 36 updates, counted after the frame that did the swap.
    EXPECT_EQ(framesUntilLogGrows(200), 36);
    EXPECT_EQ(log, (Log{"A.exit", "B.entered"})) << "a pushed-over scene is not cleaned up";
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    log.clear();

    director().popSceneWithTransition<TransitionShrinkGrow>(0.3f);
    frames(1);
    // The roles are reversed on the way back: B is the outgoing scene and A, the one below it on
    // the stack, is the incoming one.
    EXPECT_EQ(log, (Log{"B.exiting", "A.enter"}));
    log.clear();
    EXPECT_EQ(framesUntilLogGrows(200), 36);
    // Unlike the push above, the pop ends with a cleanup, because B is not coming back.
    EXPECT_EQ(log, (Log{"B.exit", "A.entered", "B.cleanup"}));
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    // Everything the two transitions changed on A is back.
    EXPECT_TRUE(a->isVisible());
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(a->getScaleY(), 1.0f);
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(a->getPosition(), Vec2(0.0f, 0.0f));
}

TEST_F(DirectorScenes, SceneCoveredByAFadeShowsAgainAfterAPlainPop) {
    LoggingScene* a = started("A");
    director().pushScene(TransitionFade::create(0.2f, scene("B")));
    // One frame for the swap and 24 for the 0.2 s fade leave 15 to spare, so the fade is over
    // before the pop.
    frames(40);
    ASSERT_EQ(director().getSceneStackSize(), 2u);
    director().popScene();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), a);
    // A plain pop runs no second effect that could show A again, so A has to be visible without
    // one.
    EXPECT_TRUE(a->isVisible());
}

TEST_F(DirectorScenes, PopWithTransitionFromTheOnlySceneIsAPlainPop) {
    started("A");
    // With no scene below there is nothing to fade to, so the duration plays no part: all three
    // callbacks arrive in the one frame that follows.
    director().popSceneWithTransition<TransitionFade>(0.5f);
    // Like every scene change, it takes effect at the end of the frame.
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (Log{"A.exiting", "A.exit", "A.cleanup"}));
    EXPECT_EQ(director().getSceneStackSize(), 0u);
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorScenes, PoppingTheLastSceneFromItsOwnTimerIsSafe) {
    LoggingScene* a = started("A");
    Node* child = Node::create();
    a->addChild(child);
    int calls = 0;
    child->scheduleOnce(
        [&](float) {
            ++calls;
            director().popScene();
            // Still alive here: the scene leaves at the safe point after the update.
            child->setPosition(1, 2);
        },
        0.0f, "pop");
    // The first frame fires the timer and removes the scene. The other two show that the director
    // can run frames with no scene and that the timer does not fire again.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorScenes, APushReplacedInTheSameFrameKeepsTheSceneBelowAlive) {
    LoggingScene* a = started("A");
    director().pushScene(scene("B"));
    director().replaceScene(scene("C"));
    frames(1);
    // The replacement acts on the top of the stack as already asked for, which is B, so the stack
    // becomes A, C. Had it taken A's place, the size would be 1 and the pop would have nothing to
    // return to.
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    log.clear();
    director().popScene();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(log, (Log{"C.exiting", "C.exit", "C.cleanup", "A.enter", "A.entered"}));
}

TEST_F(DirectorScenes, TransitionToTheRunningSceneIsRefused) {
    LoggingScene* a = started("A");
    LogCapture capture;
    // The outgoing and the incoming scene would be the same one, so `create` returns null and logs
    // a single line.
    EXPECT_EQ(TransitionFade::create(0.5f, a), nullptr);
    EXPECT_EQ(capture.lineCount(), 1);
    // This `create` is refused too, so the director receives null and must leave the running scene
    // as it is.
    director().replaceScene(TransitionFade::create(0.5f, a));
    frames(2);
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
}

TEST_F(DirectorScenes, FirstSceneMayComeThroughATransition) {
    LoggingScene* a = scene("A");
    director().runWithScene(TransitionFade::create(0.1f, a));
    frames(1);
    // There is no outgoing scene, so the log holds A's lines alone. `A.entered` still waits for
    // the end of the effect: 0.1 s, or 12 more frames.
    EXPECT_EQ(log, (Log{"A.enter"}));
    frames(12);
    EXPECT_EQ(log, (Log{"A.enter", "A.entered"}));
    EXPECT_EQ(director().getRunningScene(), a);
}

TEST_F(DirectorScenes, ResetInTheMiddleOfATransitionEndsBothScenes) {
    RefPtr<LoggingScene> a = started("A");
    RefPtr<LoggingScene> b = scene("B");
    director().pushScene(TransitionMoveInL::create(1.0f, b.get()));
    // The 1 s transition needs 120 updates, so after 30 frames both scenes are still in use when
    // the reset comes. The two RefPtrs keep them alive to be checked afterwards.
    frames(30);
    Director::reset();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    // The transition had turned touches off; the reset must not leave them off for whoever uses
    // the director next.
    EXPECT_TRUE(Director::getInstance().getEventDispatcher().isEnabled());
}

// Every transition keeps the same order and ends on the frame its duration gives.
struct TransitionCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Builds the transition from its duration and the incoming scene.
    std::function<TransitionScene*(float, Scene*)> make;
};

// Takes the parameter through `WithParamInterface`, because `DirectorScenes` already derives from
// `::testing::Test` and `TestWithParam` would bring in that base a second time.
class EveryTransition : public DirectorScenes, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(EveryTransition, ReplaceKeepsTheCallbackOrderAndTheDuration) {
    RefPtr<LoggingScene> a = started("A");  // looked at after the director let it go
    LoggingScene* b = scene("B");
    TransitionScene* transition = GetParam().make(0.25f, b);
    ASSERT_NE(transition, nullptr);
    director().replaceScene(transition);
    frames(1);
    // During the effect the running scene is the transition itself, not B.
    EXPECT_EQ(director().getRunningScene(), transition);
    EXPECT_EQ(log, (Log{"A.exiting", "B.enter"}));
    log.clear();
    // 0.25 s at 120 frames a second.
    EXPECT_EQ(framesUntilLogGrows(200), 30);
    EXPECT_EQ(log, (Log{"A.exit", "B.entered", "A.cleanup"}));
    EXPECT_EQ(director().getRunningScene(), b);
    // Whatever an effect moved, scaled or hid must be put back on both scenes, including the
    // outgoing one, which may be shown again if it was only pushed over.
    for (Scene* s : {static_cast<Scene*>(a.get()), static_cast<Scene*>(b)}) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);
        EXPECT_EQ(s->getPosition(), Vec2(0.0f, 0.0f));
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

// Wraps the static `create` of one transition class in a lambda returning the common base pointer,
// so that classes of different types fit into one table.
template <typename T>
TransitionCase transitionCase(const char* name) {
    return {name, [](float d, Scene* s) -> TransitionScene* { return T::create(d, s); }};
}

// The last argument names each instance after its row, as in "Fade", so a failure shows which
// transition broke the rule.
INSTANTIATE_TEST_SUITE_P(
    Transitions, EveryTransition,
    ::testing::Values(
        transitionCase<TransitionFade>("Fade"), transitionCase<TransitionCrossFade>("CrossFade"),
        transitionCase<TransitionFlipX>("FlipX"), transitionCase<TransitionFlipY>("FlipY"),
        transitionCase<TransitionFlipAngular>("FlipAngular"), transitionCase<TransitionZoomFlipX>("ZoomFlipX"),
        transitionCase<TransitionZoomFlipY>("ZoomFlipY"), transitionCase<TransitionZoomFlipAngular>("ZoomFlipAngular"),
        transitionCase<TransitionProgressRadialCW>("ProgressRadialCW"),
        transitionCase<TransitionProgressRadialCCW>("ProgressRadialCCW"),
        transitionCase<TransitionProgressHorizontal>("ProgressHorizontal"),
        transitionCase<TransitionProgressVertical>("ProgressVertical"),
        transitionCase<TransitionProgressInOut>("ProgressInOut"),
        transitionCase<TransitionProgressOutIn>("ProgressOutIn"), transitionCase<TransitionMoveInL>("MoveInL"),
        transitionCase<TransitionMoveInR>("MoveInR"), transitionCase<TransitionMoveInT>("MoveInT"),
        transitionCase<TransitionMoveInB>("MoveInB"), transitionCase<TransitionShrinkGrow>("ShrinkGrow")),
    [](const ::testing::TestParamInfo<TransitionCase>& param) { return std::string(param.param.name); });

}  // namespace
