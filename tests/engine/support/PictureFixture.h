#pragma once

// Pictures and atlases written into a temporary resource root for the texture, sprite-frame and
// sprite tests. Every test starts with empty caches, a fresh director and its own search paths,
// and leaves them as it found them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset/FileUtils.h"
#include "engine/asset/ImageDecoder.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/support/TempDir.h"

namespace qe::test {

// A picture whose pixel (x, y) is (x * 16, y * 16, seed, 255), so any pixel can be checked.
inline DecodedImage patternImage(int width, int height, std::uint8_t seed = 7) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            image.rgba.push_back(static_cast<std::uint8_t>(x * 16));
            image.rgba.push_back(static_cast<std::uint8_t>(y * 16));
            image.rgba.push_back(seed);
            image.rgba.push_back(255);
        }
    return image;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        savedNotify_ = files.isPopupNotify();
        std::filesystem::create_directories(dir_ / "pics");
        std::filesystem::create_directories(dir_ / "atlases");
        files.setResourceRoot(dir_.path());
        files.setSearchPaths({"pics", "atlases"});
        resetCaches();
    }
    void TearDown() override {
        resetCaches();
        Director::reset();
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        files.setPopupNotify(savedNotify_);
    }

    static void resetCaches() {
        TextureCache::getInstance().waitForDecodes();
        TextureCache::getInstance().cancelAsyncLoads();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::shared().clear();
    }

    // Writes a PNG under pics/ (or the given folder) and returns its full path.
    std::string writePng(const std::string& name, const DecodedImage& image, const std::string& folder = "pics") {
        const std::string path = (dir_ / folder / name).string();
        std::string error;
        EXPECT_TRUE(writePngFile(path, image, &error)) << error;
        return path;
    }
    std::string writeText(const std::string& relative, const std::string& text) {
        const auto path = dir_ / relative;
        writeBytes(path, text);
        return path.string();
    }

    static void frame() { Director::getInstance().drawFrame(1.0f / 120.0f, nullptr); }

    TempDir dir_;

private:
    std::filesystem::path savedRoot_;
    std::vector<std::string> savedPaths_;
    bool savedNotify_ = true;
};

// An XML plist around a dictionary body.
inline std::string plistDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

}  // namespace qe::test
