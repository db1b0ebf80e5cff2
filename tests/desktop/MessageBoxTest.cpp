// "User not signed in." is a system message box of the engine's, shown by the backend in use: the
// headless backend records it (tests, the simulator's dumps), the SDL backend shows it as a desktop
// dialog between frames. No host method is called for it.

#include <memory>
#include <vector>

#include "desktop/support/OffscreenFixture.h"
#include "engine/app/MessageBox.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "host/GPGHelper.h"
#include "host/HostFixture.h"

namespace {

using hosttest::HostTest;
using M = HostMethodId;

const qe::MessageBoxText kNotSignedIn{"Quillo", "User not signed in."};

TEST_F(HostTest, TheHeadlessBackendRecordsTheMessageBoxOfAPlayerNotSignedIn) {
    qe::HeadlessBackend backend(qe::HeadlessConfig{});
    GPGHelper::showLeaderboard(GPGHelper::getLeaderboardId(2));
    EXPECT_EQ(backend.takeMessageBoxes(), (std::vector<qe::MessageBoxText>{kNotSignedIn}));
    EXPECT_TRUE(backend.takeMessageBoxes().empty()) << "each box is taken once";
    EXPECT_EQ(host_->calls(), (std::vector<HostCall>{{M::IsSignedIn, {}, false}})) << "no host method shows it";

    host_->setAnswer(M::IsSignedIn, true);
    GPGHelper::showLeaderboard(GPGHelper::getLeaderboardId(2));
    EXPECT_TRUE(backend.takeMessageBoxes().empty());
}

TEST_F(HostTest, TheDesktopBackendShowsTheMessageBoxAfterTheFrame) {
    qe::test::useHeadlessSdl();
    qe::LogCapture log;
    {
        qe::sdl::SdlConfig config;
        config.width = 160;
        config.height = 284;
        config.vsync = false;
        qe::sdl::SdlBackend backend(config);
        ASSERT_TRUE(backend.open());
        GPGHelper::showLeaderboard(GPGHelper::getLeaderboardId(2));
        EXPECT_FALSE(log.contains("User not signed in.")) << "nothing is shown inside the frame";
        backend.showPendingMessageBoxes();
        EXPECT_TRUE(log.contains("message box: [Quillo] User not signed in."));
    }
    // Without the backend the engine only logs it.
    qe::LogCapture after;
    qe::showMessageBox("Quillo", "User not signed in.");
    EXPECT_TRUE(after.contains("message box: [Quillo] User not signed in."));
}

}  // namespace
