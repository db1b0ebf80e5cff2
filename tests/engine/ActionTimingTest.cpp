// When interval actions start, hand over and finish, counted in frames of 1/120 s.
//
// The convention throughout: an action run between frames is first stepped in the next frame at
// time 0, so a one-second action run before frame 1 is done in frame 121 and not before.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/support/CoreFixture.h"

using namespace qe;

namespace {

// As a float this is slightly more than 1/120, so 120 frames add up to about 5e-8 s over a second.
// That is why many positions read half-way or after a hand-over are compared with a tolerance.
constexpr float kDt = 1.0f / 120.0f;

// Gives each test a freshly started scene, so that nodes put on it by addNode() are on stage and
// their actions start with the next frame.
class ActionTiming : public test::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene_ = startScene();
    }

    Node* addNode() {
        Node* node = Node::create();
        scene_->addChild(node);
        return node;
    }
    // Runs frames until `node` has no actions; returns how many it took (at most `limit`).
    static int framesUntilIdle(Node* node, int limit = 100000) {
        // A frame is run before the first look, so the result is at least 1, even for a node that
        // had no actions.
        for (int n = 1; n <= limit; ++n) {
            frame(kDt);
            if (node->getNumberOfRunningActions() == 0) return n;
        }
        // No real count is negative, so a check against an expected frame number fails here rather
        // than looping forever.
        return -1;
    }

    Scene* scene_ = nullptr;
};

TEST_F(ActionTiming, OneSecondMoveIsDoneInFrame121AtTheExactEnd) {
    Node* node = addNode();
    node->setPosition(10.0f, 20.0f);
    node->runAction(MoveBy::create(1.0f, {120.0f, -60.0f}));

    frame(kDt);  // frame 1: time 0
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 20.0f));
    // 119/120 of the way: 10 + 120 * 119/120 = 129.
    frames(119, kDt);  // frame 120: 119/120 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPositionX(), 129.0f, 1e-3f);
    frame(kDt);  // frame 121
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Checked without tolerance: the last step must land on the end position, 10 + 120 and 20 -
    // 60, and not on a rounded sum of steps.
    EXPECT_EQ(node->getPosition(), Vec2(130.0f, -40.0f));
}

// Frame times that float rounds down (0.01f is a little under 1/100) must not cost a frame.
TEST_F(ActionTiming, FrameTimesRoundedDownStillFinishOnTime) {
    // 100 frames of 0.01f add up to just under a second. If the end needed the full second, the
    // move would take 102 frames instead of 101.
    for (float dt : {0.01f, 1.0f / 60.0f, 1.0f / 30.0f, 0.1f}) {
        Node* node = addNode();
        node->runAction(MoveTo::create(1.0f, {50.0f, 50.0f}));
        // Rounds to the nearest whole number of frames, so that an inexact 1 / dt cannot shift the
        // expectation: 0.1f gives 10 + 1 = 11.
        int expected = static_cast<int>(std::lround(1.0f / dt)) + 1;
        int n = 0;
        // Counts by hand because framesUntilIdle() steps by kDt, not by this dt.
        while (node->getNumberOfRunningActions() > 0 && n < 1000) {
            frame(dt);
            ++n;
        }
        EXPECT_EQ(n, expected) << "dt " << dt;
        EXPECT_EQ(node->getPosition(), Vec2(50.0f, 50.0f)) << "dt " << dt;
    }
}

// Every interval action of one second: not done in frame 120, done in frame 121 on its end value,
// and half-way in frame 61.
struct IntervalCase {
    std::string name;
    // Sets the starting value. It is called before the action is run, so the action begins from
    // it.
    std::function<void(Node*)> prepare;
    // A function rather than a ready action, so each action is created right where it is run and
    // need not be kept through the frames of the cases before it.
    std::function<FiniteTimeAction*()> make;
    // Picks the one value of the node that the case watches, as a float whatever its own type.
    std::function<float(Node*)> read;
    // Expected in frame 61, at time 60/120 s.
    float middle;
    // Expected in frame 121 and compared without tolerance.
    float end;
    float tolerance = 1e-4f;  // of the middle value; opacity and colour are whole steps
};

// A node for the progress cases. It starts at 0, so ProgressTo 80 stands at 40 half-way.
class PercentNode : public Node, public ProgressTarget {
public:
    static PercentNode* create() { return createWithInit<PercentNode>(); }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 0.0f;
};

std::vector<IntervalCase> intervalCases() {
    // For cases that start from the node's default values.
    auto none = [](Node*) {};
    return {
        {"MoveBy", none,
         [] {
             return MoveBy::create(1.0f, {40.0f, 0.0f});
         },
         [](Node* n) { return n->getPositionX(); }, 20.0f, 40.0f},
        {"MoveTo", [](Node* n) { n->setPosition(0.1f, 0.0f); },
         [] {
             // From 0.1 to 0.3 passes 0.2 half-way. None of these is exact in binary, so the exact
             // end check fails if the target is rebuilt from rounded sums.
             return MoveTo::create(1.0f, {0.3f, 0.7f});
         },
         [](Node* n) { return n->getPositionX(); }, 0.2f, 0.3f},
        {"JumpBy", none,
         [] {
             // A single jump is at its full height of 30 at half time and back at 0 in the end, so
             // y shows the arc.
             return JumpBy::create(1.0f, {100.0f, 0.0f}, 30.0f, 1);
         },
         [](Node* n) { return n->getPositionY(); }, 30.0f, 0.0f},
        {"JumpTo", none,
         [] {
             // With two jumps, half time falls on the landing between them; x is read instead and
             // shows the steady way to 100.
             return JumpTo::create(1.0f, {100.0f, 10.0f}, 30.0f, 2);
         },
         [](Node* n) { return n->getPositionX(); }, 50.0f, 100.0f},
        {"ScaleTo", none, [] { return ScaleTo::create(1.0f, 3.0f); }, [](Node* n) { return n->getScale(); }, 2.0f,
         3.0f},
        {"ScaleToXY", none, [] { return ScaleTo::create(1.0f, 1.0f, 0.3f); }, [](Node* n) { return n->getScaleY(); },
         0.65f, 0.3f},
        {"ScaleBy", [](Node* n) { n->setScale(2.0f); }, [] { return ScaleBy::create(1.0f, 1.5f); },
         [](Node* n) { return n->getScaleX(); }, 2.5f, 3.0f},
        {"RotateBy", [](Node* n) { n->setRotation(30.0f); }, [] { return RotateBy::create(1.0f, 360.0f); },
         [](Node* n) { return n->getRotation(); }, 210.0f, 390.0f},
        {"RotateTo", none, [] { return RotateTo::create(1.0f, 90.0f); }, [](Node* n) { return n->getRotation(); },
         45.0f, 90.0f},
        {"SkewTo", none, [] { return SkewTo::create(1.0f, 20.0f, -10.0f); }, [](Node* n) { return n->getSkewY(); },
         -5.0f, -10.0f},
        {"SkewBy", [](Node* n) { n->setSkewX(5.0f); }, [] { return SkewBy::create(1.0f, 10.0f, 0.0f); },
         [](Node* n) { return n->getSkewX(); }, 10.0f, 15.0f},
        {"FadeOut", none, [] { return FadeOut::create(1.0f); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); }, 128.0f, 0.0f, 1.0f},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1.0f); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); }, 128.0f, 255.0f, 1.0f},
        {"FadeTo", none, [] { return FadeTo::create(1.0f, 55); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); }, 155.0f, 55.0f, 1.0f},
        {"TintTo", none, [] { return TintTo::create(1.0f, 255, 0, 55); },
         [](Node* n) { return static_cast<float>(n->getColor().b); }, 155.0f, 55.0f, 1.0f},
        {"TintBy",
         [](Node* n) {
             // The case reads green: from 100 by -100 it is at 50 half-way and 0 at the end.
             n->setColor({100, 100, 100});
         },
         [] { return TintBy::create(1.0f, 0, -100, 40); }, [](Node* n) { return static_cast<float>(n->getColor().g); },
         50.0f, 0.0f, 1.0f},
        {"ProgressTo", none, [] { return ProgressTo::create(1.0f, 80.0f); },
         [](Node* n) { return static_cast<PercentNode*>(n)->percentage; }, 40.0f, 80.0f},
        {"ProgressFromTo", none, [] { return ProgressFromTo::create(1.0f, 100.0f, 0.0f); },
         [](Node* n) { return static_cast<PercentNode*>(n)->percentage; }, 50.0f, 0.0f},
        {"DelayTime", [](Node* n) { n->setPositionX(7.0f); }, [] { return DelayTime::create(1.0f); },
         [](Node* n) { return n->getPositionX(); }, 7.0f, 7.0f},
    };
}

TEST_F(ActionTiming, EveryIntervalActionEndsInFrame121OnItsEndValue) {
    for (const IntervalCase& c : intervalCases()) {
        SCOPED_TRACE(c.name);
        // All cases use this node type, because the progress cases cast the node back to it
        // without a check.
        Node* node = PercentNode::create();
        scene_->addChild(node);
        c.prepare(node);
        node->runAction(c.make());
        frames(61, kDt);  // time 60/120 s
        EXPECT_NEAR(c.read(node), c.middle, c.tolerance);
        // Brings the count to frame 120, time 119/120 s, the last one in which the action may
        // still be running.
        frames(59, kDt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "done a frame early";
        frame(kDt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not done in frame 121";
        EXPECT_EQ(c.read(node), c.end);
        // Takes the node off the scene, so the cases do not pile up on it.
        node->removeFromParent();
    }
}

TEST_F(ActionTiming, MoveToEndsExactlyOnATargetThatIsNotAHalfwaySum) {
    Node* node = addNode();
    node->setPosition(0.1f, 0.2f);
    // Start plus difference need not round back to these targets, so the exact check below demands
    // that the move finishes on the target itself.
    node->runAction(MoveTo::create(0.7f, {0.3f, 123.456f}));
    framesUntilIdle(node);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 123.456f));
}

// --- sequences --------------------------------------------------------------------------------------

TEST_F(ActionTiming, TwoHalfSecondMovesEndExactlyWhereAndWhenOneSecondMoveDoes) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.5f, {60.0f, 0.0f}), MoveBy::create(0.5f, {0.0f, 60.0f})));
    frames(61, kDt);  // the first move ends and hands over in this frame
    // The sequence is at the border of its parts: x is complete, and y has at most the tiny
    // overshoot of the frame times, hence its tolerance.
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    // One step of the second move is 60 * (1/120) / 0.5 = 1.
    frame(kDt);
    EXPECT_NEAR(node->getPositionY(), 1.0f, 1e-3f);
    // 62 frames have run by now, so 59 more end the sequence in frame 121. The hand-over must not
    // cost a second frame at time 0.
    EXPECT_EQ(framesUntilIdle(node), 120 - 61);
    EXPECT_EQ(node->getPosition(), Vec2(60.0f, 60.0f));
}

TEST_F(ActionTiming, CallFuncAfterAMoveCallsBackInTheFrameTheMoveEnds) {
    Node* node = addNode();
    int calledInFrame = 0;
    int frameNo = 0;
    // Recorded inside the call-back, to show that the move has already set its end position when
    // the next part is called.
    Vec2 positionAtCall;
    node->runAction(Sequence::create(MoveBy::create(1.0f, {30.0f, 0.0f}), CallFunc::create([&] {
                                         calledInFrame = frameNo;
                                         positionAtCall = node->getPosition();
                                     })));
    for (frameNo = 1; frameNo <= 125; ++frameNo) frame(kDt);
    EXPECT_EQ(calledInFrame, 121);
    EXPECT_EQ(positionAtCall, Vec2(30.0f, 0.0f));
}

TEST_F(ActionTiming, InstantPartsRunTogetherInTheFrameTheyAreReached) {
    Node* node = addNode();
    std::vector<std::string> calls;
    int frameNo = 0;
    // The text pointer is captured by value because the parameter is gone once note() returns. The
    // frame number is captured by reference, so it is read at the time of the call.
    auto note = [&](const char* what) {
        return CallFunc::create([&, what] { calls.push_back(what + std::to_string(frameNo)); });
    };
    // Parts a and b run at time 0 in frame 1. The delay of 30 steps ends in frame 31, where c,
    // Hide and d follow at once without a frame in between.
    node->runAction(
        Sequence::create({note("a"), note("b"), DelayTime::create(0.25f), note("c"), Hide::create(), note("d")}));
    for (frameNo = 1; frameNo <= 40; ++frameNo) frame(kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c31", "d31"}));
    EXPECT_FALSE(node->isVisible());
}

// Four quarter seconds, two of them nested, must take the same 121 frames as one second. A frame
// lost at a border, inner or outer, would show in the count.
TEST_F(ActionTiming, ASequenceInsideASequenceHandsOverWithoutLoss) {
    Node* node = addNode();
    node->runAction(
        Sequence::create(MoveBy::create(0.25f, {10.0f, 0.0f}),
                         Sequence::create(MoveBy::create(0.25f, {10.0f, 0.0f}), MoveBy::create(0.25f, {10.0f, 0.0f})),
                         MoveBy::create(0.25f, {10.0f, 0.0f})));
    EXPECT_EQ(framesUntilIdle(node), 121);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 0.0f));
}

TEST_F(ActionTiming, ASequenceReversedRunsBackToTheStart) {
    Node* node = addNode();
    node->setPosition(5.0f, 5.0f);
    // The parts last 0.5 + 0.5 + 0.25 = 1.25 s or 150 steps; there and back is 300 steps, plus the
    // frame at time 0.
    Sequence* there = Sequence::create(MoveBy::create(0.5f, {20.0f, 0.0f}), ScaleBy::create(0.5f, 2.0f),
                                       RotateBy::create(0.25f, 90.0f));
    node->runAction(Sequence::create(there, there->reverse()));
    EXPECT_EQ(framesUntilIdle(node), 1 + 240 + 60);
    // The reverse must undo the parts in opposite order, starting with the rotation. Scale and
    // rotation are checked exactly as well.
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 5.0f));
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getRotation(), 0.0f);
}

// --- spawn ------------------------------------------------------------------------------------------

TEST_F(ActionTiming, SpawnRunsItsPartsTogetherAndLastsAsLongAsTheLongest) {
    Node* node = addNode();
    int called = 0;
    node->runAction(Spawn::create(MoveBy::create(1.0f, {100.0f, 0.0f}), RotateBy::create(0.5f, 90.0f),
                                  CallFunc::create([&] { ++called; })));
    // The instant part is due at time 0, so it is called in the first frame, while the others run
    // on.
    frame(kDt);
    EXPECT_EQ(called, 1);
    // The shorter part has to stop at exactly 90 while the move is half-way through.
    frames(60, kDt);  // frame 61: the rotation is done
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    // 61 + 60 = 121 frames: the longest part sets the length of the spawn.
    EXPECT_EQ(framesUntilIdle(node), 60);
    EXPECT_EQ(node->getPosition(), Vec2(100.0f, 0.0f));
    // The finished instant is not called again in the frames that the longer parts still need.
    EXPECT_EQ(called, 1);
}

// --- repeats ----------------------------------------------------------------------------------------

TEST_F(ActionTiming, RepeatCountsItsCyclesInTheFramesTheyEnd) {
    Node* node = addNode();
    std::vector<int> cycleFrames;
    int frameNo = 0;
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.25f, {10.0f, 0.0f}),
                                                    CallFunc::create([&] { cycleFrames.push_back(frameNo); })),
                                   4));
    for (frameNo = 1; frameNo <= 130; ++frameNo) frame(kDt);
    // A cycle is 30 steps, and the frame at time 0 is paid once for the whole repeat, not per
    // cycle: cycle k ends in frame 1 + 30 * k.
    EXPECT_EQ(cycleFrames, (std::vector<int>{31, 61, 91, 121}));
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 0.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatWithACycleShorterThanAFrameCatchesUpOnEveryCycle) {
    Node* node = addNode();
    int calls = 0;
    // A 2 ms cycle: a frame of 8.33 ms covers four of them, the fifth frame ends the repeat.
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.002f), CallFunc::create([&] { ++calls; })), 10));
    // Holds running totals. The frames stand at 0, 8.33, 16.67 and 25 ms, enough for 0, 4, 8 and
    // 12 cycles of 2 ms; the last is cut to the 10 asked for.
    std::vector<int> perFrame;
    for (int i = 0; i < 4; ++i) {
        frame(kDt);
        perFrame.push_back(calls);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{0, 4, 8, 10}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Unlike Repeat, which makes up for the cycles a frame covers, RepeatForever completes one cycle
// per frame and drops the rest. Without that limit, a frame of 8.33 ms would run this 0.5 ms cycle
// 16 times.
TEST_F(ActionTiming, RepeatForeverWithACycleShorterThanAFrameRunsOneCyclePerFrame) {
    Node* node = addNode();
    // The height starts at 0 and so counts the completed cycles in steps of 9.
    node->setContentSize({4.0f, 0.0f});
    // A stick that grows 9 points per step, the wait far shorter than a frame.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.0005f), CallFuncN::create([](Node* n) {
                                                               Size s = n->getContentSize();
                                                               n->setContentSize({s.width, s.height + 9.0f});
                                                           }))));
    frame(kDt);  // time 0: the wait is not over yet
    EXPECT_EQ(node->getContentSize().height, 0.0f);
    // The first frame completes no cycle, so after frame i + 1 there have been i of them.
    for (int i = 1; i <= 50; ++i) {
        frame(kDt);
        ASSERT_EQ(node->getContentSize().height, 9.0f * static_cast<float>(i)) << "frame " << i + 1;
    }
    // Also with long frames: a frame of 0.1 s still completes one cycle.
    frame(0.1f);
    // 0.1 s would hold 200 waits of 0.5 ms, yet only one more cycle is added to the 50.
    EXPECT_EQ(node->getContentSize().height, 9.0f * 51);
}

// A cycle with no length is complete as soon as it is stepped, so even the frame at time 0 counts:
// 10 frames, 10 calls. It must not loop endlessly inside one frame.
TEST_F(ActionTiming, RepeatForeverOfAnInstantRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(10, kDt);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTiming, RepeatForeverKeepsItsPhaseOverManyCycles) {
    Node* node = addNode();
    int cycles = 0;
    int lastCycleFrame = 0;
    int frameNo = 0;
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.25f, {1.0f, 0.0f}), CallFunc::create([&] {
                                                               ++cycles;
                                                               lastCycleFrame = frameNo;
                                                           }))));
    // 100 cycles of 30 steps plus the frame at time 0 make 3001. If the time left over at the end
    // of a cycle were dropped or a frame added, the last call would drift away from this frame.
    for (frameNo = 1; frameNo <= 3001; ++frameNo) frame(kDt);
    EXPECT_EQ(cycles, 100);
    EXPECT_EQ(lastCycleFrame, 3001);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-4f);
}

TEST_F(ActionTiming, RepeatForeverRestartsFromWhereTheLastCycleLeftTheNode) {
    Node* node = addNode();
    // The bobbing of the water rows: up 25 in a second, down 25 in a second, forever.
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.0f, {0.0f, 25.0f}), MoveBy::create(1.0f, {0.0f, -25.0f}))));
    // Each hand-over passes on the few nanoseconds by which float frames overshoot.
    frames(121, kDt);
    EXPECT_NEAR(node->getPositionY(), 25.0f, 1e-4f);
    frames(120, kDt);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-4f);
    // Half-way through the second rise: 25 * 0.5 = 12.5, starting again from where the first cycle
    // ended.
    frames(60, kDt);
    EXPECT_NEAR(node->getPositionY(), 12.5f, 1e-3f);
}

// --- speed ------------------------------------------------------------------------------------------

TEST_F(ActionTiming, SpeedTwoHalvesTheFramesNeeded) {
    Node* node = addNode();
    node->runAction(Speed::create(MoveBy::create(1.0f, {10.0f, 0.0f}), 2.0f));
    EXPECT_EQ(framesUntilIdle(node), 61);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

// --- eases ------------------------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    std::function<float(float)> curve;
    // Expected value at t = 0.5. Back and elastic curves lie outside 0 to 1 here, as they swing
    // past their ends.
    float atHalf;
};

// A plain TEST, since the curves are functions of a number and need no director. Most "in" and
// "out" pairs mirror each other, so their middles add up to 1, as 0.234375 and 0.765625 do. The
// power curves do not: 0.5^2 = 0.25 against 0.5^(1/2) = 0.7071.
TEST(EaseCurves, StartAtZeroEndAtOneAndPassTheirMiddle) {
    const std::vector<EaseCase> cases = {
        {"in 2", [](float t) { return easing::in(t, 2.0f); }, 0.25f},
        {"out 2", [](float t) { return easing::out(t, 2.0f); }, 0.70710678f},
        {"inOut 2", [](float t) { return easing::inOut(t, 2.0f); }, 0.5f},
        {"sineIn", easing::sineIn, 0.29289322f},
        {"sineOut", easing::sineOut, 0.70710678f},
        {"sineInOut", easing::sineInOut, 0.5f},
        {"backIn", easing::backIn, -0.0876975f},
        {"backOut", easing::backOut, 1.0876975f},
        {"backInOut", easing::backInOut, 0.5f},
        {"bounceIn", easing::bounceIn, 0.234375f},
        {"bounceOut", easing::bounceOut, 0.765625f},
        {"bounceInOut", easing::bounceInOut, 0.5f},
        {"elasticOut", [](float t) { return easing::elasticOut(t, 0.3f); }, 1.015625f},
        {"elasticIn", [](float t) { return easing::elasticIn(t, 0.3f); }, -0.015625f},
        {"elasticInOut", [](float t) { return easing::elasticInOut(t, 0.3f); }, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ends are checked exactly, because an eased action could otherwise not start and
        // finish on its exact values.
        EXPECT_EQ(c.curve(0.0f), 0.0f);
        EXPECT_EQ(c.curve(1.0f), 1.0f);
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5f);
    }
    // The in-out power curve: half of t^rate on the way in, mirrored on the way out.
    EXPECT_FLOAT_EQ(easing::inOut(0.25f, 3.0f), 0.0625f);
    // The mirror of the line above: (2 * 0.25)^3 / 2 = 0.0625 and 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(easing::inOut(0.75f, 3.0f), 0.9375f);
}

TEST(EaseCurves, BounceOutTouchesOneBetweenItsBouncesAndNeverLeavesTheRange) {
    // The bounces land at 1/2.75, 2/2.75 and 2.5/2.75 of the time.
    for (float t : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(easing::bounceOut(t), 1.0f, 1e-5f) << t;
    // Midway between the first two landings; the curve drops by a quarter there, and by a
    // sixteenth midway between the next two.
    EXPECT_NEAR(easing::bounceOut(1.5f / 2.75f), 0.75f, 1e-6f);     // top of the first bounce
    EXPECT_NEAR(easing::bounceOut(2.25f / 2.75f), 0.9375f, 1e-6f);  // second
    // Samples the whole range in steps of 1/1000, both ends included.
    for (int i = 0; i <= 1000; ++i) {
        float v = easing::bounceOut(static_cast<float>(i) / 1000.0f);
        ASSERT_GE(v, 0.0f);
        // The small allowance is for float rounding near the landings, where the value is 1.
        ASSERT_LE(v, 1.0f + 1e-6f);
    }
}

TEST_F(ActionTiming, EasedMovesPassTheirCurveAndEndExactly) {
    struct Case {
        const char* name;
        // Puts the ease around a move it is given, so that one loop can try them all on the same
        // 100-point move.
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float atHalf;  // fraction of the way after half the time
    };
    const std::vector<Case> cases = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.25f},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.70710678f},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, 0.5f},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625f},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.234375f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.70710678f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->runAction(c.wrap(MoveBy::create(1.0f, {100.0f, 0.0f})));
        frames(61, kDt);
        // The fraction may exceed 1: EaseBackOut stands at about 108.77 here and has to come back
        // to 100.
        EXPECT_NEAR(node->getPositionX(), 100.0f * c.atHalf, 1e-3f);
        // The ease changes the course but not the duration: 61 + 60 = 121 frames.
        EXPECT_EQ(framesUntilIdle(node), 60);
        EXPECT_EQ(node->getPositionX(), 100.0f);
    }
}

TEST_F(ActionTiming, AnEasedSequenceRunsItsPartsAlongTheCurve) {
    Node* node = addNode();
    int called = 0;
    node->runAction(
        EaseIn::create(Sequence::create(MoveBy::create(0.5f, {10.0f, 0.0f}), CallFunc::create([&] { ++called; }),
                                        MoveBy::create(0.5f, {10.0f, 0.0f})),
                       2.0f));
    // Eased time t^2 reaches one half at t = 0.7071: the call comes in frame 1 + ceil(84.85).
    frames(85, kDt);
    EXPECT_EQ(called, 0);
    // Frame 86 is time 85/120 = 0.7083, squared 0.5017, just past the border. The frame before was
    // at 0.7, squared 0.49.
    frame(kDt);
    EXPECT_EQ(called, 1);
    // Runs the second move to its end, to show that the call-back is passed once and both moves
    // are complete.
    framesUntilIdle(node);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(node->getPositionX(), 20.0f);
}

// --- rotation the short way -------------------------------------------------------------------------

TEST_F(ActionTiming, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, halfway, end;
    };
    // A start of 720 counts as 0, so that case passes 45 and ends at 90. A target two full turns
    // away, 45 to 765, leaves no turn at all.
    const std::vector<Case> cases = {
        {0.0f, 90.0f, 45.0f, 90.0f},           {10.0f, 350.0f, 0.0f, -10.0f}, {350.0f, 10.0f, 360.0f, 370.0f},
        {0.0f, 270.0f, -45.0f, -90.0f},        {720.0f, 90.0f, 45.0f, 90.0f}, {-170.0f, 170.0f, -180.0f, -190.0f},
        {45.0f, 45.0f + 720.0f, 45.0f, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        frames(61, kDt);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
        framesUntilIdle(node);
        // The end is compared exactly and without wrapping, so -190 and 170 would not pass as
        // equal.
        EXPECT_EQ(node->getRotation(), c.end);
    }
}

// --- stacking ---------------------------------------------------------------------------------------

TEST_F(ActionTiming, TwoMovesOnOneNodeAddUp) {
    // Both moves write the same position. Each has to add its own share to what is there; if one
    // set the position from its own start, it would wipe out the other's progress.
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, {100.0f, 0.0f}));
    node->runAction(MoveBy::create(0.5f, {0.0f, 50.0f}));
    // Waits for the longer of the two, since the node is idle only when both are done.
    framesUntilIdle(node);
    // The position is built up from many small additions here, so a little rounding is allowed.
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-4f);
}

}  // namespace
