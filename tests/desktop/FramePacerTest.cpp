// The desktop loop's catch-up: real time in, fixed frames out, at most a few at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/FramePacer.h"

namespace qe {
namespace {

constexpr double kFrame = 1.0 / 120;

struct PaceCase {
    std::string name;
    double pass;                  // the least time a pass runs frames for
    std::vector<double> elapsed;  // real seconds between the loop's passes
    std::vector<int> frames;      // what each pass runs
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, RunsWhatRealTimeAsksForAndNoMoreThanFourAtOnce) {
    FramePacer pacer(kFrame, GetParam().pass);
    std::vector<int> frames;
    for (double elapsed : GetParam().elapsed) frames.push_back(pacer.advance(elapsed));
    EXPECT_EQ(frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FramePacerTest,
    ::testing::Values(
        // Passes as fast as the frame: one frame each; a pass too early runs none.
        PaceCase{"every_frame", 0.0, {kFrame, kFrame, kFrame / 2, kFrame / 2}, {1, 1, 0, 1}},
        // A 60 Hz screen without vertical sync: a pass each refresh runs two frames.
        PaceCase{"each_refresh", 1.0 / 60, {kFrame, kFrame, kFrame * 2}, {0, 2, 2}},
        // A stall of three seconds: four frames of catching up, the rest dropped, then on as before.
        PaceCase{"stall", 0.0, {kFrame, 3.0, kFrame, kFrame}, {1, 4, 1, 1}},
        PaceCase{"stall_each_refresh", 1.0 / 60, {3.0, kFrame * 2}, {4, 2}},
        // A clock that goes back, or does not move, owes nothing.
        PaceCase{"clock_back", 0.0, {-5.0, 0.0, kFrame}, {0, 0, 1}}),
    [](const auto& param) { return param.param.name; });

TEST(FramePacer, TimeAwayIsForgottenAndAPassNeverWaitsForMoreThanItCanRun) {
    FramePacer pacer(kFrame);
    EXPECT_EQ(pacer.advance(kFrame * 0.75), 0);
    EXPECT_NEAR(pacer.untilNextPass(), kFrame * 0.25, 1e-12);
    pacer.forget();  // the background, or a dialog: nothing is owed for it
    EXPECT_EQ(pacer.advance(kFrame * 0.75), 0);
    EXPECT_EQ(pacer.advance(kFrame * 0.25), 1);

    // A screen refreshing at 10 Hz would have a pass wait for twelve frames, more than a pass may
    // catch up: the pass waits for three at most.
    FramePacer slow(kFrame, 0.1);
    EXPECT_DOUBLE_EQ(slow.passInterval(), kFrame * 3);
    EXPECT_EQ(slow.advance(kFrame * 3), 3);
}

}  // namespace
}  // namespace qe
