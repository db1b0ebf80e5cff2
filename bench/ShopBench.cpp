// The shop's and the events' screens and their saved changes:
//   - BM_ShopFrame: one headless frame (no renderer, as the simulator and the tests run) of the
//     store on the wardrobe, the store on the food shop, the wardrobe with a tray open and the
//     preview pig breathing, and the events dialog over the living room;
//   - BM_ShopRenderFrame: the same screens drawn offscreen at 640 x 1136 by SDL's software
//     renderer, against the 8.33 ms of a frame at 120 a second;
//   - BM_FoodPurchase*: a food bought as the shop buys it (coins down, count up) in one store
//     transaction, the same two writes flushed one by one, and the floor: one crash-safe file
//     replacement of the same size and nothing else. The store lives in a temporary directory on
//     disk, as the game's data directory would.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "dialogs/EventVC.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "rooms/RoomBase.h"
#include "shop/ClothesVC.h"
#include "shop/FoodVC.h"
#include "shop/StoreVC.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 120.0f;

enum class Screen { StoreClothes, StoreFood, WardrobeTray, Events };

class ShopBench {
public:
    ShopBench() {
        std::string pattern = (fs::temp_directory_path() / "quillo-shop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        qe::Director::reset();
        qe::Director& director = qe::Director::getInstance();
        director.setFrameSize({640, 1136});
        director.setDesignResolutionSize(640, 1136, qe::ResolutionPolicy::FixedHeight);
        director.setAnimationInterval(kFrame);
        qe::SettingsStore::openShared(dir_);
        clock_ = std::make_shared<qe::VirtualClock>(1780000000);
        previousClock_ = qe::Clock::install(clock_);
        DataManager::resetInstance();
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        DataManager::getInstance()->setIntergerWithKey(keys::kSoXu, INT_MAX / 2);
        DataManager::getInstance()->setIntergerWithKey(keys::kLevelPet, 12);
        DataManager::getInstance()->setBoolWithKey("kEventDone2", true);
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        files.setSearchPaths({quillo::assets::kSearchDirectories.begin(), quillo::assets::kSearchDirectories.end()});
        for (const char* atlas : {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist", "Pet2_R4.plist",
                                  "Store_FoodVC.plist", "Store_ClothesVC.plist"})
            qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        SceneCatalogue::registerReaders();
    }
    ~ShopBench() {
        qe::Director::reset();
        qe::AutoreleasePool::shared().clear();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
        qe::TextureCache::getInstance().removeAllTextures();
        DataManager::resetInstance();
        qe::Clock::install(previousClock_);
        qe::SettingsStore::closeShared();
        fs::remove_all(dir_);
    }

    void frame() {
        clock_->advance(kFrame);
        qe::Director::getInstance().drawFrame(kFrame, nullptr);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) frame();
    }

    // The screen, entered and settled (its opening animations over).
    bool open(Screen screen) {
        if (screen == Screen::Events) {
            auto* room = dynamic_cast<RoomBase*>(toolkit::createScene(RoomBase::roomLayoutFile(1)));
            if (!room) return false;
            qe::Director::getInstance().runWithScene(room);
            run(2.0f);
            room->navigation().goEvent(nullptr);
            run(1.0f);
            return toolkit::findDescendant(room, "EventVC") != nullptr;
        }
        KyLib::roomID = screen == Screen::StoreFood ? 2 : 1;
        store_ = dynamic_cast<StoreVC*>(toolkit::createScene(StoreVC::kLayoutFile));
        if (!store_) return false;
        qe::Director::getInstance().runWithScene(store_);
        run(1.0f);
        if (screen == Screen::WardrobeTray) {
            auto* wardrobe = dynamic_cast<ClothesVC*>(store_->currentPage());
            if (!wardrobe) return false;
            wardrobe->onAo(nullptr);
            run(0.5f);
        }
        return true;
    }
    FoodVC* foodShop() const { return store_ ? dynamic_cast<FoodVC*>(store_->currentPage()) : nullptr; }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    std::shared_ptr<qe::VirtualClock> clock_;
    std::shared_ptr<qe::Clock> previousClock_;
    StoreVC* store_ = nullptr;
};

void BM_ShopFrame(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        ShopBench bench;
        if (!bench.open(static_cast<Screen>(state.range(0)))) {
            state.SkipWithError("the screen could not be built");
        } else {
            for (auto _ : state) bench.frame();
        }
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_ShopFrame)
    ->ArgName("screen")
    ->DenseRange(static_cast<int>(Screen::StoreClothes), static_cast<int>(Screen::Events))
    ->Unit(benchmark::kMicrosecond);

void BM_ShopRenderFrame(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        ShopBench bench;
        if (!bench.open(static_cast<Screen>(state.range(0)))) {
            state.SkipWithError("the screen could not be built");
        } else {
            qe::sdl::OffscreenRenderer out(640, 1136);
            out.renderRunningScene();  // uploads the pictures once
            for (auto _ : state) {
                bench.frame();
                out.renderRunningScene();
            }
            state.counters["budgetShare"] =
                benchmark::Counter(static_cast<double>(state.iterations()) / 120.0,
                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_ShopRenderFrame)
    ->ArgName("screen")
    ->DenseRange(static_cast<int>(Screen::StoreClothes), static_cast<int>(Screen::Events))
    ->Unit(benchmark::kMillisecond);

// A purchase through the food shop itself (the sprite thrown into the cart included).
void BM_FoodPurchaseInTransaction(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        ShopBench bench;
        FoodVC* shop = bench.open(Screen::StoreFood) ? bench.foodShop() : nullptr;
        if (!shop) {
            state.SkipWithError("the food shop could not be built");
        } else {
            int n = 0;
            for (auto _ : state) {
                shop->buyAC(1);
                if (++n % 64 == 0) {
                    // The thrown sprites pile up in the cart; clear them out of the measure.
                    state.PauseTiming();
                    bench.frame();
                    state.ResumeTiming();
                }
            }
        }
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_FoodPurchaseInTransaction)->Unit(benchmark::kMicrosecond);

// The same two writes, each flushed on its own (what a purchase cost before transactions).
void BM_FoodPurchaseFlushEach(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        ShopBench bench;
        DataManager* data = DataManager::getInstance();
        const std::string key = keys::numbered(keys::kFood, 1);
        for (auto _ : state) {
            data->setIntergerWithKey(key, data->getIntergerWithKey(key) + 1);
            PayManager::getInstance()->congXu(-5);
        }
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_FoodPurchaseFlushEach)->Unit(benchmark::kMicrosecond);

// The floor: one crash-safe replacement of a file the store's size (write a temporary file, flush
// it, rename it over the old one, flush the directory).
void BM_FoodPurchaseFileFloor(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        ShopBench bench;
        DataManager::getInstance()->synchronize();
        const fs::path storeFile = qe::SettingsStore::shared().filePath();
        const std::size_t size = fs::exists(storeFile) ? static_cast<std::size_t>(fs::file_size(storeFile)) : 4096;
        const std::string temp = (bench.dir() / "floor.tmp").string();
        const std::string target = (bench.dir() / "floor").string();
        std::string buffer(size, 'x');
        std::uint64_t n = 0;
        for (auto _ : state) {
            buffer[n++ % size] ^= 1;
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            bool ok = fd >= 0 && ::write(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size()) &&
                      ::fsync(fd) == 0;
            if (fd >= 0) ::close(fd);
            ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
            const int dfd = ::open(bench.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ok = ok && dfd >= 0 && ::fsync(dfd) == 0;
            if (dfd >= 0) ::close(dfd);
            if (!ok) state.SkipWithError("replacement failed");
        }
        state.counters["file_bytes"] = static_cast<double>(size);
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_FoodPurchaseFileFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
