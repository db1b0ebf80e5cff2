// A feeding that crosses a level, and the payment of that level's bonus, killed at every file
// operation of the change. The next launch finds the meal uneaten or eaten with all its growth, the
// new level and its bonus due; and the bonus either still due and unpaid or paid and cleared, so it
// is paid exactly once whichever moment the game died at.

#include <gtest/gtest.h>

#include "faults/CompoundChange.h"

namespace {

using namespace faults;

// Every few operations only: a kill costs a whole relaunch, and the transaction's own operations
// (the new file written, synced and renamed over the old) are a run of several, so both sides of
// the rename are still hit (the report asks for kills that left each state).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFeedingStride = 6;
constexpr int kBonusStride = 16;
#else
constexpr int kFeedingStride = 3;
constexpr int kBonusStride = 8;
#endif

TEST(KitchenKill, AFeedingThatCrossesALevelIsSavedWholeOrNotAtAll) {
    CompoundChange change;
    change.name = "feeding";
    // One burger (35 points) 5 points short of level 2.
    change.setup = kNamedPet + "set kFood4 1\nset kLevelPet 1\nset KPerTangtruong 95\nset kPerNo 10\n";
    change.reach = "launch\nwait 3\npress bt_room2\nwait 2\n";
    // Over before the ring's first move ends, so the level-up dialog has not paid yet.
    change.act = "press #301\nwait 0.1\n";
    change.together = {"kFood4", "KPerTangtruong", "kLevelPet", "kLevelBonusDue"};
    change.drifting = kRoomDrift;
    const CompoundKillReport report = killThroughout(change, killRoot("kitchen-kill", "feeding"), kFeedingStride);
    std::printf("%s: %s", change.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

TEST(KitchenKill, TheBonusLeftDueIsPaidAndClearedTogether) {
    CompoundChange change;
    change.name = "bonus";
    // Level 2 reached, the game closed before its dialog came.
    change.setup = kNamedPet + "set kSoXu 10\nset kLevelPet 2\nset kLevelBonusDue 2\n";
    change.reach = "launch\nwait 3\n";
    // The kitchen opens the level-up dialog for it at once.
    change.act = "press bt_room2\nwait 0.5\n";
    change.together = {"kSoXu", "kLevelBonusDue"};
    change.drifting = kRoomDrift;
    const CompoundKillReport report = killThroughout(change, killRoot("kitchen-kill", "bonus"), kBonusStride);
    std::printf("%s: %s", change.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

}  // namespace
