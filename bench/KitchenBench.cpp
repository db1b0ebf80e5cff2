// The kitchen's screens and its saved change:
//   - BM_KitchenFrame: one headless frame (no renderer, as the simulator and the tests run) of the
//     kitchen idle with five foods on its plates, of the kitchen while the pet eats (the taps that
//     start each meal, which store, are left out of the measure), and of the size-up dialog over
//     it with its animation playing;
//   - BM_FeedingAcrossALevel: a meal that reaches a new level, saved as the kitchen saves it (the
//     count, fullness, growth, level and the bonus due in one store transaction), beside
//     BM_FeedingFileFloor: one crash-safe replacement of a file the store's size and nothing else.
//     The store lives in a temporary directory on disk, as the game's data directory would.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "bench/BenchWorld.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "pet/PetPerCent.h"
#include "rooms/Feeding.h"
#include "rooms/FoodBtMNG.h"
#include "rooms/Room2.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "toolkit/Screens.h"

namespace fs = std::filesystem;

namespace {

using benchworld::kFrame;

enum class Screen { Idle, Eating, SizeUp };

DataManager& data() { return *DataManager::getInstance(); }

class KitchenBench {
public:
    KitchenBench() {
        for (int kind : {1, 4, 9, 13, 20}) data().setIntergerWithKey(keys::numbered(keys::kFood, kind), 1000000);
        benchworld::GameEnvironment::loadAtlases({"Pet2_Button.plist", "Pet2_R2.plist", "LevelVC.plist"});
    }

    void frame() { environment_.frame(); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) frame();
    }
    // A hungry pet, so that every tap is eaten.
    static void hungry() { data().setFLoatWithKey(keys::kPerNo, 0); }

    bool openKitchen() {
        room_ = dynamic_cast<Room2*>(toolkit::createScene(Room2::kLayoutFile));
        if (!room_) return false;
        qe::Director::getInstance().runWithScene(room_);
        run(2.0f);
        return room_->kitchen().plate(0) != nullptr;
    }
    // A meal on the first plate.
    void feed() {
        hungry();
        room_->kitchen().clickOnFoodBt(room_->kitchen().plate(0));
    }
    bool openSizeUp() {
        qe::Node* dialog = toolkit::createNode("SizeUpVC.csb");
        if (!dialog) return false;
        room_->addChild(dialog, 42);
        run(0.5f);
        return true;
    }
    Room2* room() const { return room_; }
    const fs::path& dir() const { return environment_.dir(); }

private:
    benchworld::GameEnvironment environment_{"quillo-kitchen-bench"};
    Room2* room_ = nullptr;
};

void BM_KitchenFrame(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        KitchenBench bench;
        const auto screen = static_cast<Screen>(state.range(0));
        bool ok = bench.openKitchen();
        if (ok && screen == Screen::SizeUp) ok = bench.openSizeUp();
        if (!ok) {
            state.SkipWithError("the kitchen could not be built");
        } else {
            for (auto _ : state) {
                if (screen == Screen::Eating && !bench.room()->kitchen().isEating()) {
                    state.PauseTiming();
                    bench.feed();
                    state.ResumeTiming();
                }
                if (screen == Screen::SizeUp && bench.room()->getChildByName("LevelVC")) {
                    // The size-up has handed over: show it again, outside the measure.
                    state.PauseTiming();
                    bench.room()->removeChildByName("LevelVC");
                    bench.openSizeUp();
                    state.ResumeTiming();
                }
                bench.frame();
            }
        }
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_KitchenFrame)
    ->ArgName("screen")
    ->DenseRange(static_cast<int>(Screen::Idle), static_cast<int>(Screen::SizeUp))
    ->Unit(benchmark::kMicrosecond);

// A meal of 35 points five short of the next level: the level is reached, its bonus left due.
void BM_FeedingAcrossALevel(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        KitchenBench bench;
        for (auto _ : state) {
            state.PauseTiming();
            data().setIntergerWithKey(keys::kLevelPet, 3);
            data().setFLoatWithKey(keys::KPerTangtruong, PetPerCent::milestone(3) - 5);
            data().setIntergerWithKey(keys::kLevelBonusDue, 0);
            KitchenBench::hungry();
            state.ResumeTiming();
            const feeding::Outcome meal = feeding::eat(4);
            if (!meal.growth.levelledUp) state.SkipWithError("no level reached");
        }
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_FeedingAcrossALevel)->Unit(benchmark::kMicrosecond);

// The floor: one crash-safe replacement of a file the store's size (write a temporary file, flush
// it, rename it over the old one, flush the directory).
void BM_FeedingFileFloor(benchmark::State& state) {
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        KitchenBench bench;
        benchworld::replaceFileOfSize(state, bench.dir(), benchworld::sharedStoreFileSize());
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_FeedingFileFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
