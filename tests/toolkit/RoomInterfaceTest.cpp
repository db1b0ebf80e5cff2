// A dialog finds the room below it through its parent chain, whatever lies in between.

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "toolkit/RoomInterface.h"

namespace {

// A room as a dialog sees it: it only counts what it is asked to do.
class CountingRoom : public qe::Scene, public toolkit::RoomInterface {
public:
    static CountingRoom* create() {
        auto* room = new CountingRoom();
        room->init();
        room->autorelease();
        return room;
    }
    void setCoinLB() override { ++coins; }
    void setLevelForPet() override {}
    void updateDailyEvent() override {}
    void refreshPetName() override { ++names; }

    int coins = 0;
    int names = 0;
};

TEST(RoomInterface, ADialogNestedInAnotherFindsTheRoomBelowBoth) {
    qe::RefPtr<CountingRoom> room(CountingRoom::create());
    qe::Node* profile = qe::Node::create();
    qe::Node* panel = qe::Node::create();
    qe::Node* renaming = qe::Node::create();
    room->addChild(profile, 42);
    profile->addChild(panel);
    panel->addChild(renaming, 1000);

    toolkit::RoomInterface* found = toolkit::roomBelow(renaming);
    ASSERT_EQ(found, room.get());
    found->refreshPetName();
    EXPECT_EQ(room->names, 1);
    EXPECT_EQ(toolkit::roomBelow(room.get()), room.get()) << "a room is its own room";
    qe::AutoreleasePool::shared().clear();
}

TEST(RoomInterface, OverSomethingThatIsNotARoomThereIsNone) {
    qe::RefPtr<qe::Scene> store(qe::Scene::create());
    qe::Node* dialog = qe::Node::create();
    store->addChild(dialog);
    EXPECT_EQ(toolkit::roomBelow(dialog), nullptr);
    EXPECT_EQ(toolkit::roomBelow(nullptr), nullptr);
    qe::AutoreleasePool::shared().clear();
}

}  // namespace
