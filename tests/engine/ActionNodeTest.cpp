// How actions live with their nodes: entering and leaving the stage, removal with and without
// clean-up, and call-backs that stop actions or remove the very node that runs them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/support/CoreFixture.h"

using namespace qe;
using qe::test::CountedNode;

namespace {

// With this frame time an action of s seconds needs 120 * s + 1 frames, the extra one being its
// time 0: 0.1 s takes 13 frames, 0.25 s takes 31, 0.5 s takes 61 and 1 s takes 121.
constexpr float kDt = 1.0f / 120.0f;

class ActionNode : public test::DirectorTest {
protected:
    // The base set-up comes first, so that startScene() works on a fixture that is already
    // prepared.
    void SetUp() override {
        DirectorTest::SetUp();
        scene_ = startScene();
    }

    // Returns a plain pointer and leaves the node to the scene. A test that goes on using the node
    // for many frames after taking it off the stage must hold it in a RefPtr.
    CountedNode* addNode() {
        CountedNode* node = CountedNode::create();
        scene_->addChild(node);
        return node;
    }
    // Its count covers the actions of all nodes, so it can still be asked when a node and its
    // pointer are gone.
    static ActionManager& manager() { return director().getActionManager(); }

    Scene* scene_ = nullptr;
};

// --- entering and leaving ---------------------------------------------------------------------------

TEST_F(ActionNode, AnActionOnANodeNotYetOnStageWaitsUntilItEnters) {
    // The RefPtr holds the node through the 50 frames in which it has no parent.
    RefPtr<Node> node = Node::create();
    // Off stage the action is registered at once but stays paused, so it counts as running while
    // the position does not change.
    node->runAction(MoveBy::create(1.0f, {120.0f, 0.0f}));
    frames(50, kDt);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(manager().isTargetPaused(node.get()));

    scene_->addChild(node.get());
    // The first frame on stage is the action's time 0.
    int n = 0;
    // The bound of 500 ends the loop if the action never finishes; the check of n then fails
    // instead of the test hanging.
    while (node->getNumberOfRunningActions() > 0 && n < 500) {
        frame(kDt);
        ++n;
    }
    EXPECT_EQ(n, 121);
    EXPECT_EQ(node->getPosition(), Vec2(120.0f, 0.0f));
}

// Having a parent is not enough to be on stage: the child's action waits until the parent itself
// enters the scene, and that one call starts it.
TEST_F(ActionNode, AnActionOnAChildOfAnOffStageParentStartsWhenTheParentEnters) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(RotateBy::create(0.5f, 90.0f));
    frames(30, kDt);
    EXPECT_EQ(child->getRotation(), 0.0f);
    scene_->addChild(parent.get());
    // Half a second is 60 frames, plus the one at time 0. Had the 30 frames off stage counted, the
    // action would have ended earlier, but the check for rotation 0 above rules that out.
    frames(61, kDt);
    EXPECT_EQ(child->getRotation(), 90.0f);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

// The test splits one 121-frame move into 31 frames before the removal and 90 after the return.
// The RefPtr keeps the node usable in between.
TEST_F(ActionNode, RemovalWithoutCleanupPausesAndReAddingResumesWhereItWas) {
    RefPtr<Node> node = addNode();
    node->runAction(MoveBy::create(1.0f, {120.0f, 0.0f}));
    // Frame 31 is time 30/120 s, a quarter of the way: 120 * 0.25 = 30.
    frames(31, kDt);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    // Passing false pauses the actions instead of stopping them, so the move is still counted 100
    // frames later and the node has not moved on.
    node->removeFromParentAndCleanup(false);
    frames(100, kDt);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene_->addChild(node.get());
    // The resumed move gets no second frame at time 0. It has 90 of its 120 steps left, so after
    // 89 it is still running and the next one ends it.
    frames(89, kDt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(kDt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 120.0f);
}

// Clean-up reaches the children too: of the three actions two belong to the node and one to its
// child, and the manager's total must drop to 0.
TEST_F(ActionNode, RemovalWithCleanupStopsEveryActionForGoodAndFreesTheNode) {
    CountedNode* node = addNode();
    CountedNode* child = CountedNode::create();
    node->addChild(child);
    node->runAction(MoveBy::create(1.0f, {120.0f, 0.0f}));
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10.0f)));
    child->runAction(RepeatForever::create(FadeOut::create(0.1f)));
    frames(10, kDt);
    ASSERT_EQ(manager().getNumberOfRunningActions(), 3u);

    node->removeFromParent();
    // The plain pointer can still be used here because the node is let go with the frame's
    // deferred releases, not inside removeFromParent(). After the next frame it must not be
    // touched.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
    frame(kDt);
    EXPECT_EQ(CountedNode::alive, 0);
}

// Neither a parent nor a RefPtr holds this node, so its registered action is what keeps it alive.
// As it is off stage the sequence is paused, and the five frames do not advance it.
TEST_F(ActionNode, ANodeHeldOnlyByItsActionsStaysAliveWhileTheyRun) {
    CountedNode* node = CountedNode::create();
    node->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.1f, {1.0f, 0.0f})));
    frames(5, kDt);
    EXPECT_EQ(CountedNode::alive, 1);
    node->stopAllActions();
    // Still usable right after: it goes with the frame's deferred releases.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->setPosition(1.0f, 1.0f);
    frame(kDt);
    EXPECT_EQ(CountedNode::alive, 0);
}

// --- call-backs that stop or remove -----------------------------------------------------------------

TEST_F(ActionNode, StopAllActionsFromACallbackStopsTheRestOfTheSequenceAndTheOthers) {
    // The call-back stops the very sequence that is calling it, so the stepping code must cope
    // with its action being taken away in the middle of a step.
    Node* node = addNode();
    bool after = false;
    // The lambdas capture locals by reference. That works because the frames that call them run
    // inside this test body.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { node->stopAllActions(); }),
                                     MoveBy::create(0.5f, {50.0f, 0.0f}), CallFunc::create([&] { after = true; })));
    node->runAction(RotateBy::create(1.0f, 120.0f));
    frames(13, kDt);  // the call-back runs in frame 13
    // The value is read, not fixed in advance: at 120 degrees a second it is at most 12 by time
    // 12/120 s. What matters is that it stays the same from here on.
    float rotationAtStop = node->getRotation();
    EXPECT_GT(rotationAtStop, 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // 200 frames are more than the 0.5 s move and the 1 s rotation would need, so anything left
    // running would show in the checks below.
    frames(200, kDt);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(node->getRotation(), rotationAtStop);
}

TEST_F(ActionNode, AnEndlessActionCanStopItselfFromItsOwnCallback) {
    Node* node = addNode();
    int calls = 0;
    // Declared before the action is made, because the lambda captures it by reference and
    // runAction() fills it in afterwards. The first call comes only in a later frame, when the
    // pointer is set.
    Action* forever = nullptr;
    forever = node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                                                         if (++calls == 3) node->stopAction(forever);
                                                                     }))));
    // A cycle is 6 frames, so the third call comes in frame 1 + 3 * 6 = 19. If the stop failed,
    // the remaining frames would give about 30 more calls.
    frames(200, kDt);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The new action is added to a node whose actions have just been cleared, while the manager is
// still stepping that node. It must neither be lost with the old ones nor be stepped in the same
// frame.
TEST_F(ActionNode, StopAllThenRunFromACallbackStartsTheNewActionInTheNextFrame) {
    Node* node = addNode();
    int frameNo = 0;
    int doneInFrame = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(
                                             Sequence::create(MoveBy::create(1.0f, {10.0f, 0.0f}),
                                                              CallFunc::create([&] { doneInFrame = frameNo; })));
                                     })));
    // The loop variable doubles as the frame number that the inner call-back records, which is why
    // it lives outside the loop.
    for (frameNo = 1; frameNo <= 200; ++frameNo) frame(kDt);
    // Called in frame 13; the new move's time 0 is frame 14.
    EXPECT_EQ(doneInFrame, 13 + 121);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

// The move ends in frame 61 and the call-back runs in that same frame. Removal cleans up, so the
// second half of the sequence is dropped although it is the sequence that made the call.
TEST_F(ActionNode, RemovingTheNodeFromItsOwnCallbackEndsItsActions) {
    CountedNode* node = addNode();
    bool after = false;
    node->runAction(Sequence::create(MoveBy::create(0.5f, {10.0f, 0.0f}),
                                     CallFunc::create([&] { node->removeFromParent(); }),
                                     MoveBy::create(0.5f, {10.0f, 0.0f}), CallFunc::create([&] { after = true; })));
    frames(61, kDt);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
    // Long enough for the second move and the last call-back to have happened if the sequence had
    // gone on, and for the node to be released.
    frames(100, kDt);
    EXPECT_FALSE(after);
    EXPECT_EQ(CountedNode::alive, 0);
}

// RemoveSelf without an argument removes with clean-up, unlike the create(false) used further
// down.
TEST_F(ActionNode, RemoveSelfInASequenceEndsTheSequenceThere) {
    CountedNode* node = addNode();
    bool after = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { after = true; }), MoveBy::create(0.5f, {10.0f, 0.0f})));
    // The delay ends in frame 13. Instant parts run in the frame they are reached, so without the
    // stop the call-back behind RemoveSelf would already have set the flag here.
    frames(13, kDt);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_FALSE(after);
    frames(100, kDt);
    EXPECT_FALSE(after);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(ActionNode, RemoveSelfInASpawnStopsTheOtherParts) {
    CountedNode* node = addNode();
    bool after = false;
    // Order matters: RemoveSelf is the first part, so the call-back after it must be skipped
    // although both are due in the first frame.
    node->runAction(Spawn::create(RemoveSelf::create(), CallFunc::create([&] { after = true; }),
                                  MoveBy::create(0.5f, {10.0f, 0.0f})));
    frames(100, kDt);
    EXPECT_FALSE(after);
    EXPECT_EQ(CountedNode::alive, 0);
}

// Without clean-up the sequence is paused at the point it had reached, not stopped. The RefPtr
// keeps the node for the return.
TEST_F(ActionNode, RemoveSelfWithoutCleanupKeepsTheRestForWhenTheNodeIsBack) {
    RefPtr<Node> node = addNode();
    node->runAction(Sequence::create(RemoveSelf::create(false), MoveBy::create(0.5f, {10.0f, 0.0f})));
    frames(100, kDt);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    // Re-adding resumes the sequence behind RemoveSelf. That part is not run again, otherwise the
    // node would leave once more and the move would not finish.
    scene_->addChild(node.get());
    frames(61, kDt);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Both actions are due in the first frame and the first node's was started earlier, so it is
// stepped first. It removes a node that the manager has yet to reach in the same pass.
TEST_F(ActionNode, ACallbackThatRemovesALaterNodeKeepsThatNodesActionsFromRunning) {
    Node* first = addNode();
    CountedNode* second = addNode();
    int secondCalls = 0;
    first->runAction(CallFunc::create([&] { second->removeFromParent(); }));
    second->runAction(RepeatForever::create(CallFunc::create([&] { ++secondCalls; })));
    frames(5, kDt);
    EXPECT_EQ(secondCalls, 0);
    // The first node's instant has finished and the second node's actions were cleaned up, so the
    // total is 0.
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

// Pausing from inside the step must not keep the instant from counting as done. If it stayed
// registered as unfinished, resume() would call it a second time.
TEST_F(ActionNode, ACallbackThatPausesItsNodeIsNotCalledAgainOnResume) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(CallFunc::create([&] {
        ++calls;
        node->pause();
    }));
    frames(3, kDt);
    node->resume();
    frames(3, kDt);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionNode, ActionsStartedDuringAFrameAllBeginInTheNextOne) {
    // One started by an action's call-back (stepped before updates), one by a timer (after them).
    Node* a = addNode();
    Node* b = addNode();
    // After this frame the count on the node is 1: the instant has ended and the move it started
    // remains.
    a->runAction(CallFunc::create([&] { a->runAction(MoveBy::create(0.5f, {1.0f, 0.0f})); }));
    b->scheduleOnce([&](float) { b->runAction(MoveBy::create(0.5f, {1.0f, 0.0f})); }, 0.0f, "start");
    frame(kDt);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    int n = 0;
    while ((a->getNumberOfRunningActions() > 0 || b->getNumberOfRunningActions() > 0) && n < 200) {
        frame(kDt);
        ++n;
        // Comparing the counts frame by frame shows that both moves end together, which the total
        // of 61 alone would not.
        EXPECT_EQ(a->getNumberOfRunningActions(), b->getNumberOfRunningActions()) << "frame " << n;
    }
    EXPECT_EQ(n, 61);
}

// --- misuse -----------------------------------------------------------------------------------------

TEST_F(ActionNode, AnActionAlreadyRunningIsNotStartedOnASecondNode) {
    Node* first = addNode();
    Node* second = addNode();
    MoveBy* move = MoveBy::create(0.5f, {10.0f, 0.0f});
    first->runAction(move);
    // Capturing begins after the first runAction(), so the one expected line comes from the
    // second.
    LogCapture log;
    second->runAction(move);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("already running"));
    // The refused call must leave the first run untouched: it ends on time at 10 while the second
    // node stays at 0.
    frames(61, kDt);
    EXPECT_EQ(first->getPositionX(), 10.0f);
    EXPECT_EQ(second->getPositionX(), 0.0f);
}

TEST_F(ActionNode, AFinishedActionCanRunAgain) {
    Node* node = addNode();
    // The RefPtr keeps the action after its first run, when the manager has let go of it.
    RefPtr<MoveBy> move = MoveBy::create(0.25f, {10.0f, 0.0f});
    node->runAction(move.get());
    frames(31, kDt);
    ASSERT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(move.get());
    frames(31, kDt);
    // MoveBy is relative and takes its start anew on the second run: from 10 by another 10 to 20.
    EXPECT_EQ(node->getPositionX(), 20.0f);
}

// Null parts are dropped rather than failing the whole sequence: three entries with one null give
// an action count of 2, and the call-back after the gap is still reached. With nothing left to
// run, create() returns null instead.
TEST_F(ActionNode, NullPartsAreLeftOutWithOneLineAndAnEmptySequenceIsNotMade) {
    Node* node = addNode();
    int calls = 0;
    LogCapture log;
    Sequence* seq =
        Sequence::create({MoveBy::create(0.25f, {10.0f, 0.0f}), nullptr, CallFunc::create([&] { ++calls; })});
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->getActionCount(), 2u);
    EXPECT_EQ(log.lineCount(), 1);
    node->runAction(seq);
    frames(31, kDt);
    EXPECT_EQ(calls, 1);

    // These calls come after the log line count was checked, so what they log does not matter to
    // it.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

// A node that offers a percentage through ProgressTarget, the interface the progress actions write
// to. It starts at 25, so that a ProgressTo can be seen to begin from the node's current value.
class PercentNode : public Node, public ProgressTarget {
public:
    static PercentNode* create() { return createWithInit<PercentNode>(); }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 25.0f;
};

TEST_F(ActionNode, ProgressActionsDriveAPercentageAndIgnoreNodesWithout) {
    PercentNode* bar = PercentNode::create();
    scene_->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 75.0f));
    // Time 30/120 s is half of the 0.5 s, so the value is half-way from 25 to 75.
    frames(31, kDt);
    EXPECT_NEAR(bar->percentage, 50.0f, 1e-3f);
    frames(30, kDt);
    EXPECT_EQ(bar->percentage, 75.0f);
    // The reverse of 20 to 40 runs from 40 to 20, so the first frame, at time 0, already sets 40.
    bar->runAction(ProgressFromTo::create(0.5f, 20.0f, 40.0f)->reverse());
    frame(kDt);
    EXPECT_EQ(bar->percentage, 40.0f);

    Node* plain = addNode();
    LogCapture log;
    plain->runAction(ProgressTo::create(0.5f, 75.0f));
    // The action runs for 61 frames, yet the missing percentage is reported once, not in each
    // frame, and the action still comes to its end.
    frames(70, kDt);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// --- tags, clones, reverses --------------------------------------------------------------------------

TEST_F(ActionNode, ActionsAreFoundAndStoppedByTag) {
    Node* node = addNode();
    Action* blink = RepeatForever::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f)));
    blink->setTag(7);
    node->runAction(blink);
    node->runAction(MoveBy::create(1.0f, {10.0f, 0.0f}));
    EXPECT_EQ(node->getActionByTag(7), blink);
    // Stops the tagged action and leaves the untagged move, hence the count of 1.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionNode, AClonedSequenceRunsOnAnotherNodeOnItsOwn) {
    Node* a = addNode();
    Node* b = addNode();
    int calls = 0;
    Sequence* seq = Sequence::create(MoveBy::create(0.5f, {10.0f, 0.0f}), CallFunc::create([&] { ++calls; }));
    a->runAction(seq);
    frames(30, kDt);
    // The original is at time 29/120 s when it is cloned. The clone does not take over that
    // progress but starts from its own time 0.
    b->runAction(seq->clone());
    frames(31, kDt);
    EXPECT_EQ(a->getPositionX(), 10.0f);
    EXPECT_EQ(calls, 1);
    // The clone has had 31 frames, time 30/120 s, and is half-way through its 0.5 s.
    EXPECT_NEAR(b->getPositionX(), 5.0f, 1e-3f);
    frames(30, kDt);
    EXPECT_EQ(b->getPositionX(), 10.0f);
    // The clone carries the same call-back, so both runs raise the one counter.
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionNode, ReversesUndoTheirActions) {
    struct Case {
        const char* name;
        RefPtr<FiniteTimeAction> action;  // kept past the frames that drain the pool
    };
    const std::vector<Case> cases = {
        {"MoveBy", MoveBy::create(0.25f, {8.0f, -4.0f})},
        {"JumpBy", JumpBy::create(0.25f, {8.0f, 0.0f}, 20.0f, 3)},
        {"ScaleBy", ScaleBy::create(0.25f, 2.0f, 4.0f)},
        {"RotateBy", RotateBy::create(0.25f, 45.0f)},
        {"SkewBy", SkewBy::create(0.25f, 10.0f, 20.0f)},
        {"TintBy", TintBy::create(0.25f, -50, 0, 0)},
        {"Repeat", Repeat::create(MoveBy::create(0.125f, {2.0f, 0.0f}), 3)},
        {"Spawn", Spawn::create(MoveBy::create(0.25f, {4.0f, 0.0f}), RotateBy::create(0.125f, 30.0f))},
        {"EaseBounceOut", EaseBounceOut::create(MoveBy::create(0.25f, {16.0f, 0.0f}))},
        {"Hide", Hide::create()},
    };
    // A fresh node for each case, so whatever one reverse failed to undo cannot spoil the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // Action and reverse run back to back, so a correct pair leaves the node at its defaults.
        // The longest, Repeat, takes 2 * 3 * 0.125 s = 0.75 s or 91 frames, well within 200.
        node->runAction(Sequence::create(c.action.get(), c.action->reverse()));
        frames(200, kDt);
        EXPECT_EQ(node->getPosition(), Vec2());
        EXPECT_EQ(node->getScaleX(), 1.0f);
        EXPECT_EQ(node->getScaleY(), 1.0f);
        EXPECT_EQ(node->getRotation(), 0.0f);
        EXPECT_EQ(node->getSkewX(), 0.0f);
        EXPECT_EQ(node->getColor(), Color3B::WHITE);
        EXPECT_TRUE(node->isVisible());
    }
}

TEST_F(ActionNode, VisibilityAndPlacementAreInstant) {
    Node* node = addNode();
    // The instants fall due in three frames: Hide in frame 1, the first toggle and Place in frame
    // 13, the last toggle in frame 25.
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), ToggleVisibility::create(),
                                     Place::create({3.0f, 4.0f}), DelayTime::create(0.1f), ToggleVisibility::create()));
    frame(kDt);
    EXPECT_FALSE(node->isVisible());
    frames(12, kDt);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(3.0f, 4.0f));
    frames(12, kDt);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionNode, FlipsMirrorSpritesAndLeaveOtherNodesAlone) {
    Sprite* sprite = Sprite::create();
    scene_->addChild(sprite);
    // The reverse of a flip to true is a flip to false, not a toggle; it comes after the delay, in
    // frame 13.
    sprite->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), DelayTime::create(0.1f),
                                       FlipX::create(true)->reverse()));
    frame(kDt);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    frames(12, kDt);
    EXPECT_FALSE(sprite->isFlippedX());

    Node* plain = addNode();
    LogCapture log;
    // A plain node cannot be flipped: the action logs one line and ends like any other instant.
    plain->runAction(FlipX::create(true));
    frame(kDt);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionNode, TheResetDirectorLeavesNoActionOrNodeBehind) {
    for (int i = 0; i < 20; ++i) {
        // Odd numbers go on stage and run. Even ones stay off stage, paused and held by nothing
        // but their action, so the reset has to release both kinds.
        CountedNode* node = i % 2 ? addNode() : CountedNode::create();
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.1f, {1.0f, 0.0f}), CallFuncN::create([](Node* n) { n->setRotation(1.0f); }))));
    }
    frames(30, kDt);
    // Paused actions count as well, so the total is 20 although half of the nodes never enter the
    // scene.
    EXPECT_EQ(manager().getNumberOfRunningActions(), 20u);
    // TearDown resets the director and checks that every node is gone.
}

}  // namespace
