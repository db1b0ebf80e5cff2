// One frame drawn offscreen at 640 x 1136 with SDL's software renderer (what the simulator's shots
// and CI use, and the slowest renderer the desktop game can get): the node tree visited, every
// primitive batched and rasterised into the memory surface. The frame budget is 1/120 s; the goal
// is half of it.
//
//   BM_LivingRoomFrame  the game's living room, reached as a new player does (launch, loading,
//                       naming), then drawn frame after frame
//   BM_BusySceneFrame   a stand-in for the busiest screen the game has: a room (an opaque
//                       background, furniture, a pet of ten parts, a sparkle effect, the heads-up
//                       display with need bars, the level ring and labels) under an open dialog (a
//                       dimming layer, a nine-slice panel, a title and a clipped list)
//   BM_BusySceneUpdateAndFrame  the same with the director's whole frame (update, then drawing)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "assets/SearchPaths.h"
#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/TextureCache.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "host/HostBridge.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"

using namespace qe;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

Texture2D* painted(const std::string& key, int w, int h, std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h), 140, alpha});
    return Texture2D::createWithPixels(key, w, h, std::move(rgba));
}

void useBuiltAssets() {
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(QUILLO_ASSET_ROOT);
    files.setSearchPaths(
        std::vector<std::string>(quillo::assets::kSearchDirectories.begin(), quillo::assets::kSearchDirectories.end()));
}

void buildBusyScene() {
    Director::reset();
    Director& d = Director::getInstance();
    d.setFrameSize({kWidth, kHeight});
    d.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FixedHeight);
    useBuiltAssets();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    d.drawFrame(0.0f, nullptr);
    auto place = [](Node* node, float x, float y) {
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(x, y);
        return node;
    };

    // The room: an opaque background and furniture from one atlas (every fourth frame packed turned).
    Sprite* background = Sprite::createWithTexture(painted("bench:bg", kWidth, kHeight, 255));
    background->setAnchorPoint({0, 0});
    scene->addChild(background, -1);
    Texture2D* room = painted("bench:room", 1024, 1024, 230);
    for (int i = 0; i < 12; ++i) {
        const float fx = static_cast<float>(i % 4) * 256, fy = static_cast<float>(i / 4) * 256;
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(room, Rect{fx, fy, 200, 200}, i % 4 == 3));
        scene->addChild(place(s, static_cast<float>(80 + (i * 97) % 480), static_cast<float>(150 + (i * 173) % 800)),
                        1);
    }
    // The pet: ten parts, three of them turned a little as an animation holds them.
    Texture2D* pet = painted("bench:pet", 512, 512, 220);
    for (int i = 0; i < 10; ++i) {
        Sprite* part = Sprite::createWithSpriteFrame(
            SpriteFrame::create(pet, Rect{static_cast<float>(i % 3) * 160, static_cast<float>(i / 3) * 120, 150, 110}));
        place(part, static_cast<float>(250 + (i % 3) * 70), static_cast<float>(350 + (i / 3) * 60));
        if (i % 3 == 1) part->setRotation(static_cast<float>(i * 4 - 20));
        scene->addChild(part, 2);
    }
    // A sparkle effect: thirty small additive particles.
    Texture2D* spark = painted("bench:spark", 32, 32, 160);
    for (int i = 0; i < 30; ++i) {
        Sprite* p = Sprite::createWithTexture(spark);
        p->setBlendMode(BlendMode::Additive);
        p->setScale(0.5f + static_cast<float>(i % 3) * 0.5f);
        scene->addChild(place(p, static_cast<float>(200 + (i * 41) % 240), static_cast<float>(500 + (i * 67) % 300)),
                        3);
    }
    // The heads-up display: four room buttons with their need bars, the level badge with its ring,
    // labels.
    Texture2D* hud = painted("bench:hud", 512, 256, 240);
    for (int i = 0; i < 4; ++i) {
        Sprite* button =
            Sprite::createWithSpriteFrame(SpriteFrame::create(hud, Rect{static_cast<float>(i) * 128, 0, 120, 120}));
        scene->addChild(place(button, static_cast<float>(90 + i * 150), 70), 20);
        ProgressTimer* bar =
            ProgressTimer::create(Sprite::createWithSpriteFrame(SpriteFrame::create(hud, Rect{0, 128, 110, 20})));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(20.0f + 20.0f * static_cast<float>(i));
        scene->addChild(place(bar, static_cast<float>(90 + i * 150), 20), 20);
        Label* label = Label::createWithTTF(std::to_string(40 + i * 15) + "%", "UTM Cookies.ttf", 26);
        scene->addChild(place(label, static_cast<float>(90 + i * 150), 140), 21);
    }
    ProgressTimer* ring =
        ProgressTimer::create(Sprite::createWithSpriteFrame(SpriteFrame::create(hud, Rect{128, 128, 110, 110})));
    ring->setPercentage(62);
    scene->addChild(place(ring, 560, 1050), 20);
    for (const char* text : {"Lv. 3", "1,250", "Pinky"}) {
        Label* label = Label::createWithTTF(text, "UTM Cookies.ttf", 32);
        scene->addChild(place(label, 320, static_cast<float>(1000 + 40 * (text[0] % 3))), 21);
    }
    // A dialog over it all: a dimming layer, a nine-slice panel, a title and a clipped list.
    scene->addChild(LayerColor::create({0, 0, 0, 150}), 41);
    Scale9Sprite* panel =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(hud, Rect{256, 128, 64, 64}), Rect{16, 16, 32, 32});
    panel->setContentSize({560, 500});
    scene->addChild(place(panel, 320, 568), 42);
    scene->addChild(place(Label::createWithTTF("Daily missions", "UTM Cookies.ttf", 40), 320, 770), 43);
    ui::ScrollView* scroll = ui::ScrollView::create({480, 300});
    scroll->setInnerContainerSize({480, 600});
    scroll->setPosition({80, 380});
    for (int i = 0; i < 6; ++i) {
        Sprite* row = Sprite::createWithSpriteFrame(SpriteFrame::create(hud, Rect{0, 192, 480, 60}));
        row->setPosition(0, static_cast<float>(i * 90));
        scroll->addChild(row);
    }
    scene->addChild(scroll, 43);
}

// A new player's way into the living room; false when the game does not get there.
struct LivingRoom {
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Application> app;
    fs::path data;

    bool showing(std::string_view name) const {
        Scene* s = Director::getInstance().getRunningScene();
        return s && name == s->className();
    }
    bool runUntil(std::string_view name) {
        for (int i = 0; i < 600 && !showing(name); ++i) {
            TextureCache::getInstance().waitForDecodes();
            backend->runFor(0.1);
        }
        return showing(name);
    }
    void tap(std::string_view name) {
        Node* node = Director::getInstance().getRunningScene()->findChildRecursive(name);
        if (!node) return;
        const Size s = node->getContentSize();
        const Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        backend->touchDown(0, p);
        backend->touchUp(0, p);
        backend->runFrame();
    }
    bool enter() {
        data = fs::temp_directory_path() / ("quillo-render-bench-" + std::to_string(::getpid()));
        fs::create_directories(data);
        Director::reset();
        useBuiltAssets();
        HostBridge::install(std::make_shared<RecordingHost>());
        SettingsStore::openShared(data);
        DataManager::resetInstance();
        backend = std::make_unique<HeadlessBackend>(HeadlessConfig{});
        app = createQuilloApplication();
        if (!backend->launch(*app) || !runUntil("AddNameVC")) return false;
        tap("nameTextField");
        for (const char* ch : {"P", "i", "n", "k", "y", "\n"}) {
            backend->insertText(ch);
            backend->runFrame();
        }
        tap("btNameOk");
        backend->runFor(1.0);
        tap("btAgeOk");
        if (!runUntil("Room1")) return false;
        backend->runFor(2.0);
        return true;
    }
    ~LivingRoom() {
        Director::reset();
        TextureCache::getInstance().cancelAsyncLoads();
        app.reset();
        backend.reset();
        HostBridge::install(nullptr);
        SettingsStore::closeShared();
        DataManager::resetInstance();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

void reportDrawing(benchmark::State& state, sdl::OffscreenRenderer& out) {
    const auto& stats = out.renderer().stats();
    state.counters["primitives"] = stats.primitives;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["turnedCopies"] = stats.turnedCopies;
    state.counters["stillDraws"] = stats.stillDraws;  // laid down again from what SDL drew before
    // The frame's share of the 1/120 s budget (seconds per frame times 120).
    state.counters["budgetShare"] = benchmark::Counter(static_cast<double>(state.iterations()) / 120.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LivingRoomFrame(benchmark::State& state) {
    LogCapture quiet;
    LivingRoom room;
    if (!room.enter()) {
        state.SkipWithError("the game does not reach the living room yet");
        return;
    }
    sdl::OffscreenRenderer out(kWidth, kHeight);
    out.renderRunningScene();  // uploads the pictures once
    for (auto _ : state) out.renderRunningScene();
    reportDrawing(state, out);
}

void BM_BusySceneFrame(benchmark::State& state) {
    LogCapture quiet;
    buildBusyScene();
    sdl::OffscreenRenderer out(kWidth, kHeight);
    out.renderRunningScene();
    for (auto _ : state) out.renderRunningScene();
    reportDrawing(state, out);
    Director::reset();
}

void BM_BusySceneUpdateAndFrame(benchmark::State& state) {
    LogCapture quiet;
    buildBusyScene();
    sdl::OffscreenRenderer out(kWidth, kHeight);
    out.renderRunningScene();
    for (auto _ : state) {
        out.render([](Renderer& r) { Director::getInstance().drawFrame(1.0f / 120.0f, &r); });
    }
    reportDrawing(state, out);
    Director::reset();
}

}  // namespace

BENCHMARK(BM_LivingRoomFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySceneUpdateAndFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
