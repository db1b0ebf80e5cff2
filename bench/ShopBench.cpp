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

#include <climits>
#include <filesystem>
#include <string>

#include "app/SceneCatalogue.h"
#include "bench/BenchWorld.h"
#include "dialogs/EventVC.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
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

using benchworld::kFrame;

enum class Screen { StoreClothes, StoreFood, WardrobeTray, Events };

class ShopBench {
public:
    ShopBench() : environment_("quillo-shop-bench") {
        DataManager::getInstance()->setIntergerWithKey(keys::kSoXu, INT_MAX / 2);
        DataManager::getInstance()->setIntergerWithKey(keys::kLevelPet, 12);
        DataManager::getInstance()->setBoolWithKey("kEventDone2", true);
        benchworld::GameEnvironment::loadAtlases({"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist",
                                                  "Pet2_R4.plist", "Store_FoodVC.plist", "Store_ClothesVC.plist"});
    }

    void frame() { environment_.frame(); }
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
    const fs::path& dir() const { return environment_.dir(); }

private:
    benchworld::GameEnvironment environment_;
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
        benchworld::replaceFileOfSize(state, bench.dir(), benchworld::sharedStoreFileSize());
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_FoodPurchaseFileFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
