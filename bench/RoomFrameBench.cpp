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

#include "bench/BenchWorld.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "pet/PetPerCent.h"
#include "rooms/RoomBase.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"

namespace {

enum class Touching { Idle, Tickling, TicklingAtFullMood };

class RoomBench {
public:
    RoomBench() : environment_("quillo-room-bench") {
        benchworld::GameEnvironment::loadAtlases(
            {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist", "Pet2_R4.plist"});
        setNeeds(80.0);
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

    void frame() { environment_.frame(); }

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
    benchworld::GameEnvironment environment_;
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
