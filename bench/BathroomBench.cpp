// The bathroom's and the bedroom's frames, side by side:
//   - BM_BathroomToiletFrame: a headless frame (no renderer, as the simulator and the tests run) of
//     the bathroom while the pet sits on the toilet; one frame in about eight stores the toilet
//     value (its 0.07 s tick), and the mean counts them;
//   - BM_BathShowerFrame: a headless frame of the bath with the shower held and moving over a
//     foamed pet: seven drops every 0.05 s, about 140 in the air, each tested against every bubble
//     (the heaviest frame of the two rooms). The foam is made again, off the clock, when the drops
//     have rinsed most of it;
//   - BM_BedroomSleepingFrame: a headless frame of the dark bedroom with the pet asleep;
//   - BM_BathRenderedFrame: the shower frame drawn offscreen at 640 x 1136 by SDL's software
//     renderer once it has settled: `kWarmUpFrames` rendered frames, off the clock, come first
//     (budgetShare: the part of one second's 120 frames it would use);
//   - BM_BathRenderedShowerStart: the first `kStartFrames` rendered frames from the shower's start,
//     each iteration with a new renderer (frameTime: the mean of those frames). The pet's bath
//     animation loops over about 100 frames, a pose every 5: until every pose has stood still three
//     frames the renderer draws its turned parts with SDL and keeps them, so this is the heavy
//     second of a shower, and BM_BathRenderedFrame the rest.
// The headless frames stand against 83 us of CPU, the rendered ones against 8.33 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>

#include "bench/BenchWorld.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "pet/PetPerCent.h"
#include "rooms/Room3.h"
#include "rooms/Room3_Tam.h"
#include "rooms/Room4.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "toolkit/Screens.h"

namespace {

using benchworld::kFrame;

constexpr std::size_t kFoamed = 30;   // bubbles on the pet when the shower starts
constexpr std::size_t kRefoamAt = 8;  // fewer than this left: the foam is made again
constexpr int kWarmUpFrames = 240;    // two loops of the pet's bath animation
constexpr int kStartFrames = 120;     // one second

DataManager& data() { return *DataManager::getInstance(); }
qe::EventDispatcher& touches() { return qe::Director::getInstance().getEventDispatcher(); }

class RoomsBench {
public:
    RoomsBench() {
        benchworld::GameEnvironment::loadAtlases({"Pet2_Button.plist", "Pet2_R3_1.plist", "Pet2_R4.plist"});
        data().setBoolWithKey(keys::kSoundMute, true);
    }

    void frame() { environment_.frame(); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) frame();
    }

    template <typename T>
    T* open(std::string_view file) {
        auto* room = dynamic_cast<T*>(toolkit::createScene(file));
        if (!room) return nullptr;
        qe::Director& director = qe::Director::getInstance();
        if (director.getRunningScene())
            director.replaceScene(room);
        else
            director.runWithScene(room);
        run(1.0f);
        return room;
    }

    Room3* openToilet() {
        data().setFLoatWithKey(keys::kPerVesinh, 0);
        data().setBoolWithKey(keys::isGoTam, false);
        return open<Room3>(Room3::kLayoutFile);
    }

    // The bathroom in bath mode; null, with the benchmark skipped, when the bath does not open.
    Room3_Tam* openBath(benchmark::State& state) {
        data().setFLoatWithKey(keys::kPerBan, 30);
        data().setBoolWithKey(keys::isGoTam, true);
        Room3* room = open<Room3>(Room3::kLayoutFile);
        Room3_Tam* bath = room ? room->bathroom().bath() : nullptr;
        if (!bath) state.SkipWithError("the bath does not open");
        return bath;
    }

    // Soap all over the pet until it wears `kFoamed` bubbles, then the shower picked up over it.
    void foamAndShower(Room3_Tam& bath) {
        const qe::Rect body = bath.petMarker()->getBoundingBox();
        if (bath.mode() == Room3_Tam::Mode::Shower) touches().touchEnded(1, bath.shower()->getPosition());
        run(1.5f);
        touches().touchBegan(1, bath.soap()->getPosition());
        for (int i = 0; bath.foamCount() < kFoamed && i < 35; ++i) {
            const float x = body.minX() + 20 + 55.0f * static_cast<float>(i % 5);
            const float y = body.minY() + 20 + 45.0f * static_cast<float>(i / 5);
            touches().touchMoved(1, {x, y});
            run(0.17f);
        }
        touches().touchEnded(1, bath.soap()->getPosition());
        run(1.5f);
        touches().touchBegan(1, bath.shower()->getPosition());
        touches().touchMoved(1, {body.midX(), body.maxY() + 150});
        sweep_ = 0;
    }

    // One step of the shower across the pet.
    void sweep(Room3_Tam& bath) {
        const qe::Rect body = bath.petMarker()->getBoundingBox();
        ++sweep_;
        const float t = static_cast<float>(sweep_ % 240) / 240.0f;
        const float x = body.minX() + (t < 0.5f ? 2 * t : 2 - 2 * t) * body.size.width;
        touches().touchMoved(1, {x, body.maxY() + 150});
    }

private:
    benchworld::GameEnvironment environment_{"quillo-bath-bench"};
    long sweep_ = 0;
};

void BM_BathroomToiletFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    RoomsBench bench;
    Room3* room = bench.openToilet();
    if (!room || !room->bathroom().isRunning()) {
        state.SkipWithError("the toilet does not run");
        return;
    }
    for (auto _ : state) {
        if (!room->bathroom().isRunning()) {
            state.PauseTiming();
            room = bench.openToilet();
            state.ResumeTiming();
            if (!room) break;
        }
        bench.frame();
    }
}

// The shower held over the foamed pet; with `rendered`, each frame also drawn offscreen.
void showerFrames(benchmark::State& state, bool rendered) {
    qe::LogCapture quiet;
    RoomsBench bench;
    Room3_Tam* bath = bench.openBath(state);
    if (!bath) return;
    bench.foamAndShower(*bath);
    std::optional<qe::sdl::OffscreenRenderer> out;
    if (rendered) {
        out.emplace(640, 1136);
        out->renderRunningScene();  // uploads the pictures once
    }
    std::size_t drops = 0, foam = 0;
    auto showerFrame = [&] {
        bench.sweep(*bath);
        if (out)
            out->render([](qe::Renderer& r) { qe::Director::getInstance().drawFrame(kFrame, &r); });
        else
            qe::Director::getInstance().drawFrame(kFrame, nullptr);
        drops = std::max(drops, bath->dropCount());
        foam = std::max(foam, bath->foamCount());
    };
    for (int i = 0; out && i < kWarmUpFrames; ++i) {
        if (bath->foamCount() < kRefoamAt) bench.foamAndShower(*bath);
        showerFrame();
    }
    for (auto _ : state) {
        if (bath->foamCount() < kRefoamAt) {
            state.PauseTiming();
            bench.foamAndShower(*bath);
            state.ResumeTiming();
        }
        showerFrame();
    }
    state.counters["peakDrops"] = static_cast<double>(drops);
    state.counters["peakFoam"] = static_cast<double>(foam);
    if (!out) return;
    state.counters["drawCalls"] = out->renderer().stats().drawCalls;
    state.counters["budgetShare"] = benchmark::Counter(static_cast<double>(state.iterations()) / 120.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BathShowerFrame(benchmark::State& state) { showerFrames(state, false); }

void BM_BedroomSleepingFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    RoomsBench bench;
    data().setFLoatWithKey(keys::kPerSleep, 40);
    data().setBoolWithKey(keys::kPetIsSleep, true);
    if (!bench.open<Room4>(Room4::kLayoutFile)) {
        state.SkipWithError("the bedroom does not open");
        return;
    }
    for (auto _ : state) bench.frame();
}

void BM_BathRenderedFrame(benchmark::State& state) { showerFrames(state, true); }

// The shower's first second on a renderer that has kept nothing yet.
void BM_BathRenderedShowerStart(benchmark::State& state) {
    qe::LogCapture quiet;
    RoomsBench bench;
    Room3_Tam* bath = bench.openBath(state);
    if (!bath) return;
    std::optional<qe::sdl::OffscreenRenderer> out;
    std::size_t drops = 0;
    for (auto _ : state) {
        state.PauseTiming();
        out.reset();
        bench.foamAndShower(*bath);
        out.emplace(640, 1136);
        out->renderRunningScene();  // uploads the pictures, as BM_BathRenderedFrame does
        state.ResumeTiming();
        for (int i = 0; i < kStartFrames; ++i) {
            bench.sweep(*bath);
            out->render([](qe::Renderer& r) { qe::Director::getInstance().drawFrame(kFrame, &r); });
            drops = std::max(drops, bath->dropCount());
        }
    }
    state.counters["peakDrops"] = static_cast<double>(drops);
    state.counters["frameTime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStartFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_BathroomToiletFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BathShowerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BedroomSleepingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BathRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BathRenderedShowerStart)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
