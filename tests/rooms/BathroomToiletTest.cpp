// The bathroom's toilet: it runs by itself when the bathroom is entered with the toilet need low,
// counts the need up to full behind its door, and reloads the room.

#include <gtest/gtest.h>

#include <algorithm>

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

namespace {

using namespace roomtest;

// A node's box on the screen (y up), from its content and every transform above it.
qe::Rect screenBox(const qe::Node& node) {
    const qe::Size& s = node.getContentSize();
    qe::Vec2 lo = node.convertToWorldSpace({0, 0}), hi = lo;
    for (qe::Vec2 corner : {qe::Vec2{s.width, 0}, qe::Vec2{0, s.height}, qe::Vec2{s.width, s.height}}) {
        const qe::Vec2 p = node.convertToWorldSpace(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct ScreenCase {
    const char* name;
    float width;  // the drawing surface, 1136 pixels high: one screen ratio per offset of the pet
};

class ToiletStallTest : public RoomsTest, public ::testing::WithParamInterface<ScreenCase> {};

// The stall is drawn round the pet as the toilet places it: whatever the screen's ratio, the head
// and ears are between the stall's sides and under its roof, the half door hides the body and
// lets the eyes show over it, and the toilet's percentage is not under the stall.
TEST_P(ToiletStallTest, FramesThePetOnTheToiletAtEveryScreenRatio) {
    director().setFrameSize({GetParam().width, 1136});
    setNeed(Need::Vesinh, 5.0);
    auto* room = dynamic_cast<Room3*>(openRoom(3));
    ASSERT_NE(room, nullptr);
    run(BathroomToilet::kDoorSeconds + 0.5f);
    ASSERT_TRUE(room->bathroom().isRunning());
    const qe::Node* wc = find(room, "wc");
    ASSERT_NE(wc, nullptr);
    const qe::Node *stall = find(wc, "wc_tuong"), *door = find(wc, "wc_cua");
    ASSERT_NE(stall, nullptr);
    ASSERT_NE(door, nullptr);
    const qe::Node *head = find(wc, "head"), *earL = find(wc, "earL"), *earR = find(wc, "earR"),
                   *body = find(wc, "body");
    ASSERT_TRUE(head && earL && earR && body) << "the pet on the toilet is not in the stall's group";

    const qe::Rect frame = screenBox(*stall), shut = screenBox(*door);
    const qe::Rect face = screenBox(*head), left = screenBox(*earL), right = screenBox(*earR);
    // Sides: the ears between the posts (36 points each), the head no further out than the posts.
    EXPECT_GE(left.minX(), frame.minX() + 36.0f);
    EXPECT_LE(right.maxX(), frame.maxX() - 36.0f);
    EXPECT_GE(face.minX(), frame.minX());
    EXPECT_LE(face.maxX(), frame.maxX());
    // The roof (the top 52 points) is above the ears.
    EXPECT_LE(std::max(left.maxY(), right.maxY()), frame.maxY() - 52.0f);
    // The door, shut, spans the body's width at the stall's posts and stops under the eyes (the
    // upper half of the head).
    EXPECT_GE(shut.minX(), frame.minX());
    EXPECT_LE(shut.maxX(), frame.maxX());
    const qe::Rect belly = screenBox(*body);
    EXPECT_LE(shut.minX(), belly.minX() + 36.0f) << "the body shows beside the door";
    EXPECT_GE(shut.maxX(), belly.maxX() - 36.0f) << "the body shows beside the door";
    EXPECT_LE(shut.minY(), 0.0f) << "the door stands on the bottom of the screen";
    EXPECT_LT(shut.maxY(), face.midY());
    EXPECT_GT(shut.maxY(), face.minY()) << "the door comes up to the chin";
    // The count is readable beside the stall.
    const qe::Node* label = find(room, "label_R3");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(screenBox(*label).intersectsRect(frame));
}

INSTANTIATE_TEST_SUITE_P(Ratios, ToiletStallTest,
                         ::testing::Values(ScreenCase{"Tall", 640}, ScreenCase{"Middle", 768}, ScreenCase{"Wide", 852}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
