// The desktop host's stand-ins for the phone's screens: the rewarded video watched to its end or
// closed, and the "shared" confirmation before a share counts.

#include <gtest/gtest.h>

#include "engine/asset/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostFixture.h"
#include "tools/desktop/DesktopGameHost.h"
#include "tools/desktop/HostScreens.h"

namespace quillo::desktop {
namespace {

// Plays the host's screens on an empty scene with fixed frames, so durations are counted in game
// time and not on the clock. Each test calls the host, looks for the resulting screen among the
// scene's children by name, runs frames, and then reads the event flags or the log to see what was
// granted.
class HostScreensTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        hosttest::HostTest::SetUp();
        gametest::resetDirectorToDesignScreen(kFrame);
        gametest::useBuiltAssets();
        scene_ = qe::Scene::create();
        qe::Director::getInstance().runWithScene(scene_);
        frame();
        KyLib::resetRunTimeFlags();
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 1 second is 120 frames even if the division
        // gives 119.99.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) frame();
    }
    qe::Node* screen(const char* name) const { return scene_->getChildByName(name); }
    DesktopGameHost makeHost() {
        return DesktopGameHost([](std::string_view) { return true; },
                               [](std::string_view, std::string_view) { return true; });
    }
    static void tapCentreOf(const qe::Node* node) {
        const qe::Size s = node->getContentSize();
        // The dispatcher is given world coordinates, so the centre is converted first: a 80 x 40
        // node is touched at its local (40, 20). No frame is run here; that is left to the caller.
        const qe::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
        qe::Director::getInstance().getEventDispatcher().touchBegan(1, at);
        qe::Director::getInstance().getEventDispatcher().touchEnded(1, at);
    }

    // Also handed to the director's reset, so that run() and the director agree on a frame's
    // length.
    static constexpr float kFrame = 1.0f / 120.0f;
    qe::Scene* scene_ = nullptr;
    gametest::ScopedResourcePaths paths_;
};

TEST_F(HostScreensTest, AVideoWatchedToItsEndMakesTheVideoRewardReady) {
    DesktopGameHost host = makeHost();
    host.showVideoAds();
    ASSERT_NE(screen("video"), nullptr);
    run(kVideoSeconds - 0.5f);
    EXPECT_FALSE(data().getBoolWithKey("kEventDone1"));
    EXPECT_NE(screen("video"), nullptr);
    // Goes from half a second before the end to half a second after it, leaving 60 frames of
    // margin on either side.
    run(1.0f);
    EXPECT_EQ(screen("video"), nullptr);
    EXPECT_TRUE(data().getBoolWithKey("kEventDone1"));
    EXPECT_FALSE(data().getBoolWithKey("kEventCell1"));
}

TEST_F(HostScreensTest, AVideoClosedEarlyPaysNothing) {
    qe::LogCapture log;
    DesktopGameHost host = makeHost();
    host.showVideoAds();
    run(1.0f);
    qe::Node* video = screen("video");
    ASSERT_NE(video, nullptr);
    tapCentreOf(video->getChildByName("btCloseVideo"));
    frame();
    EXPECT_EQ(screen("video"), nullptr);
    // Runs past the full length after closing, so a countdown that outlived the screen would show
    // up as a set flag.
    run(kVideoSeconds + 1);
    EXPECT_FALSE(data().getBoolWithKey("kEventDone1"));
    EXPECT_TRUE(log.contains("closed before its end"));
}

TEST_F(HostScreensTest, AShareShowsItsConfirmationAndThenCounts) {
    data().setIntergerWithKey("kEventShare", 2);
    DesktopGameHost host = makeHost();
    host.onTwitter("Pinky is level 3", false);
    ASSERT_NE(screen("shared"), nullptr);
    frame();
    EXPECT_FALSE(data().getBoolWithKey("kEventDone4"));
    // The extra 0.1 seconds, 12 frames, keeps the check clear of rounding at the exact end.
    run(kSharedSeconds + 0.1f);
    EXPECT_EQ(screen("shared"), nullptr);
    EXPECT_TRUE(data().getBoolWithKey("kEventDone4"));
}

TEST_F(HostScreensTest, FeedbackAndRatingLogOneLineEach) {
    qe::LogCapture log;
    DesktopGameHost host = makeHost();
    host.onFeedback();
    host.onRate();
    EXPECT_TRUE(log.contains("feedback"));
    EXPECT_TRUE(log.contains("store page"));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace quillo::desktop
