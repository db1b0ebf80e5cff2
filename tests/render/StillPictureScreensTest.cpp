// The game's own busiest screens drawn with the still-picture cache in play (the room and its pet
// under the events dialog, the store): each frame must be exactly what SDL alone draws for it.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "app/SceneCatalogue.h"
#include "dialogs/EventVC.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "rooms/RoomBase.h"
#include "shop/StoreVC.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "support/GameTestSupport.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

// Each test builds a real scene, hands it to the director and steps it until it has settled, then
// passes control to the fixture's shared check. That check renders the running scene through two
// offscreen renderers and counts the pixels that differ. The fixture sets up the saved data, clock
// and atlases before a scene is created, since the screens are built on that global state, and its
// destructor clears the shared singletons for the next test.
constexpr float kFrame = 1.0f / 120.0f;

// Compares whole 32-bit pixels, so a difference in alpha alone counts too. Only the size of `a` is
// read, so `b` must be at least as large.
int differingPixels(const qe::sdl::OffscreenRenderer& a, const qe::sdl::OffscreenRenderer& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        const auto* rowA =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a.surface()->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * a.surface()->pitch);
        const auto* rowB =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b.surface()->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * b.surface()->pitch);
        for (int x = 0; x < a.width(); ++x) differing += rowA[x] != rowB[x];
    }
    return differing;
}

class StillPictureScreensTest : public ::testing::Test {
protected:
    // The members below are constructed before this body runs, so the store, clock and paths are
    // already in place when the defaults are written.
    StillPictureScreensTest() {
        gametest::resetDirectorToDesignScreen(kFrame);
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        gametest::useBuiltAssets();
        SceneCatalogue::registerReaders();
        DataManager::getInstance()->setIntergerWithKey(keys::kSoXu, 12345);
        DataManager::getInstance()->setIntergerWithKey(keys::kLevelPet, 12);
        for (const char* atlas : {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist", "Pet2_R4.plist",
                                  "Store_FoodVC.plist", "Store_ClothesVC.plist"})
            qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    }
    ~StillPictureScreensTest() override {
        // The director goes before the pool and the caches, so the scene is let go before the
        // frames and textures it draws with.
        qe::Director::reset();
        qe::AutoreleasePool::shared().clear();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
        qe::TextureCache::getInstance().removeAllTextures();
        qe::AudioEngine::getInstance().reset();
    }
    // One frame at the game's interval, the clock moved on by as much.
    void frame() {
        clock_->advance(kFrame);
        qe::Director::getInstance().drawFrame(kFrame, nullptr);
    }
    // The cast drops any fraction of a frame: 0.02 seconds is 2.4 frames and runs 2.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) frame();
    }

    // Frames drawn with the cache, each checkpoint compared with a renderer of its own that leaves
    // everything to SDL (the pictures then go back to the first renderer, which keeps them anew).
    void expectSdlsPixels() {
        // Lives across both checkpoints, so the second one also covers pictures taken back from
        // another renderer.
        qe::sdl::OffscreenRenderer fast(640, 1136);
        ASSERT_TRUE(fast.ok());
        for (int checkpoint = 0; checkpoint < 2; ++checkpoint) {
            for (int i = 0; i < 6; ++i) {
                frame();
                fast.renderRunningScene();
            }
            // Without this the comparison could pass with the cache never used.
            EXPECT_GT(fast.renderer().stats().stillDraws, 0);
            qe::sdl::OffscreenRenderer reference(640, 1136);
            reference.renderer().setSoftwareSurface(nullptr);
            // No frame() comes between the two renderings, so both show the same moment of the
            // animation.
            reference.renderRunningScene();
            EXPECT_EQ(differingPixels(fast, reference), 0) << "checkpoint " << checkpoint;
        }
    }

    qe::LogCapture quiet_;
    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{1780000000};
    gametest::ScopedResourcePaths paths_;
};

TEST_F(StillPictureScreensTest, EventsDialogOverTheLivingRoom) {
    auto* room = dynamic_cast<RoomBase*>(toolkit::createScene(RoomBase::roomLayoutFile(1)));
    ASSERT_NE(room, nullptr);
    qe::Director::getInstance().runWithScene(room);
    run(2.0f);
    room->navigation().goEvent(nullptr);
    run(1.0f);
    // Without the dialog the pixels could still match, but only for the bare room.
    ASSERT_NE(toolkit::findDescendant(room, "EventVC"), nullptr);
    expectSdlsPixels();
}

TEST_F(StillPictureScreensTest, StoreOnTheWardrobe) {
    KyLib::roomID = 1;
    auto* store = dynamic_cast<StoreVC*>(toolkit::createScene(StoreVC::kLayoutFile));
    ASSERT_NE(store, nullptr);
    qe::Director::getInstance().runWithScene(store);
    run(1.0f);
    expectSdlsPixels();
}

}  // namespace
