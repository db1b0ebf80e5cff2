/*
 * Plays a small animation file through GAFAsset and GAFObject and checks which frame shows, how
 * the sub-objects are placed and when the callbacks fire. An asset is created by file name, makes
 * an object, and the object advances only while it is in the running scene and the test steps time
 * with frame() or frames(). Jumps with gotoAndStop take effect at once, so the tests of single
 * frames need no scene. The fixture's two delegates record each end of play, and most timing
 * checks compare those records before and after the step that should cause them. Parameterised
 * suites repeat the play-once timing for several step lengths and go through files and texts that
 * must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/GAFAsset.h"
#include "engine/anim/GAFObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "support/ContentFixture.h"

using namespace qe;

namespace {

// "Wave.gaf": 12 frames at 10 fps; sequences start 0-3, loop 4-9, end 10-11; sub-objects "body"
// (keys at 0, 4 tweening to 8) and "eye" (on stage from frame 2, hidden from frame 10).
constexpr const char* kWave = "Wave.gaf";
constexpr float kTenthSecond = 0.1f;  // one frame of the file

// Shared helpers and the records the delegates write to. gtest builds a new fixture for each test,
// so both records start empty.
class GAFAnimationTest : public test::ContentTest {
protected:
    // A stopped object on frame 0 that belongs to no scene yet. If the asset does not load, the
    // check fails and the result is null.
    GAFObject* wave() {
        GAFAsset* asset = GAFAsset::create(kWave);
        EXPECT_NE(asset, nullptr);
        return asset ? asset->createObject() : nullptr;
    }
    // The object on stage in a running scene, with callbacks counted.
    GAFObject* waveOnStage() {
        Scene* scene = startScene();
        GAFObject* object = wave();
        // Both delegates write to the fixture through `this`. A test that sets its own finish
        // delegate replaces this one and has to count for itself.
        object->setAnimationFinishedPlayDelegate([this](GAFObject*) { ++finishes; });
        object->setSequenceDelegate([this](GAFObject*, const std::string& name) { sequenceEnds.push_back(name); });
        scene->addChild(object);
        return object;
    }

    int finishes = 0;
    // Names of the sequences that ended, in order; a looped sequence adds its name at each wrap.
    std::vector<std::string> sequenceEnds;
};

TEST_F(GAFAnimationTest, HeaderGivesFrameRectFpsAndSequences) {
    GAFAsset* asset = GAFAsset::create(kWave);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->getHeader().frameRect, Rect(-60, -140, 120, 150));
    EXPECT_FLOAT_EQ(asset->getHeader().fps, 10.0f);
    EXPECT_EQ(asset->getTotalFrameCount(), 12);
    ASSERT_EQ(asset->getData().sequences.size(), 3u);
    const GAFSequence* loop = asset->findSequence("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->startFrame, 4);
    EXPECT_EQ(loop->endFrame, 9);
    // Loaded once: the rooms ask for the same files again and again.
    EXPECT_EQ(GAFAsset::create(kWave), asset);
    // Exactly one also means that no asset is left over from an earlier test.
    EXPECT_EQ(GAFAsset::cachedCount(), 1u);
}

TEST_F(GAFAnimationTest, ObjectHasOneSpritePerSubObjectAndShowsTheFirstFrame) {
    GAFObject* object = wave();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->getChildrenCount(), 2u);
    Sprite* body = object->getObjectByName("body");
    Sprite* eye = object->getObjectByName("eye");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(eye, nullptr);
    // Pictures are given by name, and each sub-object gets its own sprite, found by the
    // sub-object's name.
    EXPECT_EQ(body->getPictureName(), "dot.png");
    EXPECT_EQ(eye->getPictureName(), "eye.png");
    EXPECT_EQ(eye->getLocalZOrder(), 1);
    // The middle of the bottom edge, so the body is placed and turned about its foot.
    EXPECT_EQ(body->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(object->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(object->isAnimationRunning());
    EXPECT_TRUE(body->isVisible());
    // The eye's first key is at frame 2: not on stage before it.
    EXPECT_FALSE(eye->isVisible());

    NodeDescription description;
    object->describe(description);
    EXPECT_EQ(description.animation, kWave);
}

TEST_F(GAFAnimationTest, FrameRectCentresTheAnimationWithTheCallersFormula) {
    // The pet layer places an object at x = (W - w) / 2 - minX, y = minY + (H + h) / 2. With file
    // coordinates y down, that puts the middle of the stage rectangle in the middle of the layer.
    const float W = 640, H = 1136;
    GAFObject* object = wave();
    const Rect& r = object->getFrameRect();
    // With the rectangle (-60, -140, 120, 150) this gives x = 260 + 60 = 320 and y = -140 + 643 =
    // 503. The corners below then land at (260, 643) and (380, 493), whose middle is (320, 568),
    // half of 640 x 1136.
    object->setPosition((W - r.size.width) * 0.5f - r.minX(), r.minY() + (H + r.size.height) * 0.5f);
    // The rectangle is in file coordinates with y down, so its y values are negated to become
    // points of the node.
    const Vec2 topLeft = object->convertToWorldSpace({r.minX(), -r.minY()});
    const Vec2 bottomRight = object->convertToWorldSpace({r.maxX(), -r.maxY()});
    EXPECT_FLOAT_EQ((topLeft.x + bottomRight.x) * 0.5f, W * 0.5f);
    EXPECT_FLOAT_EQ((topLeft.y + bottomRight.y) * 0.5f, H * 0.5f);
    EXPECT_FLOAT_EQ(topLeft.y - bottomRight.y, r.size.height);
}

TEST_F(GAFAnimationTest, KeysPlaceSubObjectsAndTweensInterpolate) {
    GAFObject* object = wave();
    Sprite* body = object->getObjectByName("body");
    Sprite* eye = object->getObjectByName("eye");

    ASSERT_TRUE(object->gotoAndStop(3));  // holds key 0 until key 4
    EXPECT_EQ(body->getPosition(), Vec2(0, 0));

    ASSERT_TRUE(object->gotoAndStop(6));  // halfway from key 4 to key 8
    // Frame 9 shows that key 8 puts the body at (30, 40), so (20, 30) at the halfway point means a
    // start of (10, 20) at key 4.
    EXPECT_FLOAT_EQ(body->getPositionX(), 20.0f);
    EXPECT_FLOAT_EQ(body->getPositionY(), 30.0f);  // file y -30, drawn y up
    EXPECT_FLOAT_EQ(body->getRotation(), 45.0f);
    // Halfway is 191.5; cutting off the fraction would give 191.
    EXPECT_EQ(body->getOpacity(), 192);  // 255 -> 128, rounded
    EXPECT_TRUE(eye->isVisible());
    EXPECT_EQ(eye->getPosition(), Vec2(5, 100));
    EXPECT_FLOAT_EQ(eye->getScaleX(), 2.0f);

    ASSERT_TRUE(object->gotoAndStop(9));  // the last key holds
    EXPECT_EQ(body->getPosition(), Vec2(30, 40));
    EXPECT_EQ(body->getOpacity(), 128);

    ASSERT_TRUE(object->gotoAndStop(10));
    EXPECT_FALSE(eye->isVisible());
    // Values a key leaves out carry over from the key before.
    EXPECT_EQ(eye->getPosition(), Vec2(5, 100));
    EXPECT_FALSE(object->isAnimationRunning());
}

// Valid frames are 0 to 11. A refused jump returns false, logs the file's name and leaves the
// frame that was showing.
TEST_F(GAFAnimationTest, GotoOutsideTheTimelineIsRefused) {
    GAFObject* object = wave();
    ASSERT_TRUE(object->gotoAndStop(5));
    LogCapture log;
    EXPECT_FALSE(object->gotoAndStop(12));
    EXPECT_FALSE(object->gotoAndStop(-1));
    EXPECT_EQ(object->getCurrentFrameIndex(), 5);
    EXPECT_TRUE(log.contains(kWave));
}

// One step length with what it must lead to. stepsToFinish is 1.2 s divided by dt, and
// frameBeforeEnd is the frame showing one step earlier: with dt 0.2, five steps make 1.0 s, which
// is frame 10.
struct PlayCase {
    float dt;
    int stepsToFinish;  // 12 frames at 10 fps = 1.2 s
    int frameBeforeEnd;
};

class PlayOnceTiming : public GAFAnimationTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayOnceTiming, PlayOnceLastsFrameCountOverFpsAndStopsOnTheLastFrame) {
    const PlayCase c = GetParam();
    GAFObject* object = waveOnStage();
    object->setLooped(false);
    object->start();
    // Stops one step short of the end. The last frame has to stay up for its full tenth of a
    // second, so reaching frame 11 is not yet the end of play.
    frames(c.stepsToFinish - 1, c.dt);
    EXPECT_EQ(object->getCurrentFrameIndex(), c.frameBeforeEnd);
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(object->isAnimationRunning());
    frame(c.dt);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(object->isAnimationRunning());
    EXPECT_TRUE(object->isDone());
    // Far more time than a second run would need, to show that the finish is reported once and the
    // last frame stays.
    frames(50, c.dt);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(object->getCurrentFrameIndex(), 11);
    EXPECT_TRUE(sequenceEnds.empty());  // the whole timeline is no named sequence
}

// None of these step lengths is exact in binary, so the cases also check that adding up many steps
// does not end the play one step early or late.
INSTANTIATE_TEST_SUITE_P(FrameSteps, PlayOnceTiming,
                         ::testing::Values(PlayCase{kTenthSecond, 12, 11},    // one file frame a step
                                           PlayCase{1.0f / 120.0f, 144, 11},  // the game's frame interval
                                           PlayCase{0.2f, 6, 10}));           // two file frames a step

TEST_F(GAFAnimationTest, LoopedPlayReportsEveryLoopAndGoesOn) {
    GAFObject* object = waveOnStage();
    object->setLooped(true);
    object->start();
    // 3.6 s is three runs of 1.2 s, so the third wrap has just happened and frame 0 shows again.
    frames(36, kTenthSecond);
    EXPECT_EQ(finishes, 3);
    EXPECT_EQ(object->getCurrentFrameIndex(), 0);
    EXPECT_TRUE(object->isAnimationRunning());
    frames(5, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 5);
}

TEST_F(GAFAnimationTest, CreateObjectAndRunStartsAtOnce) {
    Scene* scene = startScene();
    GAFObject* object = GAFAsset::create(kWave)->createObjectAndRun(true);
    scene->addChild(object);
    EXPECT_TRUE(object->isAnimationRunning());
    EXPECT_TRUE(object->isLooped());
    frames(3, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 3);
}

TEST_F(GAFAnimationTest, SequencePlayedOnceEndsOnItsLastFrame) {
    GAFObject* object = waveOnStage();
    ASSERT_TRUE(object->playSequence("loop", false));
    EXPECT_EQ(object->getCurrentFrameIndex(), 4);
    EXPECT_EQ(object->getCurrentSequence(), "loop");
    // The sequence has six frames, 4 to 9. Five steps bring up the last one, and only the sixth,
    // when its time is over, ends the play. That end reaches both delegates.
    frames(5, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 9);
    EXPECT_TRUE(sequenceEnds.empty());
    frame(kTenthSecond);
    EXPECT_EQ(sequenceEnds, std::vector<std::string>{"loop"});
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(object->getCurrentFrameIndex(), 9);
    EXPECT_FALSE(object->isAnimationRunning());
}

TEST_F(GAFAnimationTest, LoopedSequenceStaysInItsRange) {
    GAFObject* object = waveOnStage();
    ASSERT_TRUE(object->playSequence("start", true));
    std::vector<int> shown;
    for (int i = 0; i < 9; ++i) {
        frame(kTenthSecond);
        shown.push_back(object->getCurrentFrameIndex());
    }
    // Four frames a round: steps 4 and 8 wrap to frame 0, and each wrap is reported to both
    // delegates, which makes two in nine steps.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(sequenceEnds, (std::vector<std::string>{"start", "start"}));
    EXPECT_EQ(finishes, 2);
}

TEST_F(GAFAnimationTest, UnknownSequenceLogsAndChangesNothing) {
    GAFObject* object = waveOnStage();
    object->setLooped(true);
    object->start();
    frames(2, kTenthSecond);
    // Created after the animation has started, so the single line counted below comes from
    // playSequence alone.
    LogCapture log;
    EXPECT_FALSE(object->playSequence("nope", false));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains(kWave));
    EXPECT_TRUE(log.contains("nope"));
    EXPECT_EQ(object->getCurrentFrameIndex(), 2);
    EXPECT_TRUE(object->isAnimationRunning());
}

TEST_F(GAFAnimationTest, GotoAndStopLeavesASequenceAndStartPlaysOnFromThere) {
    GAFObject* object = waveOnStage();
    ASSERT_TRUE(object->playSequence("start", true));
    ASSERT_TRUE(object->gotoAndStop(7));
    // The jump to frame 7 lies outside "start" (0 to 3). gotoAndStop drops the sequence and its
    // looping range, and the whole timeline counts again.
    EXPECT_EQ(object->getCurrentSequence(), "");
    EXPECT_EQ(object->getStartFrame(), 0);
    EXPECT_EQ(object->getEndFrame(), 11);
    frames(3, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 7);
    object->setLooped(false);
    object->start();
    // From frame 7, four steps reach frame 11 and a fifth uses up its time and finishes the play.
    frames(4, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 11);
    frame(kTenthSecond);
    EXPECT_EQ(finishes, 1);
    // A play once that ended starts again from the beginning of its range.
    object->start();
    EXPECT_EQ(object->getCurrentFrameIndex(), 0);
    EXPECT_TRUE(object->isAnimationRunning());
}

TEST_F(GAFAnimationTest, StopHoldsTheFrame) {
    GAFObject* object = waveOnStage();
    object->start();
    frames(3, kTenthSecond);
    object->stop();
    frames(5, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 3);
    EXPECT_FALSE(object->isAnimationRunning());
}

// An object that was told to run but is in no scene gets no time, even while another scene is
// running.
TEST_F(GAFAnimationTest, NothingAdvancesOffStage) {
    startScene();
    GAFObject* object = GAFAsset::create(kWave)->createObjectAndRun(true);
    // No parent holds the object while the frames pass, so the test keeps a reference of its own.
    RefPtr<GAFObject> held(object);
    frames(5, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 0);
}

TEST_F(GAFAnimationTest, ObjectAddedAgainAfterCleanUpStillPlays) {
    Scene* scene = startScene();
    RefPtr<GAFObject> object(GAFAsset::create(kWave)->createObjectAndRun(true));
    scene->addChild(object.get());
    frames(2, kTenthSecond);
    // The scene gives up its reference here; the RefPtr keeps the object alive until it is added
    // again. Cleaning up must not end the play for good: the two steps after it carry on from
    // frame 2 to frame 4.
    object->removeFromParentAndCleanup(true);
    scene->addChild(object.get());
    frames(2, kTenthSecond);
    EXPECT_EQ(object->getCurrentFrameIndex(), 4);
}

TEST_F(GAFAnimationTest, FinishCallbackMayRemoveTheObjectAndClearItself) {
    GAFObject* object = waveOnStage();
    RefPtr<GAFObject> watcher(object);
    object->setLooped(true);
    // The count goes through the captured `this`, so it comes before the delegate is cleared.
    // Clearing replaces the very function that is running, and after that only the argument is
    // used.
    object->setAnimationFinishedPlayDelegate([this](GAFObject* o) {
        ++finishes;
        o->setAnimationFinishedPlayDelegate(nullptr);
        o->removeFromParent();
    });
    object->start();
    // A long frame that would wrap several times: the removal stops it at the first end.
    frame(3.0f);
    frames(20, kTenthSecond);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(watcher->getParent(), nullptr);
}

TEST_F(GAFAnimationTest, FinishCallbackMayPlayAnotherSequence) {
    GAFObject* object = waveOnStage();
    // Only the first finish starts "end". Without the condition, the end of "end" would start it
    // again each time.
    object->setAnimationFinishedPlayDelegate([this](GAFObject* o) {
        if (++finishes == 1) o->playSequence("end", false);
    });
    ASSERT_TRUE(object->playSequence("start", false));
    // The fourth step ends "start", and the delegate switches to "end" within that step, so its
    // first frame, 10, shows at once and none of the step's time is carried over.
    frames(4, kTenthSecond);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(object->getCurrentFrameIndex(), 10);
    frames(2, kTenthSecond);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(object->getCurrentFrameIndex(), 11);
    // The first name reported is the sequence that ended, although the finish delegate has begun
    // another one.
    EXPECT_EQ(sequenceEnds, (std::vector<std::string>{"start", "end"}));
}

TEST_F(GAFAnimationTest, UnknownSubObjectIsNullWithALogLine) {
    GAFObject* object = wave();
    LogCapture log;
    EXPECT_EQ(object->getObjectByName("tail"), nullptr);
    EXPECT_TRUE(log.contains("tail"));
    EXPECT_TRUE(log.contains(kWave));
}

TEST_F(GAFAnimationTest, RootFadeReachesTheSubObjects) {
    GAFObject* object = wave();
    object->setOpacity(100);
    // The body's own opacity is full at frame 0, so the displayed value is the root's 100, and it
    // is there without any frame being drawn.
    EXPECT_EQ(object->getObjectByName("body")->getDisplayedOpacity(), 100);
}

// A file that must not load, and a piece of the log line that tells why.
struct BadFile {
    const char* file;
    const char* reason;
};

class GAFBadFiles : public GAFAnimationTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(GAFBadFiles, GiveNullAndOneLineNamingTheFileAndTheGameGoesOn) {
    const BadFile bad = GetParam();
    Scene* scene = startScene();
    LogCapture log;
    EXPECT_EQ(GAFAsset::create(bad.file), nullptr);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains(bad.file)) << log.text();
    EXPECT_TRUE(log.contains(bad.reason)) << log.text();
    // A failed load leaves no entry in the cache.
    EXPECT_EQ(GAFAsset::cachedCount(), 0u);
    // Without that asset the scene still runs, and other animations still load.
    GAFObject* other = GAFAsset::create(kWave)->createObjectAndRun(true);
    scene->addChild(other);
    frames(3, kTenthSecond);
    EXPECT_EQ(other->getCurrentFrameIndex(), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, GAFBadFiles,
                         ::testing::Values(BadFile{"Broken.gaf", "not valid JSON"},
                                           BadFile{"BadKeys.gaf", "frames must increase"},
                                           BadFile{"Missing.gaf", "not found"}));

// Like BadFile, but with the file's content given inline, so each rule of the format can be broken
// on its own.
struct BadText {
    const char* text;
    const char* reason;
};

class GAFBadText : public GAFAnimationTest, public ::testing::WithParamInterface<BadText> {};

TEST_P(GAFBadText, IsRefusedWithTheReason) {
    const BadText bad = GetParam();
    LogCapture log;
    // The second argument is the name the log line uses for the text; there is no such file to
    // read.
    EXPECT_EQ(GAFAsset::createWithText(bad.text, "Inline.gaf"), nullptr);
    EXPECT_TRUE(log.contains("Inline.gaf"));
    EXPECT_TRUE(log.contains(bad.reason)) << log.text();
}

// A valid frame rectangle that the compiler joins to the string literals beside it. The cases that
// test something else include it, so that the fault named in the reason is the one the loader
// meets.
#define RECT "\"frameRect\":{\"x\":0,\"y\":0,\"width\":1,\"height\":1}"
// Several cases sit just past a limit: with three frames the last is 2, so a key at frame 3 is
// refused, as are a sequence ending at 1 after starting at 2 and an opacity of 300, above 255.
INSTANTIATE_TEST_SUITE_P(
    Texts, GAFBadText,
    ::testing::Values(
        BadText{"[]", "one JSON object"}, BadText{"{\"frameCount\":3," RECT "}", "\"version\" is missing"},
        BadText{"{\"version\":2,\"frameCount\":3," RECT "}", "version"},
        BadText{"{\"version\":1," RECT "}", "\"frameCount\" is missing"},
        BadText{"{\"version\":1,\"frameCount\":0," RECT "}", "out of range"},
        BadText{"{\"version\":1,\"frameCount\":3}", "\"frameRect\" is missing"},
        BadText{"{\"version\":1,\"frameCount\":3,\"fps\":0," RECT "}", "\"fps\""},
        BadText{"{\"version\":1,\"frameCount\":3," RECT ",\"sequences\":[{\"name\":\"a\",\"start\":2,\"end\":1}]}",
                "\"end\""},
        BadText{"{\"version\":1,\"frameCount\":3," RECT
                ",\"sequences\":[{\"name\":\"a\",\"start\":0,\"end\":1},{\"name\":\"a\",\"start\":0,\"end\":2}]}",
                "defined twice"},
        BadText{"{\"version\":1,\"frameCount\":3," RECT ",\"objects\":[{\"keys\":[{\"frame\":3}]}]}", "\"frame\""},
        BadText{"{\"version\":1,\"frameCount\":3," RECT ",\"objects\":[{\"keys\":[{\"frame\":0,\"x\":\"left\"}]}]}",
                "\"x\" must be a number"},
        BadText{"{\"version\":1,\"frameCount\":3," RECT ",\"objects\":[{\"keys\":[{\"frame\":0,\"opacity\":300}]}]}",
                "\"opacity\""}));
#undef RECT

}  // namespace
