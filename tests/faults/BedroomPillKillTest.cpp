// The wake-up pill bought with coins, killed at every file operation of the purchase: the next
// launch finds the coins spent and the rest refilled, or neither.

#include <gtest/gtest.h>

#include "faults/CompoundChange.h"

namespace {

using namespace faults;

TEST(BedroomPillKill, CoinsAndRestReachTheDiskTogether) {
    CompoundChange change;
    change.name = "wake-up pill";
    change.setup = kNamedPet + "set kSoXu 60\nset kPerSleep 30\n";
    // The rest recovers while the game runs: it is put back to the stored value before the pill.
    change.reach = "launch\nwait 3\npress bt_room4\nwait 2\nset kPerSleep 30\n";
    change.act = "press btPill\n";
    change.together = {"kSoXu", "kPerSleep"};
    // The rest belongs to the change, not to the drift; the bedroom adds its room and sleep flags.
    change.drifting = kRoomDrift;
    change.drifting.erase("kPerSleep");
    change.drifting.insert({"kIsRoom4", "kPetIsSleep"});
    const CompoundKillReport report = killThroughout(change, killRoot("pill-kill"));
    std::printf("%s: %s", change.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

}  // namespace
