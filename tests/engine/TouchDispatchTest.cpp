/*
 * Touches and keys are pushed straight into the director's EventDispatcher, and the tests compare
 * which listener callbacks ran, and in what order, with an expected list. TouchRecorder builds
 * listeners whose callbacks append to one shared log, so the log shows both delivery and order. A
 * test starts a scene, hangs listeners on nodes or on fixed priorities, then injects touch phases
 * under a finger id. What a listener returns from its begin decides whether later phases of that
 * finger reach it. The log is not emptied between touches, so a test with several stages clears it
 * in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/support/CoreFixture.h"

using namespace qe;
using qe::test::CountedNode;

namespace {

enum class Claim { No, Yes };
enum class Swallow { No, Yes };

// Injects touches and records which listener saw what, as "name:phase" lines in order.
class TouchRecorder {
public:
    // Looked up at each call, so the recorder keeps no reference that could outlast the
    // Director::reset in the fixture's TearDown.
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

    // Builds a listener without registering it. The claim is fixed here, since it is the value the
    // begin callback returns, while swallowing is a property of the listener that can be switched
    // later. The callbacks capture the recorder's address, so the recorder must stay in place
    // while touches are injected.
    EventListenerTouchOneByOne* make(const std::string& name, Claim claim, Swallow swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow == Swallow::Yes);
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim == Claim::Yes;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return listener;
    }

    // The listener's turn follows from where the node is drawn, not from when it was registered.
    // The pointer returned is not an owning one: it is there for tests that swap a callback,
    // change a setting or remove the listener.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, Claim claim = Claim::No,
                                       Swallow swallow = Swallow::No) {
        auto* listener = make(name, claim, swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Negative priorities run before the scene graph and positive ones after it, lowest first.
    // Zero is not kept as a priority of its own: it is filed as 1 and logs a line.
    EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, Claim claim = Claim::No,
                                            Swallow swallow = Swallow::No) {
        auto* listener = make(name, claim, swallow);
        dispatcher().addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // The default positions differ from phase to phase, so a touch sent with defaults really
    // travels. The id names the finger and must be the same in all phases of one touch.
    void began(int id = 0, Vec2 at = {10, 10}) { dispatcher().touchBegan(id, at); }
    void moved(int id = 0, Vec2 at = {12, 12}) { dispatcher().touchMoved(id, at); }
    void ended(int id = 0, Vec2 at = {14, 14}) { dispatcher().touchEnded(id, at); }
    void tap(int id = 0) {
        began(id);
        moved(id);
        ended(id);
    }

    // The names that saw the begin, in the order they saw it.
    std::vector<std::string> beganOrder() const {
        std::vector<std::string> names;
        // The 6 is the length of ":began", so "left:began" becomes "left".
        for (const std::string& line : log)
            if (line.ends_with(":began")) names.push_back(line.substr(0, line.size() - 6));
        return names;
    }

    // Public because tests clear it between stages, and because replacement callbacks have to
    // write their own lines into it.
    std::vector<std::string> log;
};

class TouchDispatch : public qe::test::DirectorTest {
protected:
    // The parent keeps the node alive, so the raw pointer is good only while the node stays in the
    // tree. A child added later at the same z is drawn later, and so hears touches earlier.
    Node* addTo(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // GoogleTest builds a new fixture object for each test, so the log starts empty every time.
    TouchRecorder touches;
};

using Log = std::vector<std::string>;

}  // namespace

// Position plays no part in delivery: a listener that cares where the touch is must check for
// itself in its begin callback. Both nodes have z 0, so the one added last, "right", is asked
// first.
TEST_F(TouchDispatch, EveryListenerSeesTheBeginWithoutAHitTest) {
    Scene* scene = startScene();
    Node* left = addTo(scene);
    left->setContentSize({10, 10});
    Node* right = addTo(scene);
    right->setPosition(500, 500);
    right->setContentSize({10, 10});
    touches.listen(left, "left");
    touches.listen(right, "right");
    touches.began(0, {300, 900});  // inside neither
    touches.moved();
    touches.ended();
    EXPECT_EQ(touches.log, (Log{"right:began", "left:began"})) << "nobody claimed: no moves, no end";
}

// The front listener is asked first and declines, which costs it the rest of the touch but leaves
// the one behind free to claim.
TEST_F(TouchDispatch, OnlyTheClaimantsGetTheMovesAndTheEnd) {
    Scene* scene = startScene();
    touches.listen(addTo(scene), "back", Claim::Yes);
    touches.listen(addTo(scene), "front", Claim::No);
    touches.tap();
    EXPECT_EQ(touches.log, (Log{"front:began", "back:began", "back:moved", "back:ended"}));
}

// Hiding takes both a claim and the swallow flag on the same listener. The back listener then does
// not even see the begin, so it has no chance to claim.
TEST_F(TouchDispatch, SwallowingHidesAClaimedTouchFromTheLayersBehind) {
    Scene* scene = startScene();
    Node* backLayer = addTo(scene, 1);
    Node* frontLayer = addTo(scene, 2);
    touches.listen(backLayer, "back", Claim::Yes);
    auto* front = touches.listen(frontLayer, "front", Claim::Yes, Swallow::Yes);
    touches.tap();
    EXPECT_EQ(touches.log, (Log{"front:began", "front:moved", "front:ended"}));

    // Without swallowing both claim, and both follow the touch, front first.
    touches.log.clear();
    // The flag can be changed on a registered listener and counts from the next touch, with no
    // need to register again.
    front->setSwallowTouches(false);
    touches.tap();
    EXPECT_EQ(touches.log,
              (Log{"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}));
}

// The swallow flag has no effect until the begin returns true, so here the touch passes on to the
// back listener as usual.
TEST_F(TouchDispatch, ASwallowingListenerThatDoesNotClaimHidesNothing) {
    Scene* scene = startScene();
    touches.listen(addTo(scene, 1), "back", Claim::Yes);
    touches.listen(addTo(scene, 2), "front", Claim::No, Swallow::Yes);
    touches.tap();
    EXPECT_EQ(touches.log, (Log{"front:began", "back:began", "back:moved", "back:ended"}));
}

// Stopping propagation works without a claim. The front returns false and the back, which would
// have claimed, is never asked, so the touch has no claimant and the log ends after one line.
TEST_F(TouchDispatch, StoppingPropagationInTheBeginStopsTheListenersBehind) {
    Scene* scene = startScene();
    touches.listen(addTo(scene, 1), "back", Claim::Yes);
    auto* front = touches.listen(addTo(scene, 2), "front");
    // This replaces the recorder's callback, so it has to write the log line itself.
    front->onTouchBegan = [this](Touch*, Event* event) {
        touches.log.push_back("front:began");
        event->stopPropagation();
        return false;
    };
    touches.tap();
    EXPECT_EQ(touches.log, (Log{"front:began"}));
}

// --- order -----------------------------------------------------------------------------------------

TEST_F(TouchDispatch, SceneGraphListenersGoFrontToBackInDrawingOrder) {
    // By z and order of adding, the drawing order is back, backDeep, middleA, middleB, frontUnder,
    // front, frontChild. The expected list is exactly the reverse.
    Scene* scene = startScene();
    Node* back = addTo(scene, 1);     // drawn first of the layers
    Node* front = addTo(scene, 5);    // drawn last of the layers
    Node* middleA = addTo(scene, 3);  // equal z: added first, drawn first
    Node* middleB = addTo(scene, 3);
    Node* frontChild = addTo(front, 0);         // drawn after its parent
    Node* frontUnder = addTo(front, -1);        // drawn before its parent
    // Z is compared among siblings only. The two nines count inside the back layer, so they do not
    // lift this node above the front layer with its 5.
    Node* backDeep = addTo(addTo(back, 9), 9);  // deep, but inside the back layer
    // Registration order is deliberately unrelated to the drawing order.
    touches.listen(backDeep, "backDeep");
    touches.listen(middleA, "middleA");
    touches.listen(frontUnder, "frontUnder");
    touches.listen(back, "back");
    touches.listen(frontChild, "frontChild");
    touches.listen(middleB, "middleB");
    touches.listen(front, "front");
    touches.began();
    EXPECT_EQ(touches.beganOrder(),
              (Log{"frontChild", "front", "frontUnder", "middleB", "middleA", "backDeep", "back"}));
}

// Raising a from 1 to 3 takes it past b at 2. Finger 0 is ended first and finger 1 used
// afterwards, so the second begin does not meet a touch that is still down.
TEST_F(TouchDispatch, ReorderingANodeReordersItsListener) {
    Scene* scene = startScene();
    Node* a = addTo(scene, 1);
    Node* b = addTo(scene, 2);
    touches.listen(a, "a");
    touches.listen(b, "b");
    touches.began(0);
    touches.ended(0);
    EXPECT_EQ(touches.beganOrder(), (Log{"b", "a"}));

    touches.log.clear();
    a->setLocalZOrder(3);
    touches.began(1);
    EXPECT_EQ(touches.beganOrder(), (Log{"a", "b"})) << "the order follows z changes made after registration";
}

// Between nodes the one drawn last goes first, but on a single node the listener registered first
// goes first. The node at z -1 is drawn before the other and so comes last.
TEST_F(TouchDispatch, SeveralListenersOnOneNodeKeepRegistrationOrder) {
    Scene* scene = startScene();
    Node* node = addTo(scene);
    touches.listen(node, "first");
    touches.listen(node, "second");
    touches.listen(addTo(scene, -1), "behind");
    touches.began();
    EXPECT_EQ(touches.beganOrder(), (Log{"first", "second", "behind"}));
}

// Equal priorities keep their registration order, so the three listeners that end up at 1 run as
// plus1, plus1again, zeroBecomesOne. The scene graph listener sits between -1 and 1 although it
// was registered in the middle.
TEST_F(TouchDispatch, FixedPrioritiesGoAroundTheSceneGraph) {
    Scene* scene = startScene();
    touches.listenFixed(3, "plus3");
    touches.listenFixed(-1, "minus1");
    touches.listen(addTo(scene), "graph");
    touches.listenFixed(1, "plus1");
    touches.listenFixed(-5, "minus5");
    touches.listenFixed(1, "plus1again");
    {
        // The block limits the capture to this one registration, so the single line counted must
        // come from the priority 0.
        LogCapture log;
        touches.listenFixed(0, "zeroBecomesOne");
        EXPECT_EQ(log.lineCount(), 1);
    }
    touches.began();
    EXPECT_EQ(touches.beganOrder(),
              (Log{"minus5", "minus1", "graph", "plus1", "plus1again", "zeroBecomesOne", "plus3"}));
}

// Fixed listeners and scene graph listeners share one chain, so a claim with swallowing at -10
// also keeps the touch from every node's listener behind it.
TEST_F(TouchDispatch, AFixedListenerThatSwallowsFirstHidesTheSceneGraph) {
    Scene* scene = startScene();
    touches.listen(addTo(scene), "graph", Claim::Yes);
    touches.listenFixed(-10, "modal", Claim::Yes, Swallow::Yes);
    touches.tap();
    EXPECT_EQ(touches.log, (Log{"modal:began", "modal:moved", "modal:ended"}));
}

// --- life cycle ------------------------------------------------------------------------------------

TEST_F(TouchDispatch, ListenersOfANodeOffTheStageGetNothing) {
    Scene* scene = startScene();
    // The RefPtr keeps the node alive during the stretches in which it has no parent.
    RefPtr<Node> loose = Node::create();
    touches.listen(loose.get(), "loose", Claim::Yes);
    touches.tap();
    EXPECT_TRUE(touches.log.empty());

    scene->addChild(loose.get());
    touches.tap(1);
    EXPECT_EQ(touches.log, (Log{"loose:began", "loose:moved", "loose:ended"}));

    // Leaving the stage pauses the listener; coming back resumes it.
    touches.log.clear();
    // Passing false skips the clean-up, so the listener stays registered, as the count of 1 below
    // shows, and is merely silent.
    loose->removeFromParentAndCleanup(false);
    touches.tap(2);
    EXPECT_TRUE(touches.log.empty());
    EXPECT_EQ(touches.dispatcher().listenerCount(), 1u);
    scene->addChild(loose.get());
    touches.tap(3);
    EXPECT_EQ(touches.log.size(), 3u);

    // Removal with clean-up drops the listener for good.
    touches.log.clear();
    loose->removeFromParent();
    EXPECT_EQ(touches.dispatcher().listenerCount(), 0u);
    // Adding the node again does not bring the listener back; it would have to be registered anew.
    scene->addChild(loose.get());
    touches.tap(4);
    EXPECT_TRUE(touches.log.empty());
}

// Leaving the stage ends the claim without a notice: the log has no "cancelled" line, so a
// listener cannot rely on one to tidy up here.
TEST_F(TouchDispatch, AClaimantThatLeavesTheStageMidTouchGetsNoMore) {
    Scene* scene = startScene();
    RefPtr<Node> node = Node::create();
    scene->addChild(node.get());
    touches.listen(node.get(), "node", Claim::Yes);
    touches.began();
    node->removeFromParentAndCleanup(false);
    touches.moved();
    touches.ended();
    EXPECT_EQ(touches.log, (Log{"node:began"}));
}

TEST_F(TouchDispatch, ANodeCanRemoveItselfInItsOwnBegin) {
    Scene* scene = startScene();
    CountedNode* doomed = CountedNode::create();
    scene->addChild(doomed, 5);
    auto* listener = touches.listen(doomed, "doomed", Claim::Yes);
    // Removing the node here unregisters the listener while the dispatcher is still inside its
    // callback. The dispatcher must therefore cope with its list changing during the walk and must
    // not record a claim for a listener that is gone.
    listener->onTouchBegan = [this, doomed](Touch*, Event*) {
        touches.log.push_back("doomed:began");
        doomed->removeFromParent();
        return true;  // claimed, but the listener is gone: nothing follows
    };
    touches.listen(addTo(scene, 1), "behind", Claim::Yes);
    touches.tap();
    EXPECT_EQ(touches.log, (Log{"doomed:began", "behind:began", "behind:moved", "behind:ended"}));
    // The frame lets the release pool drop its last reference, so the count reaches zero only
    // after it.
    frame(0.0f);
    EXPECT_EQ(CountedNode::alive, 0);
    touches.tap(1);  // nothing points at the freed node (ASan checks)
}

// The front listener runs first and removes the back one before its turn. The removal must count
// for the touch being delivered, not just for the next one.
TEST_F(TouchDispatch, AListenerRemovedDuringTheBeginGetsNothingMore) {
    Scene* scene = startScene();
    EventListenerTouchOneByOne* back = touches.listen(addTo(scene, 1), "back", Claim::Yes);
    auto* front = touches.listen(addTo(scene, 2), "front", Claim::Yes);
    front->onTouchBegan = [this, back](Touch*, Event*) {
        touches.log.push_back("front:began");
        touches.dispatcher().removeEventListener(back);
        return true;
    };
    touches.tap();
    EXPECT_EQ(touches.log, (Log{"front:began", "front:moved", "front:ended"}));
}

// Removing a claimant by hand sends it no "cancelled" either, and the other claimant of the same
// finger carries on undisturbed.
TEST_F(TouchDispatch, AClaimantRemovedMidTouchGetsNoEnd) {
    Scene* scene = startScene();
    auto* a = touches.listen(addTo(scene, 2), "a", Claim::Yes);
    touches.listen(addTo(scene, 1), "b", Claim::Yes);
    touches.began();
    touches.dispatcher().removeEventListener(a);
    touches.moved();
    touches.ended();
    EXPECT_EQ(touches.log, (Log{"a:began", "b:began", "b:moved", "b:ended"}));
}

TEST_F(TouchDispatch, ADisabledListenerHearsNothing) {
    Scene* scene = startScene();
    auto* listener = touches.listen(addTo(scene), "off", Claim::Yes);
    listener->setEnabled(false);
    touches.tap();
    EXPECT_TRUE(touches.log.empty());
}

// The claimed finger 0 gets one "cancelled" in place of its move and end. Finger 1 went down while
// input was off, so nobody claimed it, and its move and end find no receiver even though input is
// on again.
TEST_F(TouchDispatch, WithInputOffATouchIsHeldBackAndAClaimedOneIsCancelled) {
    Scene* scene = startScene();
    touches.listen(addTo(scene), "button", Claim::Yes);
    touches.began();
    touches.dispatcher().setEnabled(false);  // a transition starts
    touches.moved();
    touches.ended();
    touches.began(1);
    touches.dispatcher().setEnabled(true);
    touches.moved(1);
    touches.ended(1);
    EXPECT_EQ(touches.log, (Log{"button:began", "button:cancelled"}));
}

// The finger's first touch gets no end, so the second begin closes it with a cancel before
// starting over. This way each begin the listener claimed is matched by a cancel or an end.
TEST_F(TouchDispatch, ABeginForAFingerAlreadyDownCancelsTheEarlierTouch) {
    Scene* scene = startScene();
    touches.listen(addTo(scene), "button", Claim::Yes);
    touches.began(7);
    // Opened after the first begin, so the one line counted belongs to the repeated begin.
    LogCapture log;
    touches.began(7);
    touches.ended(7);
    EXPECT_EQ(touches.log, (Log{"button:began", "button:cancelled", "button:began", "button:ended"}));
    EXPECT_EQ(log.lineCount(), 1);
}

// Claims are kept per finger: finger 1 at x 100 belongs to left and finger 2 at x 500 to right. An
// x of exactly 320 would go to right.
TEST_F(TouchDispatch, EachFingerGoesToItsOwnClaimant) {
    Scene* scene = startScene();
    auto* left = touches.listen(addTo(scene), "left");
    auto* right = touches.listen(addTo(scene), "right");
    // Each claims only the touches that begin on its half of the screen.
    left->onTouchBegan = [this](Touch* t, Event*) {
        touches.log.push_back("left:began");
        return t->getLocation().x < 320;
    };
    right->onTouchBegan = [this](Touch* t, Event*) {
        touches.log.push_back("right:began");
        return t->getLocation().x >= 320;
    };
    touches.began(1, {100, 100});
    touches.began(2, {500, 100});
    // Both listeners saw both begins, whoever claimed, so those four lines are dropped to leave
    // only the phases that follow the claims.
    touches.log.clear();
    touches.moved(2, {510, 100});
    touches.moved(1, {110, 100});
    touches.ended(1, {120, 100});
    touches.ended(2, {520, 100});
    EXPECT_EQ(touches.log, (Log{"right:moved", "left:moved", "left:ended", "right:ended"}));
}

TEST_F(TouchDispatch, TheTouchKnowsWhereItStartedAndWhereItWasLast) {
    Scene* scene = startScene();
    auto* listener = touches.listen(addTo(scene), "drag", Claim::Yes);
    std::vector<Vec2> seen;
    // The list is overwritten at each move, so the check at the end sees the second one: start
    // (10, 20), previous (15, 20), now (18, 16), and the difference (3, -4).
    listener->onTouchMoved = [&](Touch* t, Event* e) {
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
        EXPECT_EQ(e->getCurrentTarget(), listener->getSceneGraphNode());
    };
    touches.began(3, {10, 20});
    touches.moved(3, {15, 20});
    touches.moved(3, {18, 16});
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {15, 20}, {18, 16}, {3, -4}}));
}

// --- keyboard --------------------------------------------------------------------------------------

TEST_F(TouchDispatch, TheBackKeyIsKeyCodeSixAndReachesRunningListenersOnly) {
    Scene* scene = startScene();
    // The number is pinned because the expected strings below contain it.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    std::vector<std::string> keys;
    // Key callbacks return nothing, so there is no claim as with touches. The name is captured by
    // value because it must outlive this helper's call.
    auto listen = [&](Node* node, std::string name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [&keys, name](KeyCode code, Event*) {
            keys.push_back(name + ":pressed " + std::to_string(static_cast<int>(code)));
        };
        listener->onKeyReleased = [&keys, name](KeyCode code, Event*) {
            keys.push_back(name + ":released " + std::to_string(static_cast<int>(code)));
        };
        touches.dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    };
    listen(addTo(scene), "room");
    // This node never joins the scene, so its listener is registered but gets no keys.
    RefPtr<Node> loose = Node::create();
    listen(loose.get(), "loose");

    EventDispatcher& dispatcher = touches.dispatcher();
    dispatcher.keyPressed(KeyCode::Back);
    dispatcher.keyReleased(KeyCode::Back);
    dispatcher.setEnabled(false);
    dispatcher.keyPressed(KeyCode::Back);  // held back during a transition
    dispatcher.setEnabled(true);
    EXPECT_EQ(keys, (std::vector<std::string>{"room:pressed 6", "room:released 6"}));
}
