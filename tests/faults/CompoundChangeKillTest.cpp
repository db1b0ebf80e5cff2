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

// The phone reports a rewarded video watched to its end: the first event becomes ready to claim
// and the video's time is stored, three writes that belong together.
TEST(CompoundChangeKill, AWatchedVideoIsStoredWholeOrNotAtAll) {
    CompoundChange video;
    video.name = "video watched";
    video.setup = "launch\nwait 1\n";
    video.reach = "launch\nwait 1\n";
    video.act = "host onAdsWatchedBridge\nwait 1\n";
    video.together = {"kEventCell1", "kEventDone1", "kDateXemQC"};
    video.drifting = kNeedsDrift;  // brought up to date (and stored) whenever the rooms read them
    const CompoundKillReport report = killThroughout(video, killRoot("compound", "video"), kStride);
    std::printf("%s: %s", video.name.c_str(), report.text().c_str());
    EXPECT_TRUE(report.ok()) << report.text();
}

}  // namespace
