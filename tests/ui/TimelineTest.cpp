// Timelines of layout files: named sequences played once or looped, the last-frame callback,
// speed, go-to-frame-and-pause, stepped and eased keys, frame events, and the dialog's close
// pattern. Frames are stepped at exactly the file's 60 frames a second.

#include <gtest/gtest.h>

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Sprite.h"
#include "ui/support/UiFixture.h"

namespace qe::test {
namespace {

class TimelineTest : public UiTest {
protected:
    // Dialog.csb on a running scene, with its timeline running on it.
    void SetUp() override {
        UiTest::SetUp();
        Scene* scene = startScene();
        dialog = CSLoader::createNode("Dialog.csb");
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog);
        image = dialog->getChildByName("Image_1");
        cancel = image->getChildByName("Button_1_0");
        timeline = CSLoader::createTimeline("Dialog.csb");
        dialog->runAction(timeline);
        timeline->setLastFrameCallFunc([this] { ++lastFrames; });
    }

    Node* dialog = nullptr;
    Node* image = nullptr;
    Node* cancel = nullptr;
    ActionTimeline* timeline = nullptr;
    int lastFrames = 0;
};

TEST_F(TimelineTest, TheFileNamesItsSequences) {
    EXPECT_TRUE(timeline->hasSequence("show"));
    EXPECT_TRUE(timeline->hasSequence("hide"));
    EXPECT_FALSE(timeline->hasSequence("dance"));
    EXPECT_EQ(timeline->getDuration(), 50);
    EXPECT_FLOAT_EQ(timeline->getFps(), 60.0f);
}

TEST_F(TimelineTest, PlayingOnceShowsEachFrameAndCallsBackOnTheLast) {
    timeline->play("show", false);
    // The first frame shows at once.
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.0f);
    frame();  // the step that starts the play is frame 0
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    frames(15);  // frame 15: half of the 0 -> 1 scale
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_NEAR(image->getScaleX(), 0.5f, 1e-4f);
    EXPECT_NEAR(image->getScaleY(), 0.5f, 1e-4f);
    frames(14);  // frame 29
    EXPECT_EQ(lastFrames, 0);
    EXPECT_TRUE(timeline->isPlaying());
    frame();  // frame 30, the last of "show"
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.0f);
    EXPECT_FALSE(timeline->isPlaying());
    frames(30);
    EXPECT_EQ(lastFrames, 1) << "played once";
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

TEST_F(TimelineTest, SteppedKeysHoldUntilTheNextKey) {
    timeline->play("show", false);
    frame();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(dialog->getOpacity(), 0);
    frames(9);  // frame 9: the opacity key of frame 0 is a step
    EXPECT_EQ(dialog->getOpacity(), 0);
    frame();  // frame 10
    EXPECT_EQ(dialog->getOpacity(), 255);
    frames(9);  // frame 19
    EXPECT_FALSE(cancel->isVisible());
    frame();  // frame 20
    EXPECT_TRUE(cancel->isVisible());
}

TEST_F(TimelineTest, ALoopedPlayCallsBackAtEveryWrapAndGoesOn) {
    timeline->play("hide", true);  // frames 40 to 50
    frames(11);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    frames(10);
    EXPECT_EQ(lastFrames, 2);
    frames(5);
    EXPECT_NEAR(image->getScaleX(), 0.5f, 1e-4f);
}

TEST_F(TimelineTest, SpeedScalesTheFrameRate) {
    timeline->setTimeSpeed(2.0f);
    timeline->play("show", false);
    frames(15);  // 14 steps of two frames: frame 28
    EXPECT_EQ(lastFrames, 0);
    frame();
    EXPECT_EQ(lastFrames, 1);
}

TEST_F(TimelineTest, GoToFrameAndPauseShowsThatFrameAndStays) {
    timeline->play("show", false);
    frames(5);
    timeline->gotoFrameAndPause(45);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_NEAR(image->getScaleX(), 0.5f, 1e-4f);
    frames(20);
    EXPECT_NEAR(image->getScaleX(), 0.5f, 1e-4f);
    EXPECT_EQ(timeline->getCurrentFrame(), 45);
    EXPECT_EQ(lastFrames, 0);
}

TEST_F(TimelineTest, AMissingSequenceLogsAndStillEnds) {
    image->setScale(0.75f);
    LogCapture log;
    timeline->play("anim_dismiss", false);
    EXPECT_TRUE(log.contains("anim_dismiss"));
    EXPECT_EQ(lastFrames, 0);
    frame();
    EXPECT_EQ(lastFrames, 1) << "a dialog waiting for the end still closes";
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.75f) << "nothing was played";
}

TEST_F(TimelineTest, AnEndCallbackPerSequence) {
    int shows = 0, hides = 0;
    timeline->setAnimationEndCallFunc("show", [&] { ++shows; });
    timeline->setAnimationEndCallFunc("hide", [&] { ++hides; });
    timeline->play("hide", false);
    frames(11);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(shows, 0);
}

TEST_F(TimelineTest, FrameEventsFireAsTheirFramesPass) {
    std::vector<std::pair<std::string, Node*>> events;
    timeline->setFrameEventCallFunc([&](const std::string& e, Node* n) { events.emplace_back(e, n); });
    timeline->play("show", false);
    frames(15);  // frame 14
    EXPECT_TRUE(events.empty());
    frame();  // frame 15
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "halfway");
    EXPECT_EQ(events[0].second, image->getChildByName("label_message"));
    frames(30);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TimelineTest, APlayAskedForBeforeTheTimelineRunsStartsWhenItDoes) {
    ActionTimeline* early = CSLoader::createTimeline("Dialog.csb");
    early->play("hide", false);
    dialog->runAction(early);
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.0f) << "frame 40 shows when the timeline gets its node";
    frames(11);
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.0f);
}

// The dialogs' close: each press makes a timeline of the file, plays "hide" on the dialog and
// removes the dialog at the end; removal stops the second timeline, so the end runs once.
TEST_F(TimelineTest, ClosingTwiceRunsTheEndOfCloseOnce) {
    RefPtr<Node> keep(dialog);  // to look at it after its removal
    int ends = 0;
    auto close = [&] {
        ActionTimeline* hide = CSLoader::createTimeline("Dialog.csb");
        dialog->runAction(hide);
        hide->play("hide", false);
        hide->setLastFrameCallFunc([&, d = dialog] {
            ++ends;
            d->removeFromParent();
        });
    };
    close();
    frames(3);
    close();
    frames(40);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

class TimelineKeys : public UiTest {};

TEST_F(TimelineKeys, PicturesChangeAtTheirKeysAndEasesShapeTheWay) {
    const char* text = R"({"root": {"type": "Node", "children": [{"type": "Sprite", "name": "face"}]},
        "timeline": {"sequences": [{"name": "blink", "start": 0, "end": 20}], "tracks": [
          {"target": "face", "property": "picture", "keys": [{"frame": 0, "value": "open.png"}, {"frame": 10, "value": "shut.png"}]},
          {"target": "face", "property": "position", "keys": [{"frame": 0, "value": [0, 0], "ease": "quadIn"}, {"frame": 20, "value": [100, 40]}]},
          {"target": "face", "property": "color", "keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 20, "value": [200, 100, 50]}]}]}})";
    addFrame("open.png", 4, 4);
    addFrame("shut.png", 4, 4);
    LayoutParseResult parsed = parseLayoutFile(text);
    ASSERT_TRUE(parsed) << parsed.error().text();
    RefPtr<Node> root = CSLoader::createNodeFromString(text, "Blink.csb");
    auto* face = dynamic_cast<Sprite*>(root->getChildByName("face"));
    ASSERT_NE(face, nullptr);
    RefPtr<ActionTimeline> timeline =
        ActionTimeline::create(std::shared_ptr<const TimelineData>(*parsed, &(*parsed)->timeline));
    timeline->startWithTarget(root.get());
    timeline->play("blink", false);
    EXPECT_EQ(face->getPictureName(), "open.png");
    timeline->step(0);
    for (int i = 0; i < 10; ++i) timeline->step(1.0f / 60.0f);  // frame 10
    EXPECT_EQ(face->getPictureName(), "shut.png");
    EXPECT_NEAR(face->getPositionX(), 25.0f, 1e-3f);  // quadIn at half way: a quarter
    EXPECT_NEAR(face->getPositionY(), 10.0f, 1e-3f);
    EXPECT_EQ(face->getColor(), (Color3B{100, 50, 25}));
}

}  // namespace
}  // namespace qe::test
