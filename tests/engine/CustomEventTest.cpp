/*
 * Checks how EventDispatcher delivers custom events, which are matched by name and run their
 * listeners before dispatchCustomEvent() returns. Callbacks append a word to a shared log, and
 * each test compares that log with the expected order of calls. The tests cover changes to the
 * listener list during a dispatch, nested dispatches, and listeners tied to a node, which depend
 * on that node being in the running scene.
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

namespace {

using Log = std::vector<std::string>;

class CustomEvents : public qe::test::DirectorTest {
protected:
    EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

    // Registers a listener that logs its name, and returns it so that a test can remove it or add
    // it again. The callback keeps its own copy of name but writes to the log through this, so it
    // must not run after the fixture is gone.
    EventListenerCustom* listen(const std::string& event, const std::string& name) {
        return dispatcher().addCustomEventListener(event, [this, name](EventCustom*) { log.push_back(name); });
    }

    Log log;
};

}  // namespace

TEST_F(CustomEvents, DeliveredAtOnceToTheListenersOfThatNameInOrder) {
    listen("R1.refreshRoom", "first");
    listen("event.updatebt", "other event");
    listen("R1.refreshRoom", "second");
    listen("R1.refreshRoom", "third");
    dispatcher().dispatchCustomEvent("R1.refreshRoom");
    // Synchronous: everything has run when the call returns.
    EXPECT_EQ(log, (Log{"first", "second", "third"}));

    // Without clearing, the next comparison would have to repeat the three earlier entries.
    log.clear();
    dispatcher().dispatchCustomEvent("event.updatebt");
    dispatcher().dispatchCustomEvent("nobody listens");
    EXPECT_EQ(log, (Log{"other event"}));
}

TEST_F(CustomEvents, TheEventCarriesItsName) {
    std::string seen;
    dispatcher().addCustomEventListener("event.setAlert", [&](EventCustom* e) { seen = e->getEventName(); });
    dispatcher().dispatchCustomEvent("event.setAlert");
    EXPECT_EQ(seen, "event.setAlert");
}

TEST_F(CustomEvents, AListenerRemovedDuringADispatchGetsNothingMore) {
    // Captured by reference, because the listener it will point to is created only after the
    // remover. That order also puts the victim later in the same dispatch, so it is removed before
    // its turn comes.
    EventListenerCustom* victim = nullptr;
    dispatcher().addCustomEventListener("tick", [&](EventCustom*) {
        log.push_back("remover");
        dispatcher().removeEventListener(victim);
    });
    victim = listen("tick", "victim");
    listen("tick", "survivor");
    dispatcher().dispatchCustomEvent("tick");
    EXPECT_EQ(log, (Log{"remover", "survivor"}));
    log.clear();
    dispatcher().dispatchCustomEvent("tick");
    EXPECT_EQ(log, (Log{"remover", "survivor"}));
}

TEST_F(CustomEvents, AListenerCanRemoveItselfAndAllOfItsName) {
    // The callback needs the pointer that the call below returns, so it captures the variable by
    // reference and reads it only when the event fires.
    EventListenerCustom* self = nullptr;
    self = dispatcher().addCustomEventListener("once", [&](EventCustom*) {
        log.push_back("once");
        dispatcher().removeEventListener(self);  // the listener's own callback is running
    });
    dispatcher().dispatchCustomEvent("once");
    frame(0.0f);  // the pool lets go of the factory's reference
    dispatcher().dispatchCustomEvent("once");
    EXPECT_EQ(log, (Log{"once"}));

    listen("many", "a");
    listen("many", "b");
    listen("kept", "c");
    // Drops both listeners of "many" in one call and leaves "kept" alone. The log was not cleared,
    // so "once" still comes first in the result.
    dispatcher().removeCustomEventListeners("many");
    dispatcher().dispatchCustomEvent("many");
    dispatcher().dispatchCustomEvent("kept");
    EXPECT_EQ(log, (Log{"once", "c"}));
}

TEST_F(CustomEvents, AListenerAddedDuringADispatchWaitsForTheNextOne) {
    dispatcher().addCustomEventListener("grow", [&](EventCustom*) {
        log.push_back("adder");
        // The size is 1 only during the first dispatch, so "late" is added once. In the second
        // dispatch the adder's own entry makes it 2, and then "late" runs.
        if (log.size() == 1) listen("grow", "late");
    });
    dispatcher().dispatchCustomEvent("grow");
    EXPECT_EQ(log, (Log{"adder"}));
    dispatcher().dispatchCustomEvent("grow");
    EXPECT_EQ(log, (Log{"adder", "adder", "late"}));
}

// The inner event is not queued: its listener runs between the two log entries of the outer one.
TEST_F(CustomEvents, ADispatchFromInsideAListenerIsDeliveredAtOnce) {
    dispatcher().addCustomEventListener("outer", [&](EventCustom*) {
        log.push_back("outer:start");
        dispatcher().dispatchCustomEvent("inner");
        log.push_back("outer:end");
    });
    listen("inner", "inner");
    dispatcher().dispatchCustomEvent("outer");
    EXPECT_EQ(log, (Log{"outer:start", "inner", "outer:end"}));
}

TEST_F(CustomEvents, StoppingPropagationStopsTheListenersAfter) {
    dispatcher().addCustomEventListener("stop", [&](EventCustom* e) {
        log.push_back("stopper");
        e->stopPropagation();
    });
    // Registered after the stopper, so it comes later in the order and is the one that gets cut
    // off.
    listen("stop", "after");
    dispatcher().dispatchCustomEvent("stop");
    EXPECT_EQ(log, (Log{"stopper"}));
}

TEST_F(CustomEvents, NodeListenersHearOnlyWhileTheirNodeRuns) {
    Scene* scene = startScene();
    // The RefPtr keeps the node alive while it is out of the scene, so it can be added again
    // below.
    RefPtr<Node> room = Node::create();
    auto* listener = EventListenerCustom::create("R2.refreshRoom", [&](EventCustom*) { log.push_back("room"); });
    dispatcher().addEventListenerWithSceneGraphPriority(listener, room.get());
    dispatcher().dispatchCustomEvent("R2.refreshRoom");
    EXPECT_TRUE(log.empty());

    scene->addChild(room.get());
    dispatcher().dispatchCustomEvent("R2.refreshRoom");
    EXPECT_EQ(log, (Log{"room"}));

    // Without clean-up the listener stays registered but silent, and it hears events again once
    // the node is back in the scene.
    room->removeFromParentAndCleanup(false);
    dispatcher().dispatchCustomEvent("R2.refreshRoom");
    EXPECT_EQ(log, (Log{"room"}));
    scene->addChild(room.get());
    dispatcher().dispatchCustomEvent("R2.refreshRoom");
    EXPECT_EQ(log, (Log{"room", "room"}));

    room->removeFromParent();  // with clean-up: the listener is dropped
    // A count of 0 shows that the listener is really gone and not merely silent, as it was after
    // the first removal.
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(CustomEvents, NodeListenersComeBeforeFixedOnesFrontToBack) {
    Scene* scene = startScene();
    // Registered first but expected last, so the result cannot come from the order of
    // registration. Of the two nodes, the one with the higher z-order, 2, hears the event first.
    listen("ev", "fixed");
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back, 1);
    scene->addChild(front, 2);
    for (auto [node, name] : {std::pair{back, "back"}, std::pair{front, "front"}}) {
        // A structured binding cannot be captured by a lambda before C++20, so the name is copied
        // into an ordinary variable.
        std::string n = name;
        auto* l = EventListenerCustom::create("ev", [this, n](EventCustom*) { log.push_back(n); });
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    }
    dispatcher().dispatchCustomEvent("ev");
    EXPECT_EQ(log, (Log{"front", "back", "fixed"}));
}

TEST_F(CustomEvents, CustomEventsStillGoThroughWhileInputIsOff) {
    listen("event.videorecordingstopped", "record button");
    // setEnabled(false) must not hold back custom events. The dispatch happens while it is off,
    // and the check after it shows that dispatching did not switch it on again.
    dispatcher().setEnabled(false);
    dispatcher().dispatchCustomEvent("event.videorecordingstopped");
    EXPECT_TRUE(!dispatcher().isEnabled());
    dispatcher().setEnabled(true);
    EXPECT_EQ(log, (Log{"record button"}));
}

TEST_F(CustomEvents, AListenerAddedTwiceIsRegisteredOnce) {
    auto* listener = listen("twice", "l");
    // Capturing starts after the first registration, so the one line comes from the second
    // attempt. That attempt adds no second entry, although it asks for a different priority.
    LogCapture capture;
    dispatcher().addEventListenerWithFixedPriority(listener, 4);
    EXPECT_EQ(capture.lineCount(), 1);
    dispatcher().dispatchCustomEvent("twice");
    EXPECT_EQ(log, (Log{"l"}));
}
