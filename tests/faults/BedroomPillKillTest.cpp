// The wake-up pill bought with coins, killed at every file operation of the purchase: the next
// launch finds the coins spent and the rest refilled, or neither.

#include <gtest/gtest.h>

#include "faults/CompoundChange.h"

namespace {

using namespace faults;

TEST(BedroomPillKill, CoinsAndRestReachTheDiskTogether) {
    CompoundChange change;
    change.name = "wake-up pill";
    change.setup =
        "launch\nwait 4\npress nameTextField\ntype Pinky\npress btNameOk\nwait 1\npress btAgeOk\nwait 3\n"
        "set kSoXu 60\nset kPerSleep 30\n";
    // The rest recovers while the game runs: it is put back to the stored value before the pill.
    change.reach = "launch\nwait 3\npress bt_room4\nwait 2\nset kPerSleep 30\n";
    change.act = "press btPill\n";
    change.together = {"kSoXu", "kPerSleep"};
    change.drifting = {"kPerBan",       "kPerBuon",     "kPerVesinh", "kPerNo",    "kDateSleep", "kDateBan",
                       "kDateBuon",     "kDateVesinh",  "kDateNo",    "kPetIsDoi", "kPetIsBan",  "kPetIsBuon",
                       "kPetIsBuonngu", "kPetIsVesinh", "kIsRoom1",   "kIsRoom4",  "kPetIsSleep"};
    const fs::path root = fs::temp_directory_path() / ("quillo-pill-kill-" + std::to_string(::getpid()));
    const CompoundKillReport report = killThroughout(change, root);
    std::printf("%s: %s", change.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

}  // namespace
