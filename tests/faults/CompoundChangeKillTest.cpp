// Compound changes of saved state killed at every file operation: the next launch finds all of the
// change or none of it.

#include <gtest/gtest.h>

#include "faults/CompoundChange.h"

namespace {

using namespace faults;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kStride = 2;
#else
constexpr int kStride = 1;
#endif

fs::path rootFor(const char* name) {
    return fs::temp_directory_path() / ("quillo-compound-" + std::to_string(::getpid()) + "-" + name);
}

// A fresh pig, named, with coins to spend; the change runs from a relaunch into the living room.
constexpr const char* kNamedWithCoins =
    "launch\nwait 4\npress nameTextField\ntype Pinky\npress btNameOk\nwait 1\npress btAgeOk\nwait 3\n"
    "set kSoXu 2600\nset kLevelPet 12\n";

// The needs are brought up to date (and stored) whenever the rooms read them.
const std::set<std::string> kNeeds = {"kPerSleep",  "kPerBan",  "kPerBuon",  "kPerVesinh",  "kPerNo",
                                      "kDateSleep", "kDateBan", "kDateBuon", "kDateVesinh", "kDateNo"};

// The phone reports a rewarded video watched to its end: the first event becomes ready to claim
// and the video's time is stored, three writes that belong together.
TEST(CompoundChangeKill, AWatchedVideoIsStoredWholeOrNotAtAll) {
    CompoundChange video;
    video.name = "video watched";
    video.setup = "launch\nwait 1\n";
    video.reach = "launch\nwait 1\n";
    video.act = "host onAdsWatchedBridge\nwait 1\n";
    video.together = {"kEventCell1", "kEventDone1", "kDateXemQC"};
    // The needs are brought up to date (and stored) whenever the rooms read them.
    video.drifting = {"kPerSleep",  "kPerBan",  "kPerBuon",  "kPerVesinh",  "kPerNo",
                      "kDateSleep", "kDateBan", "kDateBuon", "kDateVesinh", "kDateNo"};
    const CompoundKillReport report = killThroughout(video, rootFor("video"), kStride);
    std::printf("%s: %s", video.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

// A food bought in the food shop: the coins go down and the count goes up, together.
TEST(CompoundChangeKill, AFoodPurchaseIsStoredWholeOrNotAtAll) {
    CompoundChange purchase;
    purchase.name = "food 1 bought";
    purchase.time = "2026-06-05 10:00:00";
    purchase.setup = kNamedWithCoins;
    purchase.reach = "launch\nwait 4\npress bt_store\nwait 1\npress bt_Food\nwait 1\n";
    purchase.act = "press #1\nwait 1\n";
    purchase.together = {"kSoXu", "kFood1"};
    purchase.drifting = kNeeds;
    const CompoundKillReport report = killThroughout(purchase, rootFor("food"), kStride);
    std::printf("%s: %s", purchase.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

// The welcome gift claimed in the events dialog: the event marked claimed and its coins paid.
TEST(CompoundChangeKill, AClaimIsStoredWholeOrNotAtAll) {
    CompoundChange claim;
    claim.name = "welcome gift claimed";
    claim.time = "2026-06-05 10:00:00";
    claim.setup = kNamedWithCoins;
    claim.reach = "launch\nwait 4\npress btEvent\nwait 1\n";
    claim.act = "press #702\nwait 0.5\n";
    claim.together = {"kSoXu", "kEventCell2"};
    claim.drifting = kNeeds;
    const CompoundKillReport report = killThroughout(claim, rootFor("claim"), kStride);
    std::printf("%s: %s", claim.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

}  // namespace
