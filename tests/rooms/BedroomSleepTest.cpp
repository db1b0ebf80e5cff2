// The bedroom's lamp, the sleeping pet and the wake-up pill, in a running bedroom.

#include <gtest/gtest.h>

#include "RoomsFixture.h"
#include "dialogs/Alert.h"
#include "engine/ui/Text.h"
#include "rooms/Room4.h"
#include "state/PayManager.h"

namespace {

using namespace roomtest;
using Need = PetPerCent::Need;

// Drives a running bedroom through its lamp buttons, touches on the sleeping pet and the pill
// button, and checks the stored values, the visible nodes, the pet's animation and the sounds.
// Each test stores the need, and where it matters the sleep flag, before opening the room, because
// the room takes its first state from them. The sound log is emptied by reading it, so a bare
// playedEffects() call marks the point from which sounds count. While a one-shot animation locks
// the bedroom, taps change nothing, so tests wait with untilUnlocked() before looking at what
// follows.
class BedroomTest : public RoomsTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function returning a pointer. A failed cast gives null, so callers assert the result again
    // before using it.
    Room4* openBedroom() {
        auto* room = dynamic_cast<Room4*>(openRoom(4));
        EXPECT_NE(room, nullptr);
        return room;
    }
    // A node that is not found counts as not shown, the same as a hidden one.
    static bool shown(const qe::Node* root, std::string_view name) {
        const qe::Node* node = find(root, name);
        return node && node->isVisible();
    }
    // Looks only at the scene's direct children and returns the first alert, or null when there is
    // no scene or no alert.
    static Alert* shownAlert() {
        qe::Scene* scene = director().getRunningScene();
        if (!scene) return nullptr;
        for (qe::Node* child : scene->getChildren())
            if (auto* a = dynamic_cast<Alert*>(child)) return a;
        return nullptr;
    }
    // Runs until the one-shot sleep animation has ended (at most `limit` seconds).
    void untilUnlocked(Room4& room, float limit = 10.0f) {
        // Running out of time is not reported here, so a caller that depends on the unlock asserts
        // isLocked() afterwards.
        for (int i = 0; i < static_cast<int>(limit / kFrame) && room.bedroom().isLocked(); ++i) frame();
    }
    static std::string pillKey() { return keys::numbered(keys::kFood, BedroomSleep::kPillFood); }
};

TEST_F(BedroomTest, LampOffPutsATiredPetToBedAndItSleepsOn) {
    // Just under 98, the value at which the next test finds the pet rested.
    setNeed(Need::Sleep, 97.9);
    Room4* room = openBedroom();
    ASSERT_NE(room, nullptr);
    // Drops the sounds of entering, so the list read below holds only those of the tap.
    playedEffects();
    tapNode(find(room, "btNgu"));

    EXPECT_TRUE(data().getBoolWithKey(keys::kPetIsSleep));
    EXPECT_TRUE(shown(room, "btThuc"));
    EXPECT_FALSE(shown(room, "btNgu"));
    EXPECT_TRUE(shown(room, "layerSleep"));
    EXPECT_EQ(petAnimation(*room), "ngu_start");
    EXPECT_TRUE(room->bedroom().isLocked());
    EXPECT_TRUE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
    const std::vector<std::string> effects = playedEffects();
    EXPECT_TRUE(contains(effects, "eff_turnlamp.mp3"));
    EXPECT_TRUE(contains(effects, "eff_ngu_start.mp3"));

    // The lamp is locked while the pet falls asleep.
    tapNode(find(room, "btThuc"));
    // A tap that got through would have cleared the flag and started the waking animation.
    EXPECT_TRUE(data().getBoolWithKey(keys::kPetIsSleep));
    EXPECT_EQ(petAnimation(*room), "ngu_start");

    untilUnlocked(*room);
    ASSERT_FALSE(room->bedroom().isLocked());
    frames(2);
    EXPECT_EQ(petAnimation(*room), "ngu_ngu");
    // Asleep, the host is not asked to listen.
    EXPECT_FALSE(room->bedroom().canListen());
}

TEST_F(BedroomTest, LampOffWithARestedPetDarkensTheRoomWithoutAnAnimation) {
    // The boundary itself: 98.0 already counts as rested, while 97.9 in the test above still plays
    // the animation.
    setNeed(Need::Sleep, 98.0);
    Room4* room = openBedroom();
    ASSERT_NE(room, nullptr);
    const std::string before = petAnimation(*room);
    tapNode(find(room, "btNgu"));
    EXPECT_TRUE(data().getBoolWithKey(keys::kPetIsSleep));
    EXPECT_TRUE(shown(room, "layerSleep"));
    EXPECT_FALSE(room->bedroom().isLocked());
    EXPECT_EQ(petAnimation(*room), before);
    EXPECT_TRUE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
}

TEST_F(BedroomTest, LampOnWakesTheTiredPetWithItsAnimation) {
    data().setBoolWithKey(keys::kPetIsSleep, true);
    setNeed(Need::Sleep, 50.0);
    Room4* room = openBedroom();
    ASSERT_NE(room, nullptr);
    // Sleep survived the restart: the lamp, the dark layer and the music are back.
    EXPECT_TRUE(shown(room, "btThuc"));
    EXPECT_TRUE(shown(room, "layerSleep"));
    EXPECT_TRUE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());

    tapNode(find(room, "btThuc"));
    EXPECT_FALSE(data().getBoolWithKey(keys::kPetIsSleep));
    EXPECT_TRUE(shown(room, "btNgu"));
    EXPECT_FALSE(shown(room, "layerSleep"));
    EXPECT_FALSE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_EQ(petAnimation(*room), "ngu_tinh");
    EXPECT_TRUE(contains(playedEffects(), "eff_ngu_tinh.mp3"));
}

TEST_F(BedroomTest, TouchingTheSleepingPetGruntsOnlyOnItsCheeksAndOnceAtATime) {
    data().setBoolWithKey(keys::kPetIsSleep, true);
    setNeed(Need::Sleep, 50.0);
    Room4* room = openBedroom();
    ASSERT_NE(room, nullptr);
    const PetTouch::TouchZones zones = room->touch().touchZones();

    // 40 points left of the left cheek's zone at its middle height, so the touch misses both
    // cheeks.
    const qe::Vec2 beside{zones.leftSlap.minX() - 40, zones.leftSlap.midY()};
    down(beside);
    up(beside);
    frame();
    EXPECT_EQ(petAnimation(*room), "ngu_ngu");

    playedEffects();
    const qe::Vec2 cheek = centreOf(zones.rightSlap);
    down(cheek);
    up(cheek);
    frame();
    EXPECT_EQ(petAnimation(*room), "ngu_touch");
    EXPECT_TRUE(room->bedroom().isLocked());
    EXPECT_TRUE(contains(playedEffects(), "eff_ngu_touch.mp3"));
    // Taken while the first grunt is still playing, to show that the second touch adds no
    // animation.
    const std::size_t shownCount = room->shownAnimations().size();
    down(cheek);
    up(cheek);
    frame();
    // The read above emptied the log, so a sound found here could only come from the second touch.
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_LE(room->shownAnimations().size(), shownCount);

    untilUnlocked(*room);
    frames(2);
    EXPECT_EQ(petAnimation(*room), "ngu_ngu");
}

struct PillCase {
    const char* name;
    int pills;
    int coins;
    // False means that neither a pill nor coins could pay, so the need stays at 30 and an alert
    // appears.
    bool taken;  // the pill (or its price) was taken and the rest refilled
    int pillsAfter;
    int coinsAfter;
};

class BedroomPill : public BedroomTest, public ::testing::WithParamInterface<PillCase> {};

TEST_P(BedroomPill, RefillsTheRestWithAPillOrTwentyFiveCoins) {
    const PillCase& c = GetParam();
    data().setIntergerWithKey(pillKey(), c.pills);
    // Adds the difference, so the wallet ends at c.coins whatever it held: from 100 coins, a case
    // of 25 adds -75.
    PayManager::getInstance()->congXu(c.coins - PayManager::getInstance()->getXu());
    setNeed(Need::Sleep, 30.0);
    data().setBoolWithKey(keys::kPetIsSleep, true);
    Room4* room = openBedroom();
    ASSERT_NE(room, nullptr);
    playedEffects();

    tapNode(find(room, "btPill"));
    EXPECT_EQ(data().getIntergerWithKey(pillKey()), c.pillsAfter);
    EXPECT_EQ(PayManager::getInstance()->getXu(), c.coinsAfter);
    EXPECT_NEAR(storedNeed(Need::Sleep), c.taken ? 100.0 : 30.0, 0.5);
    EXPECT_EQ(contains(playedEffects(), "eff_thuoc.mp3"), c.taken);
    // The pill leaves the pet in bed.
    EXPECT_TRUE(data().getBoolWithKey(keys::kPetIsSleep));

    Alert* alert = shownAlert();
    EXPECT_EQ(alert != nullptr, !c.taken);
    if (alert) {
        auto* message = find<qe::ui::Text>(alert, "label_message");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), "You don't have enough coins");
    }
    if (c.taken) {
        run(1.2f);
        EXPECT_FALSE(shown(room, "gay2"));
    }
}

// An owned pill is used with an empty wallet; without one, 25 coins are just enough and 24 are
// refused untouched.
INSTANTIATE_TEST_SUITE_P(Cases, BedroomPill,
                         ::testing::Values(PillCase{"OwnedPill", 2, 0, true, 1, 0},
                                           PillCase{"TwentyFiveCoins", 0, 25, true, 0, 0},
                                           PillCase{"TwentyFourCoins", 0, 24, false, 0, 24}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
