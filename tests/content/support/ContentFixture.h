#pragma once

// Shared pieces of the content tests (timeline animations, particles, physics): every test starts
// with a fresh director, the fixtures of tests/content/data on the search paths, empty caches and
// the shared generator at its default seed, and leaves things as it found them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/GAFAsset.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qe::test {

class ContentTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 120.0f;  // the game's frame interval

    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        savedNotify_ = files.isPopupNotify();
        files.setResourceRoot(QUILLO_CONTENT_TEST_DATA);
        files.setSearchPaths({"Animation", "particles", "pics", "JumpUp"});
        // The game turns the file look-up's own notice off and logs its own lines.
        files.setPopupNotify(false);
        resetCaches();
        Random::shared().seed(Random::kDefaultSeed);
    }
    void TearDown() override {
        Director::reset();
        PhysicsBody::releaseOrphans();
        resetCaches();
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        files.setPopupNotify(savedNotify_);
        EXPECT_EQ(PhysicsBody::attachedCount(), 0u) << "bodies outlived their nodes";
    }

    static void resetCaches() {
        GAFAsset::purgeCache();
        PhysicsShapeCache::getInstance().removeAllShapes();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().purgeCachedEntries();
        AutoreleasePool::shared().clear();
    }

    static Director& director() { return Director::getInstance(); }

    // A running scene (runWithScene takes effect at the end of a frame).
    static Scene* startScene(Scene* scene = nullptr) {
        if (!scene) scene = Scene::create();
        director().runWithScene(scene);
        frame(0.0f);
        return scene;
    }
    static void frame(float dt = kFrame) { director().drawFrame(dt, nullptr); }
    static void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) frame(dt);
    }

private:
    std::filesystem::path savedRoot_;
    std::vector<std::string> savedPaths_;
    bool savedNotify_ = true;
};

}  // namespace qe::test
