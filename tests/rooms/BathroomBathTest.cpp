// The bath: the layer the bathroom shows in bath mode, the soap that makes foam and counts
// cleanliness, the shower whose drops rinse the foam off, the end of a bath, and what a drag does
// at odd moments (a second finger, a cancelled touch, the room left with the soap in hand). A long
// bath keeps the scene's size bounded.

#include <gtest/gtest.h>

#include <functional>

#include "RoomsFixture.h"
#include "engine/anim/GAFObject.h"
#include "engine/core/Random.h"
#include "rooms/Room3.h"
#include "rooms/Room3_Tam.h"

namespace {

using namespace roomtest;
using Need = PetPerCent::Need;

constexpr float kGrow = 0.17f;  // a new foam bubble has grown to its size

class BathTest : public RoomsTest {
protected:
    // The bathroom entered in bath mode with cleanliness `clean`.
    Room3_Tam* openBath(double clean) {
        setNeed(Need::Ban, clean);
        data().setBoolWithKey(keys::isGoTam, true);
        auto* room = dynamic_cast<Room3*>(openRoom(3));
        if (!room) return nullptr;
        room_ = room;
        return room->bathroom().bath();
    }
    static qe::Vec2 at(const qe::Node* node) { return node->getPosition(); }
    // Foam bubbles made one by one over the pet: the soap is carried to the points `from` to
    // `from + count - 1` of a grid spaced so that no grown bubble fits in the soap's box at another
    // point.
    void scrub(Room3_Tam& bath, int count, int from = 0) {
        const qe::Rect body = bath.petMarker()->getBoundingBox();
        for (int i = from; i < from + count; ++i) {
            const float x = body.minX() + 20 + 55.0f * static_cast<float>(i % 5);
            const float y = body.minY() + 20 + 45.0f * static_cast<float>(i / 5);
            move({x, y});
            run(kGrow);
        }
    }
    static std::string petShown(const Room3_Tam& bath) {
        const PetAnimation* pet = bath.shownAnimations().back();
        return pet ? pet->getAnimationName() : "";
    }
    // Every node under `root`, itself included.
    static int countNodes(const qe::Node* root) {
        int n = 1;
        for (const qe::Node* child : root->getChildren()) n += countNodes(child);
        return n;
    }

    Room3* room_ = nullptr;
};

TEST_F(BathTest, TheBathButtonOpensTheBathOverTheRoomWithThePetWaiting) {
    auto* room = dynamic_cast<Room3*>(openRoom(3));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->bathroom().bath(), nullptr);
    tapNode(find(room, "btTam"));
    auto* bathroom = dynamic_cast<Room3*>(settle(3.0f));
    ASSERT_NE(bathroom, nullptr);
    ASSERT_NE(bathroom, room);
    Room3_Tam* bath = bathroom->bathroom().bath();
    ASSERT_NE(bath, nullptr);
    EXPECT_EQ(bath->getParent(), bathroom);
    EXPECT_EQ(petShown(*bath), "beforetam_sach");
    EXPECT_TRUE(bath->isReady());
    EXPECT_FALSE(find(bathroom, "btEvent")->isVisible());
    EXPECT_FALSE(find(bathroom, "btQuest")->isVisible());
    // The room's own pet takes no touches, the host does not listen.
    EXPECT_TRUE(bathroom->bathroom().isPetBusy());
    EXPECT_FALSE(bathroom->bathroom().canListen());
    std::vector<HostCall> reports = host_->callsOf(HostMethodId::TrackEvent);
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const HostCall& call) {
        return call.args == std::vector<HostValue>{"Tam VC", "", ""};
    }));
}

TEST_F(BathTest, ADirtyPetWaitsDirty) {
    Room3_Tam* bath = openBath(12.0);
    ASSERT_NE(bath, nullptr);
    EXPECT_EQ(petShown(*bath), "beforetam_ban");
}

TEST_F(BathTest, EachBubbleCountsAPointAndTheDirtGoesPastThirtyFour) {
    // From 10: the dirt goes at the 25th bubble (counter 35), and 26 bubbles leave 36 stored.
    Room3_Tam* bath = openBath(10.0);
    ASSERT_NE(bath, nullptr);
    down(at(bath->soap()));
    frame();
    ASSERT_EQ(bath->mode(), Room3_Tam::Mode::Soap);
    EXPECT_EQ(petShown(*bath), "dangtam");
    EXPECT_TRUE(contains(playedEffects(), "eff_xaphong.mp3"));
    const qe::GAFObject* dirt = bath->shownAnimations().back()->getBody();
    ASSERT_NE(dirt, nullptr);
    EXPECT_TRUE(dirt->isVisible());

    scrub(*bath, 24);
    EXPECT_EQ(bath->foamCount(), 24u);
    EXPECT_EQ(bath->soapCounter(), 34);
    EXPECT_FALSE(bath->isDirtHidden());
    EXPECT_TRUE(dirt->isVisible());
    scrub(*bath, 1, 24);
    EXPECT_EQ(bath->soapCounter(), 35);
    EXPECT_TRUE(bath->isDirtHidden());
    EXPECT_FALSE(dirt->isVisible());
    scrub(*bath, 1, 25);
    EXPECT_EQ(bath->soapCounter(), 36);

    // Let go: the count is the cleanliness, the soap flies home and the bath takes touches again.
    const qe::Vec2 home{96, 440};
    up(at(bath->soap()));
    EXPECT_NEAR(storedNeed(Need::Ban), 36.0, 0.01);
    EXPECT_FALSE(bath->isReady());
    run(1.0f);
    EXPECT_TRUE(bath->isReady());
    EXPECT_EQ(bath->mode(), Room3_Tam::Mode::None);
    EXPECT_FLOAT_EQ(at(bath->soap()).x, home.x);
    EXPECT_FLOAT_EQ(at(bath->soap()).y, home.y);
}

TEST_F(BathTest, SoapAwayFromThePetMakesNoFoamAndLeavesCleanlinessAlone) {
    Room3_Tam* bath = openBath(80.6);
    ASSERT_NE(bath, nullptr);
    down(at(bath->soap()));
    for (float x = 100; x < 600; x += 60) {
        move({x, 900});
        run(kGrow);
    }
    up({580, 900});
    EXPECT_EQ(bath->foamCount(), 0u);
    // Not the truncated 80 the counter started from.
    EXPECT_NEAR(storedNeed(Need::Ban), 80.6, 0.05);
}

TEST_F(BathTest, TheSoapStopsMakingFoamWhileItIsStillOverItsOwnBubble) {
    Room3_Tam* bath = openBath(50.0);
    ASSERT_NE(bath, nullptr);
    const qe::Vec2 centre = centreOf(bath->petMarker()->getBoundingBox());
    down(at(bath->soap()));
    move(centre);
    run(kGrow);
    for (int i = 1; i <= 10; ++i) move(centre + qe::Vec2{static_cast<float>(i % 3), 0});
    EXPECT_EQ(bath->foamCount(), 1u);
    up(centre);
}

struct RinseCase {
    const char* name;
    double clean;   // before the soap
    bool finishes;  // the rinse of the last bubble ends the bath
};

class BathRinseTest : public BathTest, public ::testing::WithParamInterface<RinseCase> {};

TEST_P(BathRinseTest, TheShowerRinsesTheFoamAndACleanPetFinishes) {
    const RinseCase& c = GetParam();
    Room3_Tam* bath = openBath(c.clean);
    ASSERT_NE(bath, nullptr);
    // Three bubbles in a column down the middle of the pet.
    const qe::Rect body = bath->petMarker()->getBoundingBox();
    down(at(bath->soap()));
    for (float y : {body.minY() + 30, body.minY() + 110, body.minY() + 190}) {
        move({body.midX(), y});
        run(kGrow);
    }
    up({body.midX(), body.minY() + 190});
    run(1.0f);
    ASSERT_EQ(bath->foamCount(), 3u);

    const qe::Vec2 shower = at(bath->shower());
    down(shower);
    frame();
    ASSERT_EQ(bath->mode(), Room3_Tam::Mode::Shower);
    EXPECT_TRUE(contains(playedEffects(), "eff_voihoasen.mp3"));
    move({body.midX(), body.maxY() + 150});
    run(2.0f);
    EXPECT_GT(bath->dropCount(), 0u);
    EXPECT_EQ(bath->foamCount(), 0u);
    EXPECT_EQ(bath->isBathFinished(), c.finishes);
    EXPECT_EQ(petShown(*bath), c.finishes ? "tamxong" : "dangtam");
    EXPECT_EQ(contains(playedEffects(), "eff_pet_tam.mp3"), c.finishes);

    // Held on, "tamxong" plays again; let go, the pet waits once it has ended.
    run(3.0f);
    EXPECT_EQ(petShown(*bath), c.finishes ? "tamxong" : "dangtam");
    up({body.midX(), body.maxY() + 150});
    run(3.0f);
    EXPECT_TRUE(bath->isReady());
    EXPECT_FALSE(bath->isBathFinished());
    if (c.finishes) {
        EXPECT_EQ(petShown(*bath), "beforetam_sach");
    }
    // The drops in the air land and go.
    EXPECT_EQ(bath->dropCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BathRinseTest,
                         ::testing::Values(RinseCase{"Clean", 60.0, true}, RinseCase{"StillDirty", 5.0, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BathTest, TheShowerStaysInTheUpperPartAndFollowsAgainFromWhereTheFingerReturns) {
    Room3_Tam* bath = openBath(60.0);
    ASSERT_NE(bath, nullptr);
    const float lowest = Room3_Tam::kShowerLowest * 1136.0f;
    const qe::Vec2 start = at(bath->shower());
    down(start);
    move(start + qe::Vec2{-40, -40});
    EXPECT_FLOAT_EQ(at(bath->shower()).x, start.x - 40);
    move({300, lowest - 1});
    move({250, lowest - 50});
    EXPECT_FLOAT_EQ(at(bath->shower()).x, start.x - 40);
    EXPECT_FLOAT_EQ(at(bath->shower()).y, start.y - 40);
    // Back above the line: only the step from the last point counts.
    move({260, lowest + 10});
    EXPECT_FLOAT_EQ(at(bath->shower()).x, start.x - 30);
    EXPECT_FLOAT_EQ(at(bath->shower()).y, start.y - 40 + 60);
    up({260, lowest + 10});
}

TEST_F(BathTest, ASecondFingerIsNotTakenWhileOneDrags) {
    Room3_Tam* bath = openBath(60.0);
    ASSERT_NE(bath, nullptr);
    qe::EventDispatcher& touches = director().getEventDispatcher();
    touches.touchBegan(1, at(bath->shower()));
    touches.touchBegan(2, at(bath->soap()));
    touches.touchMoved(2, at(bath->soap()) + qe::Vec2{200, 0});
    EXPECT_EQ(bath->mode(), Room3_Tam::Mode::Shower);
    EXPECT_FLOAT_EQ(at(bath->soap()).x, 96);
    touches.touchEnded(2, at(bath->soap()));
    touches.touchEnded(1, at(bath->shower()));
    run(1.0f);
    EXPECT_TRUE(bath->isReady());
}

TEST_F(BathTest, ACancelledTouchEndsTheDragAndKeepsTheFoam) {
    // A window that loses the pointer, or the game sent to the background, cancels the touch.
    Room3_Tam* bath = openBath(40.0);
    ASSERT_NE(bath, nullptr);
    down(at(bath->soap()));
    scrub(*bath, 5);
    director().getEventDispatcher().touchCancelled(1, {700, -40});
    EXPECT_NEAR(storedNeed(Need::Ban), 45.0, 0.01);
    run(2.0f);
    EXPECT_TRUE(bath->isReady());
    EXPECT_FLOAT_EQ(at(bath->soap()).x, 96);
    EXPECT_EQ(bath->foamCount(), 5u);
}

TEST_F(BathTest, LeavingWithTheSoapInHandKeepsWhatItMade) {
    Room3_Tam* bath = openBath(30.0);
    ASSERT_NE(bath, nullptr);
    qe::EventDispatcher& touches = director().getEventDispatcher();
    touches.touchBegan(1, at(bath->soap()));
    scrub(*bath, 4);
    // Another finger on the living room's tab.
    const qe::Vec2 tab = centreOf(find(room_, "bt_room1"));
    touches.touchBegan(2, tab);
    touches.touchEnded(2, tab);
    RoomBase* living = settle(3.0f);
    ASSERT_NE(living, nullptr);
    EXPECT_EQ(living->roomNumber(), 1);
    EXPECT_NEAR(storedNeed(Need::Ban), 34.0, 0.01);
    EXPECT_FALSE(data().getBoolWithKey(keys::isGoTam));
    touches.touchEnded(1, {300, 500});
    frames(10);
}

TEST_F(BathTest, TheRoomButtonClosesTheBath) {
    Room3_Tam* bath = openBath(60.0);
    ASSERT_NE(bath, nullptr);
    tapNode(find(room_, "bt_room3"));
    auto* bathroom = dynamic_cast<Room3*>(settle(3.0f));
    ASSERT_NE(bathroom, nullptr);
    EXPECT_NE(bathroom, room_);
    EXPECT_EQ(bathroom->bathroom().bath(), nullptr);
    EXPECT_FALSE(data().getBoolWithKey(keys::isGoTam));
}

TEST_F(BathTest, TenMinutesOfScrubbingAndShoweringStayBounded) {
    Room3_Tam* bath = openBath(30.0);
    ASSERT_NE(bath, nullptr);
    const int atStart = countNodes(room_);
    const qe::Rect body = bath->petMarker()->getBoundingBox();
    int peakNodes = 0;
    std::size_t peakFoam = 0, peakDrops = 0;
    auto watch = [&] {
        peakNodes = std::max(peakNodes, countNodes(room_));
        peakFoam = std::max(peakFoam, bath->foamCount());
        peakDrops = std::max(peakDrops, bath->dropCount());
    };
    qe::Random path;
    path.seed(11);
    float elapsed = 0.0f;
    while (elapsed < 600.0f) {
        // Twenty seconds of scrubbing all over the pet, ten of showering across it.
        down(at(bath->soap()));
        for (int i = 0; i < 20 * 12; ++i) {
            move({body.minX() + static_cast<float>(path.nextDouble()) * body.size.width,
                  body.minY() + static_cast<float>(path.nextDouble()) * body.size.height});
            frames(10);
            if (i % 12 == 0) watch();
        }
        up(at(bath->soap()));
        run(1.5f);
        down(at(bath->shower()));
        for (int i = 0; i < 10 * 12; ++i) {
            move({body.minX() + static_cast<float>(path.nextDouble()) * body.size.width, body.maxY() + 150});
            frames(10);
            if (i % 12 == 0) watch();
        }
        up(at(bath->shower()));
        run(1.5f);
        elapsed += 33.0f;
    }
    run(12.0f);
    RecordProperty("peak_nodes", peakNodes);
    RecordProperty("peak_foam", static_cast<int>(peakFoam));
    RecordProperty("peak_drops", static_cast<int>(peakDrops));
    // A row of seven drops every 0.05 s for the second each falls: about 140 in the air at once.
    EXPECT_LE(peakDrops, 160u);
    EXPECT_LE(peakFoam, 200u);
    EXPECT_LE(peakNodes, atStart + 600);
    // Afterwards only foam left unrinsed remains.
    EXPECT_EQ(bath->dropCount(), 0u);
    EXPECT_LE(countNodes(room_), atStart + static_cast<int>(bath->foamCount()) + 4);
}

}  // namespace
