// The bathroom's toilet: it runs by itself when the bathroom is entered with the toilet need low,
// counts the need up to full behind its door, and reloads the room.

#include <gtest/gtest.h>

#include "RoomsFixture.h"
#include "rooms/Room3.h"

namespace {

using namespace roomtest;
using Need = PetPerCent::Need;

struct ToiletCase {
    const char* name;
    double toilet;
    bool runs;
};

class BathroomToiletTest : public RoomsTest, public ::testing::WithParamInterface<ToiletCase> {};

TEST_P(BathroomToiletTest, RunsOnlyBelowTwentyAndFillsTheNeedBeforeTheReload) {
    const ToiletCase& c = GetParam();
    setNeed(Need::Vesinh, c.toilet);
    auto* room = dynamic_cast<Room3*>(openRoom(3));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->bathroom().isRunning(), c.runs);
    const qe::Node* wc = find(room, "wc");
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(wc->isVisible(), c.runs);
    if (!c.runs) return;

    // Touches are refused and the host is not asked to listen while the pet is on the toilet.
    EXPECT_TRUE(room->bathroom().isPetBusy());
    EXPECT_FALSE(room->bathroom().canListen());
    run(BathroomToilet::kDoorSeconds + 1.0f);
    const int counted = room->bathroom().counter();
    EXPECT_GT(counted, static_cast<int>(c.toilet));
    // The stored value rises with the counter.
    EXPECT_NEAR(storedNeed(Need::Vesinh), counted, 1.5);

    // (100 - start) ticks of 0.07 s, then the reload into the normal room.
    run(static_cast<float>(101 - counted) * BathroomToilet::kTickSeconds + 0.5f);
    EXPECT_NEAR(storedNeed(Need::Vesinh), 100.0, 0.01);
    RoomBase* fresh = settle(3.0f);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, room);
    EXPECT_FALSE(dynamic_cast<Room3*>(fresh)->bathroom().isRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, BathroomToiletTest,
                         ::testing::Values(ToiletCase{"JustBelow", 19.9, true}, ToiletCase{"AtTwenty", 20.0, false},
                                           ToiletCase{"Empty", 0.0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
