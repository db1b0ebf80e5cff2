// One headless frame (no renderer, as the simulator and the tests run) of each home room built from
// its layout with the built assets: the heads-up display, the dressed pet's animation parts
// stepping, the mood loop's timers and the twinkling stars. Three states:
//   - idle: nobody touches the pet;
//   - tickling: a finger moves over the pet's face every frame, so every frame raises the mood by
//     0.2 and stores it (the store is flushed on every write, in a temporary directory on disk, as
//     the game's data directory would be);
//   - tickling at full mood: the same once the mood is at 100, when nothing is stored any more.
// The figure is the work of one frame at the game's interval (1/120 s, a budget of 8.3 ms).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/store/SettingsStore.h"
#include "pet/PetPerCent.h"
#include "rooms/RoomBase.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"

namespace {

constexpr float kFrame = 1.0f / 120.0f;

enum class Touching { Idle, Tickling, TicklingAtFullMood };

class RoomBench {
public:
    RoomBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-room-bench-XXXXXX").string();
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
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        files.setSearchPaths({quillo::assets::kSearchDirectories.begin(), quillo::assets::kSearchDirectories.end()});
        for (const char* atlas : {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist", "Pet2_R4.plist"})
            qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        SceneCatalogue::registerReaders();
        setNeeds(80.0);
    }
    ~RoomBench() {
        qe::Director::reset();
        qe::AutoreleasePool::shared().clear();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
        DataManager::resetInstance();
        qe::Clock::install(previousClock_);
        qe::SettingsStore::closeShared();
        std::filesystem::remove_all(dir_);
    }

    static void setNeeds(double value) {
        DataManager& data = *DataManager::getInstance();
        const ZoDate now = ZoDate::getCurrentDate();
        for (const auto& [percent, date] : {std::pair{keys::kPerSleep, keys::kDateSleep},
                                            {keys::kPerBan, keys::kDateBan},
                                            {keys::kPerBuon, keys::kDateBuon},
                                            {keys::kPerVesinh, keys::kDateVesinh},
                                            {keys::kPerNo, keys::kDateNo}}) {
            data.setFLoatWithKey(percent, value);
            data.setDateWithKey(date, now);
        }
    }

    RoomBase* open(int number) {
        room_ = dynamic_cast<RoomBase*>(SceneCatalogue::createScene(RoomBase::roomLayoutFile(number)));
        if (!room_) return nullptr;
        qe::Director::getInstance().runWithScene(room_);
        for (int i = 0; i < 240; ++i) frame();  // past the labels' fade
        return room_;
    }

    void frame() {
        clock_->advance(kFrame);
        qe::Director::getInstance().drawFrame(kFrame, nullptr);
    }

    // A finger down beside the pet and onto its face: the tickle starts.
    void startTickle(double mood) {
        DataManager::getInstance()->setFLoatWithKey(keys::kPerBuon, mood);
        DataManager::getInstance()->setDateWithKey(keys::kDateBuon, ZoDate::getCurrentDate());
        const qe::Rect& zone = room_->touch().touchZones().leftSlap;
        centre_ = {zone.midX(), zone.midY()};
        qe::EventDispatcher& touches = qe::Director::getInstance().getEventDispatcher();
        touches.touchBegan(1, {zone.minX() - 20, centre_.y});
        touches.touchMoved(1, centre_);
        wiggle();
    }
    void wiggle() {
        wiggles_ = !wiggles_;
        qe::Director::getInstance().getEventDispatcher().touchMoved(1,
                                                                    centre_ + qe::Vec2{wiggles_ ? 10.0f : -10.0f, 0});
    }
    // The finger lifted and the tickle over (45 still frames and the animation's end).
    void endTickle() {
        qe::Director::getInstance().getEventDispatcher().touchEnded(1, centre_);
        for (int i = 0; i < 300; ++i) frame();
    }
    RoomBase* room() const { return room_; }

private:
    std::filesystem::path dir_;
    std::shared_ptr<qe::VirtualClock> clock_;
    std::shared_ptr<qe::Clock> previousClock_;
    RoomBase* room_ = nullptr;
    qe::Vec2 centre_;
    bool wiggles_ = false;
};

void BM_RoomFrame(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const auto touching = static_cast<Touching>(state.range(1));
    qe::LogSink quiet = qe::setLogSink([](qe::LogLevel, std::string_view) {});
    {
        RoomBench bench;
        if (!bench.open(number)) {
            state.SkipWithError("the room could not be built");
            qe::setLogSink(quiet);
            return;
        }
        // The mood rises 0.2 a frame: from 0 it is stored for 500 frames before it is full.
        constexpr int kRisingFrames = 400;
        const double startMood = touching == Touching::TicklingAtFullMood ? 100.0 : 0.0;
        if (touching != Touching::Idle) bench.startTickle(startMood);
        int frames = 0;
        for (auto _ : state) {
            if (touching != Touching::Idle) bench.wiggle();
            bench.frame();
            if (touching == Touching::Tickling && ++frames == kRisingFrames) {
                state.PauseTiming();
                bench.endTickle();
                bench.startTickle(startMood);
                frames = 0;
                state.ResumeTiming();
            }
        }
        if (touching != Touching::Idle && !bench.room()->touch().isTickling())
            state.SkipWithError("the tickle stopped");
    }
    qe::setLogSink(quiet);
}
BENCHMARK(BM_RoomFrame)
    ->ArgNames({"room", "touching"})
    ->ArgsProduct({{1, 2, 3, 4},
                   {static_cast<int>(Touching::Idle), static_cast<int>(Touching::Tickling),
                    static_cast<int>(Touching::TicklingAtFullMood)}});

}  // namespace

BENCHMARK_MAIN();
