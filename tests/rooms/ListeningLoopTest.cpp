// The listening loop on its own, on a bare scene: the host starts listening only when the room
// lets it, a delayed start is put off by a later one and dropped by a stop, and leaving stops it
// unless the room has stopped it already.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomsFixture.h"
#include "rooms/ListeningLoop.h"

namespace {

using namespace roomtest;

class ListeningLoopTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        scene_ = qe::Scene::create();
        director().runWithScene(scene_);
        frame();
        listening();
    }
    qe::Scene* scene_ = nullptr;
    bool mayListen_ = true;
};

TEST_F(ListeningLoopTest, StartsOnlyWhenTheRoomLetsTheHostListen) {
    ListeningLoop loop(*scene_, {}, [this] { return mayListen_; });
    mayListen_ = false;
    loop.startKyChatling();
    EXPECT_TRUE(listening().empty());
    mayListen_ = true;
    loop.startKyChatling();
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});
}

TEST_F(ListeningLoopTest, ALaterDelayedStartPutsOffTheFirstAndAStopDropsIt) {
    ListeningLoop loop(*scene_, {}, [this] { return mayListen_; });
    loop.delayStartChatling(3.0f);
    run(2.0f);
    loop.delayStartChatling(3.0f);
    run(2.5f);
    EXPECT_TRUE(listening().empty()) << "4.5 s after the first, 2.5 s after the second";
    run(0.6f);
    EXPECT_EQ(listening(), std::vector<std::string>{"start"});

    loop.delayStartChatling(3.0f);
    loop.stopKyChatling();
    run(4.0f);
    EXPECT_EQ(listening(), std::vector<std::string>{"stop"});
}

TEST_F(ListeningLoopTest, LeavingStopsListeningUnlessTheRoomHasAlready) {
    ListeningLoop stops(*scene_, {.stopOnLeave = true}, {});
    ListeningLoop keeps(*scene_, {.stopOnLeave = false}, {});
    keeps.onLeave();
    EXPECT_TRUE(listening().empty());
    stops.onLeave();
    EXPECT_EQ(listening(), std::vector<std::string>{"stop"});
}

}  // namespace
