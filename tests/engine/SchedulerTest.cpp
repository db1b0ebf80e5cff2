/*
 * Pins down when callbacks run. Nodes register timers by key, updates or actions, and the tests
 * step the director frame by frame with chosen lengths, counting calls or noting them in a shared
 * log. Within a frame, work queued for it comes first, then actions, updates and timers. Much of
 * the rest concerns changes made from inside a callback: stopping, pausing, removing or rearming
 * while the scheduler is still in its pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/support/CoreFixture.h"

using namespace qe;
using qe::test::CountedNode;

namespace {

class SchedulerTest : public qe::test::DirectorTest {};

// An endless action that notes each of its steps.
class ProbeAction : public Action {
public:
    // The log is borrowed, so it must outlive the action; a clone writes to the same one.
    explicit ProbeAction(std::vector<std::string>* log) : log_(log) {}
    Action* clone() const override { return makeAutoreleased<ProbeAction>(log_); }
    bool isDone() const override { return false; }
    void step(float) override { log_->push_back("action"); }

private:
    std::vector<std::string>* log_;
};

// A node whose per-frame update notes itself.
class UpdatingNode : public Node {
public:
    // The log pointer is handed through to the constructor below, and like the action's it is not
    // owned.
    static UpdatingNode* create(std::vector<std::string>* log) { return createWithInit<UpdatingNode>(log); }
    explicit UpdatingNode(std::vector<std::string>* log) : log_(log) {}
    void update(float) override { log_->push_back("update"); }

private:
    std::vector<std::string>* log_;
};

struct TimerCase {
    const char* what;
    float interval;
    // Counts the calls after the first, so 2 means three calls and 0 means one.
    unsigned repeat;
    // The first call comes when the delay is over, not one interval later. With delay 2, interval
    // 1 and frames of 0.5, calls fall in frames 4, 6 and 8, so eight frames give 3.
    float delay;
    float dt;
    int frames;
    int expectedCalls;
    int expectedFirstFrame;  // 1-based frame of the first call; 0 when never called
};

// Failure messages name the row.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.what; }

// Frame lengths are binary fractions unless the row is about a frame length that is not.
const TimerCase kTimerCases[] = {
    {"every frame", 0, kRepeatForever, 0, 0.25f, 10, 10, 1},
    {"every frame, even of length 0", 0, kRepeatForever, 0, 0.0f, 5, 5, 1},
    {"every frame, repeat 2", 0, 2, 0, 0.25f, 10, 3, 1},
    {"interval equal to the frame", 0.25f, kRepeatForever, 0, 0.25f, 8, 8, 1},
    {"interval of two frames", 0.5f, kRepeatForever, 0, 0.25f, 8, 4, 2},
    {"interval of a quarter frame fires four times a frame", 0.125f, kRepeatForever, 0, 0.5f, 4, 16, 1},
    {"interval of a frame and a half", 0.75f, kRepeatForever, 0, 0.5f, 6, 4, 2},
    {"repeat 3 fires 4 times", 0.25f, 3, 0, 0.25f, 20, 4, 1},
    {"repeat 0 fires once", 0.25f, 0, 0, 0.25f, 20, 1, 1},
    {"repeat stops in the middle of a catch-up", 0.1f, 2, 0, 1.0f, 3, 3, 1},
    {"delay then interval", 1.0f, kRepeatForever, 2.0f, 0.5f, 8, 3, 4},
    {"delay then repeat 2", 1.0f, 2, 0.5f, 0.25f, 40, 3, 2},
    {"every frame after a delay: one call in the delay's frame", 0, kRepeatForever, 1.0f, 0.25f, 8, 5, 4},
    {"every frame after a delay, repeat 2", 0, 2, 1.0f, 0.25f, 20, 3, 4},
    {"once after a delay", 0, 0, 0.75f, 0.25f, 10, 1, 3},
    {"one second at 1/120 s frames", 1.0f, kRepeatForever, 0, 1.0f / 120, 1200, 10, 120},
    {"one second at 1/60 s frames", 1.0f, kRepeatForever, 0, 1.0f / 60, 600, 10, 60},
    {"tenth of a second at 1/30 s frames", 0.1f, kRepeatForever, 0, 1.0f / 30, 30, 10, 3},
    {"delay of 0.1 s at 1/120 s frames", 0, 0, 0.1f, 1.0f / 120, 100, 1, 12},
};

}  // namespace

class TimerTable : public qe::test::DirectorTest, public ::testing::WithParamInterface<TimerCase> {};

// Time beyond an interval is carried over. With interval 0.75 and frames of 0.5, the first call
// comes in frame 2, at 1.0 s, and six frames cover 3.0 s, which is 4 calls.
TEST_P(TimerTable, FiresTheExpectedNumberOfTimes) {
    const TimerCase& c = GetParam();
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int frameNo = 0, calls = 0, firstFrame = 0;
    node->schedule(
        [&](float) {
            // frameNo is declared outside the loop so that the callback can see which frame is
            // running; only the first call records it.
            if (calls++ == 0) firstFrame = frameNo;
        },
        c.interval, c.repeat, c.delay, "timer");
    for (frameNo = 1; frameNo <= c.frames; ++frameNo) frame(c.dt);
    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(firstFrame, c.expectedFirstFrame);
    // A timer set to repeat forever is never used up, so the check applies to the limited rows
    // alone.
    if (c.repeat != kRepeatForever) {
        EXPECT_FALSE(node->isScheduled("timer")) << "a used-up timer is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TimerTable, ::testing::ValuesIn(kTimerCases));

// 120 seconds of 120 frames make 14400 frames. 1/120 has no exact binary form, so rounding errors
// summed over that many frames must not move the call to a neighbouring frame.
TEST_F(SchedulerTest, ARoomTickOf120SecondsAt120FramesASecondFiresOnTheExactFrame) {
    Scene* scene = startScene();
    Node* room = Node::create();
    scene->addChild(room);
    std::vector<int> firedAt;
    int frameNo = 0;
    room->schedule([&](float) { firedAt.push_back(frameNo); }, 120.0f, "moodTick");
    for (frameNo = 1; frameNo <= 3 * 14400; ++frameNo) frame(1.0f / 120);
    EXPECT_EQ(firedAt, (std::vector<int>{14400, 28800, 43200}));
}

TEST_F(SchedulerTest, IntervalTimersGetTheIntervalAndEveryFrameTimersTheFrame) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> intervalArgs, frameArgs;
    // 0.25 s holds two intervals and 0.5 s holds four, so the two frames give six calls, each
    // passed 0.125 and not the frame's length.
    node->schedule([&](float dt) { intervalArgs.push_back(dt); }, 0.125f, "interval");
    node->schedule([&](float dt) { frameArgs.push_back(dt); }, "frame");
    frame(0.25f);
    frame(0.5f);
    EXPECT_EQ(intervalArgs, (std::vector<float>{0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f}));
    EXPECT_EQ(frameArgs, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(SchedulerTest, SchedulingTheSameKeyAgainOnlyChangesTheInterval) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int first = 0, second = 0;
    node->schedule([&](float) { ++first; }, 1.0f, "k");
    frame(0.5f);
    // The key is already in use, so of all these arguments only the interval takes effect.
    node->schedule([&](float) { ++second; }, 0.25f, 0, 5.0f, "k");
    // Half a second already run counts toward the new interval: two calls at once, then one a frame.
    frame(0.25f);
    // The 0.5 s already run plus this frame's 0.25 s make 0.75 s, three of the new intervals, and
    // they go to the old callback.
    EXPECT_EQ(first, 3);
    frames(3, 0.25f);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(second, 0) << "the new callback, repeat and delay are ignored";
    EXPECT_TRUE(node->isScheduled("k"));
}

TEST_F(SchedulerTest, UnscheduleByKeyAndAll) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int a = 0, b = 0, c = 0;
    node->schedule([&](float) { ++a; }, "a");
    node->schedule([&](float) { ++b; }, "b");
    node->schedule([&](float) { ++c; }, 0.5f, "c");
    frames(2, 0.25f);
    node->unschedule("b");
    // An unknown key is ignored, and the timers beside it go on.
    node->unschedule("no such key");
    EXPECT_FALSE(node->isScheduled("b"));
    EXPECT_TRUE(node->isScheduled("a"));
    frames(2, 0.25f);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 2);
    // Four frames of 0.25 s make one second, two intervals for c, while a runs once a frame and b
    // stopped after two.
    EXPECT_EQ(c, 2);
    node->unscheduleAllCallbacks();
    frames(4, 0.25f);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(c, 2);
    EXPECT_FALSE(node->isScheduled("a"));
    EXPECT_FALSE(node->isScheduled("c"));
}

TEST_F(SchedulerTest, ATimerUnscheduledInItsOwnCatchUpDoesNotFireAgain) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            // Stops the timer from within its own callback, so the catch-up loop has to look again
            // before each further call.
            if (++calls == 3) node->unschedule("fast");
        },
        0.1f, "fast");
    frame(1.0f);  // ten intervals are due in this one frame
    EXPECT_EQ(calls, 3);
    frame(1.0f);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, ATimerUnscheduledByAnotherCallbackInTheSameFrameDoesNotFire) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int victim = 0;
    // Scheduled first, so it runs first, and by then the victim already has several intervals due
    // in the same frame.
    node->schedule([&](float) { node->unschedule("victim"); }, "killer");
    node->schedule([&](float) { ++victim; }, 0.1f, "victim");
    frame(1.0f);
    EXPECT_EQ(victim, 0);
}

TEST_F(SchedulerTest, PausingTheTargetInACatchUpStopsIt) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            if (++calls == 2) node->pause();
        },
        0.1f, "fast");
    frame(1.0f);
    // Ten intervals were due, but pausing from the callback ends the catch-up after the second.
    EXPECT_EQ(calls, 2);
    frame(1.0f);
    EXPECT_EQ(calls, 2);
    node->resume();
    frame(0.1f);
    // Only asks for more calls: whether the intervals left over from before the pause are made up
    // is not fixed here.
    EXPECT_GT(calls, 2);
}

TEST_F(SchedulerTest, ANodeCanRemoveItselfFromItsOwnTimer) {
    Scene* scene = startScene();
    CountedNode* node = CountedNode::create();
    scene->addChild(node);
    Node* bystander = Node::create();
    scene->addChild(bystander);
    int calls = 0, bystanderCalls = 0;
    bool aliveInCallback = false;
    node->schedule(
        [&](float) {
            ++calls;
            node->removeFromParent();  // with clean-up: this very timer is stopped
            // Reads the node after its removal, while its own callback is still on the stack, so
            // it must not have been freed yet.
            aliveInCallback = CountedNode::alive == 1 && node->getParent() == nullptr;
        },
        0.1f, "suicide");
    bystander->schedule([&](float) { ++bystanderCalls; }, "other");
    frame(1.0f);  // ten intervals due; only the first may run
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(aliveInCallback) << "the node is kept to the end of the frame";
    EXPECT_EQ(CountedNode::alive, 0) << "and let go when the frame ends";
    // The bystander still gets its turn, so removing a node in the middle of the pass does not cut
    // the pass short.
    EXPECT_EQ(bystanderCalls, 1);
    frame(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bystanderCalls, 2);
}

TEST_F(SchedulerTest, ANodeCanRemoveItselfFromItsOwnUpdate) {
    Scene* scene = startScene();
    class SelfRemoving : public CountedNode {
    public:
        explicit SelfRemoving(int* updates) : updates_(updates) {}
        void update(float) override {
            ++*updates_;
            // Takes the node off the stage from within its own update; the pass must not touch it
            // again, and the later frames bring no further call.
            removeFromParent();
        }

    private:
        int* updates_;
    };
    int updates = 0;
    // Built by hand because the inherited create() would make a plain CountedNode; autorelease()
    // then gives the pool the first reference, as create() does.
    auto* node = new SelfRemoving(&updates);
    node->autorelease();
    scene->addChild(node);
    node->scheduleUpdate();
    frame(0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(CountedNode::alive, 0);
    frames(2, 0.25f);
    EXPECT_EQ(updates, 1);
}

TEST_F(SchedulerTest, LeavingTheStagePausesAndEnteringResumes) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    // The RefPtr keeps the node alive through the frames it spends off the stage, when no parent
    // holds it.
    RefPtr<UpdatingNode> node = UpdatingNode::create(&log);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.25f, "tick");
    node->scheduleUpdate();
    frames(4, 0.25f);
    EXPECT_EQ(ticks, 0) << "a node off the stage waits";
    EXPECT_TRUE(log.empty());

    scene->addChild(node.get());
    frames(4, 0.25f);
    // Four ticks for the four frames on stage: the second spent waiting earlier is not made up.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(log.size(), 4u);

    node->removeFromParentAndCleanup(false);
    frames(4, 0.25f);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_TRUE(node->isScheduled("tick")) << "paused, not stopped";

    scene->addChild(node.get());
    frames(2, 0.25f);
    // Going back on stage is enough to resume: two frames add two ticks and two updates, with
    // nothing scheduled again.
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(SchedulerTest, RemovalWithCleanupStopsForGood) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    RefPtr<UpdatingNode> node = UpdatingNode::create(&log);
    scene->addChild(node.get());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.25f, "tick");
    node->scheduleUpdate();
    node->runAction(makeAutoreleased<ProbeAction>(&log));
    frame(0.25f);
    EXPECT_EQ(ticks, 1);
    // The timer counts in ticks and not in the log, so two entries are the complete record of the
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update"}));

    node->removeFromParent();
    // Back on stage, the node has nothing to resume, because the removal cleaned up its timer,
    // update and action. The RefPtr kept the node itself alive.
    scene->addChild(node.get());
    frames(3, 0.25f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SchedulerTest, ActionsRunBeforeUpdatesAndUpdatesBeforeTimers) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    UpdatingNode* node = UpdatingNode::create(&log);
    scene->addChild(node);
    // Scheduled in the opposite order to the one they run in.
    node->schedule([&](float) { log.push_back("timer"); }, "timer");
    node->scheduleUpdate();
    node->runAction(makeAutoreleased<ProbeAction>(&log));
    frames(2, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update", "timer", "action", "update", "timer"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
    Scheduler& scheduler = director().getScheduler();
    std::vector<std::string> log;
    // These integers serve only as targets: their addresses are the keys that tell the four
    // updates apart.
    int a = 0, b = 0, c = 0, d = 0;
    scheduler.scheduleUpdate([&](float) { log.push_back("a5"); }, &a, 5, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("b0"); }, &b, 0, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("c-1"); }, &c, -1, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("d0"); }, &d, 0, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("again"); }, &d, -9, false);  // ignored
    frame(0.25f);
    // Lower priority runs first, and b0 comes before d0 because it was scheduled first. The second
    // request for d neither replaced its callback nor moved it to -9.
    EXPECT_EQ(log, (std::vector<std::string>{"c-1", "b0", "d0", "a5"}));
    // Updates registered straight with the scheduler belong to no node, so they are taken off by
    // target.
    for (const void* target : {&a, &b, &c, &d}) scheduler.unscheduleUpdate(target);
    frame(0.25f);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SchedulerTest, TimersMadeDuringAFrameFirstRunInTheNext) {
    Scene* scene = startScene();
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    int late = 0, sameTarget = 0;
    bool armed = false;
    first->schedule(
        [&](float) {
            // This timer fires each frame, so the flag limits the scheduling of the new timers to
            // the first call.
            if (armed) return;
            armed = true;
            second->schedule([&](float) { ++late; }, "late");
            first->schedule([&](float) { ++sameTarget; }, "sameTarget");
        },
        "arm");
    // `second` already has a timer, so this frame's pass reaches it after `first`.
    second->schedule([](float) {}, "idle");
    frame(0.25f);
    // Both new timers wait, the one on a node still to be visited as well as the one on the node
    // being run.
    EXPECT_EQ(late, 0);
    EXPECT_EQ(sameTarget, 0);
    frame(0.25f);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(sameTarget, 1);
}

TEST_F(SchedulerTest, AOneShotCanRearmItselfUnderTheSameKey) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // Named so that it can pass itself on when it rearms, and captured by reference, so it must
    // outlive the last shot.
    std::function<void(float)> shot = [&](float) {
        ++calls;
        EXPECT_FALSE(node->isScheduled("shot")) << "a timer on its last call is already off";
        // Works because the key is already free: were the old timer still listed, this would only
        // change its interval and the new shot would be lost.
        if (calls < 3) node->scheduleOnce(shot, 0.5f, "shot");
    };
    node->scheduleOnce(shot, 0.5f, "shot");
    // The shots fall in frames 2, 4 and 6, so the other six frames show that no fourth one
    // follows.
    frames(12, 0.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("shot"));
}

TEST_F(SchedulerTest, WorkForTheNextFrameRunsFirstInOrder) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> log;
    node->schedule([&](float) { log.push_back("timer"); }, "timer");
    director().getScheduler().performInNextFrame([&] {
        log.push_back("first");
        // Queued while the queue is being worked off, so it belongs to the following frame and
        // lands after this frame's timer.
        director().getScheduler().performInNextFrame([&] { log.push_back("third"); });
    });
    director().getScheduler().performInNextFrame([&] { log.push_back("second"); });
    frame(0.25f);
    frame(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "timer", "third", "timer"}));
}

TEST_F(SchedulerTest, ABadFrameLengthMovesNothingForward) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "half");
    // None of the three may reach the timer's elapsed time: a negative length would leave a debt
    // of 10 s, and a NaN, once added, would stay in the sum for good.
    frame(-10.0f);
    frame(std::numeric_limits<float>::quiet_NaN());
    frame(std::numeric_limits<float>::infinity());
    EXPECT_EQ(calls, 0);
    frames(2, 0.25f);
    // Two frames of 0.25 s reach 0.5 s exactly, which shows that the bad frames left the count at
    // zero.
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ANullCallbackIsRefusedWithALogLine) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    LogCapture log;
    node->schedule(nullptr, 0.5f, "nothing");
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_FALSE(node->isScheduled("nothing"));
    // Running on shows that no empty callback was left behind to be called.
    frames(3, 0.25f);
}

TEST_F(SchedulerTest, TimeScaleStretchesEveryFrame) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "second");
    // Each frame of 0.25 s now counts as 0.5 s, so two frames fill the one-second interval.
    director().getScheduler().setTimeScale(2.0f);
    frames(2, 0.25f);
    EXPECT_EQ(calls, 1);
    // The scale belongs to the scheduler and not to this node's timer, so it would go on applying
    // to others until set back.
    director().getScheduler().setTimeScale(1.0f);
}
