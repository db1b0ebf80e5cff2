// The headless backend: frames at the director's interval, the virtual wall clock, input delivered
// at the start of the next frame, and the application's trips to the background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace qe;

namespace {

// Drives a HeadlessBackend by hand and checks how frames, the clock and queued input relate. The
// fixture builds the backend on a virtual clock that starts at this time and launches
// RecordingApp, which sets 120 frames a second and puts a scene on stage. From there runFor and
// runFrame advance time and frames, jump moves time alone, and input waits in a queue until a
// frame takes it. The director, the IME dispatcher and the current clock are shared by the whole
// process, so each test has to leave them reset.
constexpr std::time_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC

// Notes the application's callbacks in a log it does not own; the log must outlive it.
class RecordingApp : public Application {
public:
    explicit RecordingApp(std::vector<std::string>* log) : log_(log) {}
    bool applicationDidFinishLaunching() override {
        log_->push_back("launched");
        // The frame counts in the tests rest on this interval: one second is 120 frames unless a
        // test sets another.
        Director::getInstance().setAnimationInterval(1.0 / 120.0);
        Director::getInstance().runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        log_->push_back("background");
        // A stopped director runs no frames until startAnimation, which the foreground callback
        // calls.
        Director::getInstance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log_->push_back("foreground");
        Director::getInstance().startAnimation();
    }

private:
    std::vector<std::string>* log_;
};

// A text field reduced to a string. Deleting takes off one byte, which is a whole character for
// the ASCII the tests type, and an empty string is left alone because pop_back on it is undefined.
class TextSink : public TextInputTarget {
public:
    void insertText(std::string_view utf8) override { text += utf8; }
    void deleteBackward() override {
        if (!text.empty()) text.pop_back();
    }
    void didDetachWithIme() override { detached = true; }
    std::string text;
    bool detached = false;
};

class Headless : public ::testing::Test {
protected:
    // The director is reset first so that no scene or frame count of an earlier test is left when
    // the application launches.
    void SetUp() override {
        Director::reset();
        backend = std::make_unique<HeadlessBackend>(HeadlessConfig{kStart, {640, 1136}});
        ASSERT_TRUE(backend->launch(app));
    }
    // Detaches whatever still has the keyboard, then drops the backend before the director is
    // reset.
    void TearDown() override {
        ImeDispatcher::shared().detach(ImeDispatcher::shared().attached());
        backend.reset();
        Director::reset();
    }
    // Seconds since the start, without the rounding of an epoch-sized double.
    double clockSeconds() {
        VirtualClock& c = backend->clock();
        // Whole seconds are subtracted as integers and only the fraction is added as a double: 10
        // seconds and a half after the start gives 10 + 0.5.
        return static_cast<double>(c.now() - kStart) + (c.preciseNow() - static_cast<double>(c.now()));
    }

    std::vector<std::string> log;
    // Declared after log, whose address it takes, so log is built first and destroyed last.
    RecordingApp app{&log};
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(Headless, OneSecondIsExactlyOneHundredTwentyFramesAndOneSecondOfWallClock) {
    EXPECT_EQ(&Clock::shared(), &backend->clock());
    EXPECT_EQ(Clock::shared().now(), kStart);
    EXPECT_EQ(backend->runFor(1.0), 120u);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 120u);
    EXPECT_NEAR(clockSeconds(), 1.0, 1e-9);
    EXPECT_EQ(Clock::shared().now(), kStart + 1);
}

// Each run is 0.004 * 120 = 0.48 of a frame, so the remainder must carry over between calls. If it
// were dropped, all 250 runs would give no frame; carried, they add up to 120.
TEST_F(Headless, ShortRunsAddUpToTheSameFramesAsOneLongRun) {
    std::uint64_t frames = 0;
    for (int i = 0; i < 250; ++i) frames += backend->runFor(0.004);  // about half a frame each
    EXPECT_EQ(frames, 120u);
    EXPECT_NEAR(clockSeconds(), 1.0, 1e-9);
}

// The interval is looked up for each run and not fixed at launch: half a second gives 30 frames at
// 60 a second, then 15 at 30.
TEST_F(Headless, FrameCountFollowsTheDirectorsInterval) {
    Director::getInstance().setAnimationInterval(1.0 / 60.0);
    EXPECT_EQ(backend->runFor(0.5), 30u);
    Director::getInstance().setAnimationInterval(1.0 / 30.0);
    EXPECT_EQ(backend->runFor(0.5), 15u);
}

TEST_F(Headless, JumpMovesTheClockWithoutFrames) {
    backend->jump(3600);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 0u);
    EXPECT_EQ(Clock::shared().now(), kStart + 3600);
}

// The clock reads 0.5 + 10 = 10.5 although the 10 seconds ran no frame. Those seconds are not made
// up later: the first second in the foreground gives 120 frames, not 1,320.
TEST_F(Headless, BackgroundStopsFramesButNotTheClock) {
    backend->runFor(0.5);
    backend->enterBackground();
    EXPECT_TRUE(backend->isInBackground());
    std::uint64_t before = Director::getInstance().getTotalFrames();
    EXPECT_EQ(backend->runFor(10.0), 0u);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), before);
    EXPECT_NEAR(clockSeconds(), 10.5, 1e-6);
    backend->enterForeground();
    EXPECT_EQ(backend->runFor(1.0), 120u);
    EXPECT_EQ(log, (std::vector<std::string>{"launched", "background", "foreground"}));
}

TEST_F(Headless, ASecondBackgroundIsIgnored) {
    backend->enterBackground();
    // Begins after the first call, so the one line counted belongs to the second.
    LogCapture capture;
    backend->enterBackground();
    EXPECT_EQ(capture.lineCount(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"launched", "background"}));
}

// The callbacks hold references to the local list, so no frame may run after the test returns.
TEST_F(Headless, InputArrivesAtTheStartOfTheNextFrameBeforeTheUpdate) {
    backend->runFrame();  // the scene is on stage
    Scene* scene = Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)));
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { seen.push_back("ended"); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    scene->schedule([&](float) { seen.push_back("update"); }, "tick");

    backend->touchDown(0, {100, 200});
    backend->touchUp(0, {100, 200});
    EXPECT_TRUE(seen.empty()) << "nothing is delivered between frames";
    EXPECT_EQ(backend->pendingInput(), 2u);
    backend->runFrame();
    // Both touches come in the order they were queued, within one frame and ahead of that frame's
    // update.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100", "ended", "update"}));
    EXPECT_EQ(backend->pendingInput(), 0u);
}

TEST_F(Headless, KeysReachKeyboardListeners) {
    // A listener needs a running scene to hang on, so one frame goes first.
    backend->runFrame();
    std::vector<KeyCode> pressed;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode code, Event*) { pressed.push_back(code); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, Director::getInstance().getRunningScene());
    backend->keyPress(KeyCode::Back);
    backend->keyRelease(KeyCode::Back);
    backend->runFrame();
    EXPECT_EQ(pressed, (std::vector<KeyCode>{KeyCode::Back}));
}

TEST_F(Headless, TypedTextGoesToTheAttachedTarget) {
    TextSink field;
    ImeDispatcher::shared().attach(&field);
    for (const char* c : {"P", "i", "g", "s"}) backend->insertText(c);
    // The deletion waits in the same queue as the text, so it takes off the "s" typed before it
    // and leaves "Pig".
    backend->deleteBackward();
    EXPECT_EQ(field.text, "");
    backend->runFrame();
    EXPECT_EQ(field.text, "Pig");

    TextSink other;
    ImeDispatcher::shared().attach(&other);
    EXPECT_TRUE(field.detached) << "the keyboard went over to the other field";
    ImeDispatcher::shared().detach(&other);
    // Nothing is attached from here on, and the capture starts late enough to count only the
    // dropped text's line.
    LogCapture capture;
    backend->insertText("x");
    backend->runFrame();
    EXPECT_EQ(capture.lineCount(), 1) << "text with nothing attached is dropped with one line";
    EXPECT_EQ(other.text, "");
}

// The half second spent stopped would be 60 frames, yet restarting owes none of them: a run of one
// interval gives one frame, and that frame delivers the waiting touch.
TEST_F(Headless, StoppedAnimationRunsNoFramesAndKeepsInputForLater) {
    Director::getInstance().stopAnimation();
    backend->touchDown(0, {1, 1});
    EXPECT_EQ(backend->runFor(0.5), 0u);
    EXPECT_EQ(backend->pendingInput(), 1u);
    Director::getInstance().startAnimation();
    EXPECT_EQ(backend->runFor(1.0 / 120.0), 1u);
    EXPECT_EQ(backend->pendingInput(), 0u);
}

TEST_F(Headless, SoundsAreRecorded) {
    ASSERT_NE(backend->audio(), nullptr);
    EXPECT_EQ(AudioEngine::getInstance().recorder(), backend->audio());
}

// Each refused call writes one line, three in all, and the clock stays at the start.
TEST_F(Headless, BadDurationsAreRefusedWithALine) {
    LogCapture capture;
    EXPECT_EQ(backend->runFor(-1.0), 0u);
    EXPECT_EQ(backend->runFor(std::numeric_limits<double>::quiet_NaN()), 0u);
    backend->jump(std::numeric_limits<double>::infinity());
    EXPECT_EQ(capture.lineCount(), 3);
    EXPECT_NEAR(clockSeconds(), 0.0, 1e-9);
}

// Uses no fixture, since that would already have put its own clock in place. The inner block ends
// the backend's life before the last comparison, and the director is reset here because there is
// no TearDown.
TEST(HeadlessClock, PreviousClockComesBackWhenTheBackendGoes) {
    Clock* before = &Clock::shared();
    {
        HeadlessBackend backend(HeadlessConfig{kStart, {640, 1136}});
        EXPECT_NE(&Clock::shared(), before);
    }
    EXPECT_EQ(&Clock::shared(), before);
    Director::reset();
}

}  // namespace
