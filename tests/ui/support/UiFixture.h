#pragma once

// Shared pieces of the UI and layout tests: every test starts with a fresh director, the layout
// fixtures of tests/ui/data on the search paths ("layouts", then "first", then "second"), no
// readers and no cached files, and leaves things as it found them. Helpers touch the screen the
// way a backend does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"

namespace qe::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(QUILLO_UI_TEST_DATA);
        files.setSearchPaths({"layouts", "first", "second"});
        ReaderRegistry::clear();
        CSLoader::purgeCache();
    }
    void TearDown() override {
        ReaderRegistry::clear();
        CSLoader::purgeCache();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        if (TextInputTarget* t = ImeDispatcher::shared().attached()) ImeDispatcher::shared().detach(t);
        Director::reset();
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

    static Director& director() { return Director::getInstance(); }
    static EventDispatcher& input() { return director().getEventDispatcher(); }

    // A scene that is running (runWithScene takes effect at the end of a frame).
    static Scene* startScene() {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        frame(0.0f);
        return scene;
    }
    static void frame(float dt = 1.0f / 60.0f) { director().drawFrame(dt, nullptr); }
    static void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) frame(dt);
    }

    // The centre of a node's rectangle, in world space.
    static Vec2 centreOf(const Node* node) {
        const Size& s = node->getContentSize();
        return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }
    static void tap(Vec2 at, int id = 1) {
        input().touchBegan(id, at);
        input().touchEnded(id, at);
    }
    // A drag in `steps` moves, one frame apart, then a release where it stopped.
    static void drag(Vec2 from, Vec2 to, int steps, float dt = 1.0f / 60.0f, int id = 1) {
        input().touchBegan(id, from);
        for (int i = 1; i <= steps; ++i) {
            input().touchMoved(id, Vec2::lerp(from, to, static_cast<float>(i) / steps));
            frame(dt);
        }
        input().touchEnded(id, to);
    }

    // A plain texture registered as a sprite frame, so pictures exist without files.
    static Texture2D* addFrame(const std::string& name, int width, int height) {
        auto* texture = Texture2D::createWithPixels(
            name, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200));
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::create(texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}), name);
        return texture;
    }

private:
    std::filesystem::path savedRoot_;
    std::vector<std::string> savedPaths_;
};

// A listener behind everything that records whether a touch reached it.
struct TouchProbe {
    explicit TouchProbe(Node* host) {
        listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++began;
            return true;
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener.get(), 1000);
        (void)host;
    }
    RefPtr<EventListenerTouchOneByOne> listener;
    int began = 0;
};

}  // namespace qe::test
