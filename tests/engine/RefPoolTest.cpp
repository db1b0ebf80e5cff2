/*
 * Checks who keeps a reference-counted object alive and when it dies. A created object starts with
 * one reference that the autorelease pool drops when a frame ends; parents, RefPtrs and actions
 * add their own. The tests run frames to drain the pool, then read the reference count or a static
 * count of living objects to see which owners remain.
 */
#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/support/CoreFixture.h"

using namespace qe;
using qe::test::CountedNode;

namespace {

class RefPool : public qe::test::DirectorTest {};

// A pooled object that, when it dies, pools another one: the drain must take that one too.
class ChainedRef : public Ref {
public:
    explicit ChainedRef(int depth) : depth_(depth) { ++alive; }
    ~ChainedRef() override {
        --alive;
        // Each death pools an object one level shallower, so a depth of 3 gives four objects in
        // turn, and depth 0 ends the chain.
        if (depth_ > 0) makeAutoreleased<ChainedRef>(depth_ - 1);
    }
    static inline int alive = 0;

private:
    int depth_;
};

// An action that never ends and does nothing.
class EndlessAction : public Action {
public:
    Action* clone() const override { return makeAutoreleased<EndlessAction>(); }
    bool isDone() const override { return false; }
    void step(float) override {}
};

}  // namespace

TEST_F(RefPool, CreateHandsTheObjectToThePoolWhichDropsItAfterTheFrame) {
    CountedNode* node = CountedNode::create();
    EXPECT_EQ(node->referenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::shared().contains(node));
    EXPECT_EQ(CountedNode::alive, 1);
    frame(1.0f / 60);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
}

TEST_F(RefPool, AParentKeepsItsChildren) {
    Scene* scene = startScene();
    CountedNode* child = CountedNode::create();
    scene->addChild(child);
    frames(3, 1.0f / 60);
    EXPECT_EQ(CountedNode::alive, 1);
    // The pool let go in the first frame, so the one remaining reference is the parent's.
    EXPECT_EQ(child->referenceCount(), 1u);

    // The reference from create() is long gone, so the removal itself has to keep the node alive
    // until the frame ends.
    child->removeFromParent();
    EXPECT_EQ(CountedNode::alive, 1) << "a removed node lives to the end of the frame";
    frame(1.0f / 60);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(RefPool, ARefPtrKeepsTheObjectAndLetsGoOnReset) {
    RefPtr<CountedNode> held = CountedNode::create();
    // Drains the pool first, so the counts below are those of the RefPtrs alone.
    frame(0.0f);
    EXPECT_EQ(CountedNode::alive, 1);
    EXPECT_EQ(held->referenceCount(), 1u);

    RefPtr<CountedNode> copy = held;
    EXPECT_EQ(held->referenceCount(), 2u);
    RefPtr<Node> base = copy;  // converting copy
    EXPECT_EQ(held->referenceCount(), 3u);
    // A move hands the reference over: copy becomes empty and the count stays at 3.
    RefPtr<CountedNode> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(held->referenceCount(), 3u);

    base.reset();
    moved = nullptr;
    EXPECT_EQ(CountedNode::alive, 1);
    // base and moved have let go by now, so this is the last owner and the object dies at once,
    // without a frame.
    held.reset();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(RefPool, RefPtrSelfAssignmentKeepsTheObject) {
    RefPtr<CountedNode> held = CountedNode::create();
    frame(0.0f);
    RefPtr<CountedNode>& alias = held;
    // Letting go of the old pointer before retaining the new one would destroy the object here,
    // since both are the same and the count is 1.
    held = alias;
    EXPECT_EQ(CountedNode::alive, 1);
    EXPECT_EQ(held->referenceCount(), 1u);
}

TEST_F(RefPool, TheActionManagerKeepsANodeWithActions) {
    Scene* scene = startScene();
    CountedNode* node = CountedNode::create();
    scene->addChild(node);
    node->runAction(makeAutoreleased<EndlessAction>());
    // Taken off the stage without clean-up: only its action holds it now.
    node->removeFromParentAndCleanup(false);
    // These frames drain the pool, which leaves the running action as the reason the node is still
    // alive.
    frames(2, 0.25f);
    EXPECT_EQ(CountedNode::alive, 1);
    node->cleanup();  // stops the action, the last owner, in the middle of the call (ASan checks)
    frame(0.0f);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(RefPool, ObjectsPooledDuringTheDrainAreDrainedToo) {
    // The counter is static and outlives a single test, so it is set to a known start.
    ChainedRef::alive = 0;
    makeAutoreleased<ChainedRef>(3);
    EXPECT_EQ(ChainedRef::alive, 1);
    AutoreleasePool::shared().clear();
    EXPECT_EQ(ChainedRef::alive, 0);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
}

TEST_F(RefPool, ASubtreeDiesWithItsRoot) {
    {
        RefPtr<CountedNode> root = CountedNode::create();
        CountedNode* mid = CountedNode::create();
        root->addChild(mid);
        mid->addChild(CountedNode::create());
        // After the drain, mid and the node below it are held only by their parents, so the end of
        // the block must bring down the whole chain.
        frame(0.0f);
        EXPECT_EQ(CountedNode::alive, 3);
    }
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(RefPool, ANodeThatDiesUncleanedLeavesNoTimersOrListeners) {
    {
        RefPtr<CountedNode> loose = CountedNode::create();
        // The node is never put on a stage or cleaned up, so its destruction alone has to drop the
        // timer and the listener.
        loose->schedule([](float) {}, 0.5f, "tick");
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, loose.get());
        EXPECT_EQ(director().getEventDispatcher().listenerCount(), 1u);
    }
    frame(0.0f);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(director().getEventDispatcher().listenerCount(), 0u);
    // A new node at the same address must not inherit the dead one's timer.
    RefPtr<Node> fresh = Node::create();
    EXPECT_FALSE(fresh->isScheduled("tick"));
    frames(4, 0.25f);  // the scheduler runs with nothing pointing at freed memory (ASan checks)
}

TEST_F(RefPool, DirectorResetReleasesTheSceneGraph) {
    Scene* scene = startScene();
    for (int i = 0; i < 5; ++i) {
        CountedNode* node = CountedNode::create();
        node->schedule([](float) {}, 0.1f, "t");
        scene->addChild(node);
    }
    frame(0.5f);
    EXPECT_EQ(CountedNode::alive, 5);
    // Called without a frame after it, so the nodes must go as part of the reset, with their
    // timers still scheduled.
    Director::reset();
    EXPECT_EQ(CountedNode::alive, 0);
}
