#pragma once

// Shared pieces of the desktop tests: SDL without a display or a sound device (dummy drivers, the
// software renderer, for pixels that are the same on every machine), a fresh director at the
// game's design resolution with a 640 x 1136 frame, the built assets on the game's search paths,
// and helpers that look at regions of a rendered picture rather than at single pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/Texture2D.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qe::test {

// Before any SDL call of the process.
inline void useHeadlessSdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
}

// A picture in memory, every pixel `colour` (straight alpha).
inline Texture2D* solidTexture(const std::string& key, int width, int height, Color4B colour) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    return Texture2D::createWithPixels(key, width, height, std::move(rgba));
}

// A picture whose pixel (x, y) (row 0 at the top) is colourAt(x, y).
inline Texture2D* paintedTexture(const std::string& key, int width, int height,
                                 const std::function<Color4B(int, int)>& colourAt) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color4B c = colourAt(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return Texture2D::createWithPixels(key, width, height, std::move(rgba));
}

inline bool near(Color4B a, Color4B b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 1136;

    void SetUp() override {
        useHeadlessSdl();
        Director::reset();
        Director& d = Director::getInstance();
        d.setFrameSize({kWidth, kHeight});
        d.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FixedHeight);
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        files.setSearchPaths(std::vector<std::string>(quillo::assets::kSearchDirectories.begin(),
                                                      quillo::assets::kSearchDirectories.end()));
    }
    void TearDown() override {
        if (TextInputTarget* t = ImeDispatcher::shared().attached()) ImeDispatcher::shared().detach(t);
        Director::reset();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

    // A scene that runs (the swap happens at the end of a frame).
    static Scene* showScene(Scene* scene = nullptr) {
        if (!scene) scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        frame(0.0f);
        return scene;
    }
    static void frame(float dt = 1.0f / 120.0f) { Director::getInstance().drawFrame(dt, nullptr); }

    // The running scene drawn offscreen at the frame size.
    sdl::OffscreenRenderer& render() {
        if (!picture_) picture_ = std::make_unique<sdl::OffscreenRenderer>(kWidth, kHeight);
        picture_->renderRunningScene();
        // QUILLO_TEST_SHOTS=DIR keeps every picture looked at, named after its test.
        if (const char* dir = std::getenv("QUILLO_TEST_SHOTS"); dir && *dir) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string error;
            picture_->savePng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png", error);
        }
        return *picture_;
    }

    // The colour at a design point (origin bottom left), with a 640 x 1136 frame.
    Color4B at(float x, float y) {
        return picture_->pixel(static_cast<int>(x), static_cast<int>(static_cast<float>(kHeight) - y - 0.5f));
    }
    // The share (0 to 1) of the pixels in a design rectangle for which `test` holds.
    double share(const Rect& r, const std::function<bool(Color4B)>& test) {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                ++total;
                if (test(picture_->pixel(x, kHeight - 1 - y))) ++hits;
            }
        return total == 0 ? 0.0 : static_cast<double>(hits) / total;
    }
    double shareNear(const Rect& r, Color4B colour, int tolerance = 8) {
        return share(r, [&](Color4B c) { return near(c, colour, tolerance); });
    }

    std::unique_ptr<sdl::OffscreenRenderer> picture_;

private:
    std::filesystem::path savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace qe::test
