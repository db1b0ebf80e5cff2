#pragma once

// Every dialog test starts with a fresh director on the 640 x 1136 design screen, a store of its own
// in a temporary directory with the first-run defaults, a virtual clock, the built assets on the
// game's search paths, the game's readers registered, and a recording host bridge. Helpers touch the
// screen, type on the keyboard and run frames the way the backend does.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "host/HostBridge.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "support/GameTestSupport.h"
#include "toolkit/NodeLookup.h"

namespace dialogtest {

using gametest::EventLog;

// A listener behind everything (fixed priority, after the scene graph) that counts the touches
// that reach it.
struct TouchProbe {
    TouchProbe() {
        listener = qe::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](qe::Touch*, qe::Event*) {
            ++began;
            return true;
        };
        qe::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener.get(), 1000);
    }
    qe::RefPtr<qe::EventListenerTouchOneByOne> listener;
    int began = 0;
};

class DialogsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 120.0f;

    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        gametest::useBuiltAssets();
        gametest::resetDirectorToDesignScreen(kFrame);
        SceneCatalogue::registerReaders();
        SceneCatalogue::registerScenes();
    }

    void TearDown() override {
        if (qe::TextInputTarget* t = qe::ImeDispatcher::shared().attached()) qe::ImeDispatcher::shared().detach(t);
        qe::Director::reset();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
        qe::ReaderRegistry::clear();
        qe::CSLoader::purgeCache();
    }

    static qe::Director& director() { return qe::Director::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }

    // --- frames -----------------------------------------------------------------------------------
    void frame() {
        clock_->advance(kFrame);
        director().drawFrame(kFrame, nullptr);
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) frame();
    }
    // A running scene (runWithScene takes effect at the end of a frame).
    qe::Scene* startScene(qe::Scene* scene = nullptr) {
        if (!scene) scene = qe::Scene::create();
        director().runWithScene(scene);
        frame();
        return scene;
    }

    // --- input ------------------------------------------------------------------------------------
    static qe::Vec2 centreOf(const qe::Node* node) {
        const qe::Size& s = node->getContentSize();
        return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }
    static void tap(qe::Vec2 at) {
        director().getEventDispatcher().touchBegan(1, at);
        director().getEventDispatcher().touchEnded(1, at);
    }
    void tapNode(const qe::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(centreOf(node));
        frame();
    }
    // A drag of `steps` moves one frame apart and a release where it stopped.
    void drag(qe::Vec2 from, qe::Vec2 to, int steps) {
        director().getEventDispatcher().touchBegan(1, from);
        for (int i = 1; i <= steps; ++i) {
            director().getEventDispatcher().touchMoved(1, qe::Vec2::lerp(from, to, static_cast<float>(i) / steps));
            frame();
        }
        director().getEventDispatcher().touchEnded(1, to);
        frame();
    }
    // One character a frame, as a keyboard sends them.
    void typeEach(const std::vector<std::string>& characters) {
        for (const std::string& c : characters) {
            qe::ImeDispatcher::shared().insertText(c);
            frame();
        }
    }
    void typeAscii(std::string_view text) {
        for (char c : text) {
            qe::ImeDispatcher::shared().insertText(std::string(1, c));
            frame();
        }
    }
    // Several bytes in one go: a paste, or what an input method sends for a composed character.
    void typeAtOnce(std::string_view bytes) {
        qe::ImeDispatcher::shared().insertText(bytes);
        frame();
    }
    void erase() {
        qe::ImeDispatcher::shared().deleteBackward();
        frame();
    }

    // --- looking --------------------------------------------------------------------------------
    template <typename T = qe::Node>
    static T* find(const qe::Node* root, std::string_view name) {
        return dynamic_cast<T*>(toolkit::findDescendant(root, name));
    }
    // The text of the Text named `name` below `root`, or "<missing>".
    static std::string text(const qe::Node* root, std::string_view name) {
        auto* t = find<qe::ui::Text>(root, name);
        return t ? t->getString() : "<missing>";
    }
    // Whether the node named `name` below `root` is there and shown.
    static bool visible(const qe::Node* root, std::string_view name) {
        const qe::Node* node = find(root, name);
        return node && node->isVisible();
    }
    // The analytics reports ("trackEvent") made so far, as their three texts.
    std::vector<std::vector<std::string>> reports() const {
        std::vector<std::vector<std::string>> out;
        for (const HostCall& call : host_->callsOf(HostMethodId::TrackEvent)) {
            std::vector<std::string> texts;
            for (const HostValue& v : call.args) texts.push_back(std::get<std::string>(v));
            out.push_back(texts);
        }
        return out;
    }

    // The sound effects started since the last call, by file name.
    static std::vector<std::string> effectsPlayed() { return gametest::playedEffects(); }

    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{1780000000};
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();

private:
    gametest::ScopedHost hostInForce_{host_};
    gametest::ScopedResourcePaths paths_;
};

}  // namespace dialogtest
