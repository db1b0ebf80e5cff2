// The shop's and the events' compound changes killed at every file operation: a food bought, a
// garment bought, the welcome gift claimed. The next launch finds all of the change or none of it:
// never coins gone without the goods, goods without the coins, or a claim without its reward.

#include <gtest/gtest.h>

#include "faults/CompoundChange.h"

namespace {

using namespace faults;

// A named pet in the living room, with coins and a level to spend them at.
std::string namedPet(int coins, int level) {
    return kNamedPet + "set kSoXu " + std::to_string(coins) + "\nset kLevelPet " + std::to_string(level) + "\n";
}

struct ShopChange {
    const char* name;
    int coins;
    int level;
    const char* reach;  // after the relaunch, up to the press that makes the change
    const char* act;    // that press
    std::set<std::string> together;
};

class ShopKill : public ::testing::TestWithParam<ShopChange> {};

TEST_P(ShopKill, LeavesTheWholeChangeOrNone) {
    CompoundChange change;
    change.name = GetParam().name;
    change.setup = namedPet(GetParam().coins, GetParam().level);
    change.reach = std::string("launch\nwait 3\n") + GetParam().reach;
    change.act = std::string(GetParam().act) + "wait 1\n";
    change.together = GetParam().together;
    change.drifting = kRoomDrift;
    const CompoundKillReport report = killThroughout(change, killRoot("shop-kill", GetParam().name));
    std::printf("%s: %s", change.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
    // The change happened in the run that was not killed.
    EXPECT_GT(report.leftAfter, 0) << report.text();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShopKill,
    ::testing::Values(
        ShopChange{
            "food", 100, 1, "press bt_store\nwait 1\npress bt_Food\nwait 1\n", "press #1\n", {"kSoXu", "kFood1"}},
        ShopChange{"garment",
                   500,
                   5,
                   "press bt_store\nwait 1\npress bt_Ao\npress btBuy\nwait 1\n",
                   "press Button_1\nwait 1\n",
                   {"kSoXu", "kAoBought1", "kThan", "kSpeed"}},
        ShopChange{"claim", 10, 1, "press btEvent\nwait 1\n", "press #702\n", {"kSoXu", "kEventCell2"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
