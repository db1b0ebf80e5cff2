#pragma once

// Every room test starts with a fresh director on the 640 x 1136 design screen at 120 frames a
// second, a store of its own in a temporary directory with the first-run defaults and every need
// comfortable, a virtual wall clock (UTC), the built assets on the game's search paths with the
// four room atlases loaded (the loading scene has done that by the time a room opens), the game's
// readers registered, a recording host bridge and a recording audio device. Helpers open a room,
// touch the screen, run frames the way the backend does and read what went to the host and the
// speakers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "engine/anim/GAFAsset.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "host/HostBridge.h"
#include "host/RecordingHost.h"
#include "pet/PetPerCent.h"
#include "rooms/RoomBase.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "state/ZoDate.h"
#include "support/GameTestSupport.h"
#include "toolkit/NodeLookup.h"

namespace roomtest {

inline constexpr float kFrame = 1.0f / 120.0f;
inline constexpr const char* kRoomAtlases[] = {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist",
                                               "Pet2_R4.plist"};

using gametest::EventLog;

class RoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        resetDirector();
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        qe::AudioEngine::getInstance().reset();
        KySoundManager::getInstance()->stopAllKySound();

        gametest::useBuiltAssets();
        for (const char* atlas : kRoomAtlases)
            ASSERT_TRUE(qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) << atlas;
        SceneCatalogue::registerReaders();

        // Every need comfortable unless a test says otherwise.
        for (PetPerCent::Need n : {PetPerCent::Need::Sleep, PetPerCent::Need::Ban, PetPerCent::Need::Buon,
                                   PetPerCent::Need::Vesinh, PetPerCent::Need::No})
            setNeed(n, 80.0);
        host_->clear();
    }

    void TearDown() override { gametest::releaseScreens(); }

    static void resetDirector() { gametest::resetDirectorToDesignScreen(kFrame); }

    static qe::Director& director() { return qe::Director::getInstance(); }
    static DataManager& data() { return *DataManager::getInstance(); }
    static PetPerCent& pet() { return *PetPerCent::getInstance(); }

    // --- the store --------------------------------------------------------------------------------
    // Stores a need as it is now.
    static void setNeed(PetPerCent::Need n, double value) { gametest::setNeed(n, value); }
    static double storedNeed(PetPerCent::Need n) { return data().getFloatWithKey(gametest::percentKey(n)); }

    // --- frames -----------------------------------------------------------------------------------
    void frame() {
        clock_->advance(kFrame);
        director().drawFrame(kFrame, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void run(float seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // --- rooms ------------------------------------------------------------------------------------
    // Room `number` built from its layout and running (entered, its entering transition finished).
    RoomBase* openRoom(int number) {
        qe::Scene* scene = SceneCatalogue::createScene(RoomBase::roomLayoutFile(number));
        auto* room = dynamic_cast<RoomBase*>(scene);
        EXPECT_NE(room, nullptr) << number;
        if (!room) return nullptr;
        director().runWithScene(room);
        frame();
        return room;
    }
    static RoomBase* runningRoom() { return dynamic_cast<RoomBase*>(director().getRunningScene()); }
    // Runs frames (one at least, so that a change asked for takes effect) until a room, not a
    // transition, is in front; at most `limit` seconds.
    RoomBase* settle(float limit = 2.0f) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            frame();
            if (RoomBase* room = runningRoom()) return room;
        }
        return runningRoom();
    }

    template <typename T = qe::Node>
    static T* find(const qe::Node* root, std::string_view name) {
        return dynamic_cast<T*>(toolkit::findDescendant(root, name));
    }

    // --- touches ----------------------------------------------------------------------------------
    static void down(qe::Vec2 p) { director().getEventDispatcher().touchBegan(1, p); }
    static void move(qe::Vec2 p) { director().getEventDispatcher().touchMoved(1, p); }
    static void up(qe::Vec2 p) { director().getEventDispatcher().touchEnded(1, p); }
    static qe::Vec2 centreOf(const qe::Rect& r) { return {r.midX(), r.midY()}; }
    static qe::Vec2 centreOf(const qe::Node* node) {
        const qe::Size& s = node->getContentSize();
        return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }
    // A tap on a node (a button), delivered and followed by one frame.
    void tapNode(const qe::Node* node) {
        ASSERT_NE(node, nullptr);
        const qe::Vec2 at = centreOf(node);
        down(at);
        up(at);
        frame();
    }
    // A touch that starts a tickle: down beside the pet (a touch beginning on it would slap), a
    // first move onto the slap zone, a move 7 points on.
    void startTickle(RoomBase& room) {
        const qe::Rect& zone = room.touch().touchZones().leftSlap;
        const qe::Vec2 at = centreOf(zone);
        down({zone.minX() - 20, at.y});
        move(at);
        move(at + qe::Vec2{PetTouch::kTickleMinMove, 0});
    }
    // A point of the leg zone below the slap zones.
    static qe::Vec2 legPoint(const qe::Rect& leg) { return {leg.midX(), leg.minY() + 0.6f * leg.size.height}; }

    // --- what the game did ------------------------------------------------------------------------
    // The host's listening calls since the last take: "start" or "stop" each.
    std::vector<std::string> listening() {
        std::vector<std::string> out;
        for (const HostCall& call : host_->takeCalls()) {
            if (call.method == HostMethodId::StartRecord) out.push_back("start");
            if (call.method == HostMethodId::StopRecord) out.push_back("stop");
        }
        return out;
    }
    // The effects started since the last take, by file name.
    static std::vector<std::string> playedEffects() { return gametest::playedEffects(); }
    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        for (const std::string& s : list)
            if (s == item) return true;
        return false;
    }
    // The name of the pet animation on top.
    static std::string petAnimation(const RoomBase& room) {
        const PetAnimation* pet = room.shownAnimations().back();
        return pet ? pet->getAnimationName() : "";
    }

    // In this order: the store's dates and the clock are in UTC, and the zone is put back last.
    gametest::ScopedTimeZone zone_{"UTC"};
    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{1780000000};
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();

private:
    gametest::ScopedHost hostInForce_{host_};
    gametest::ScopedResourcePaths paths_;
};

}  // namespace roomtest
