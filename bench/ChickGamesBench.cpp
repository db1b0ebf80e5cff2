// The two chick games on Box2D (Flappy chicken, Swing chicken), measured side by side:
//   - BM_<game>HeadlessFrame: one headless frame in play (no renderer, as the simulator and the
//     tests run), the test bot flying; the goal is 1 % of the 1/120 s frame, 83 us of CPU;
//   - BM_<game>WorldStep: the Box2D step of that frame on its own (the world's step with 8 velocity
//     and 1 position iterations, bodies as in play);
//   - BM_<game>RenderedFrame: the same frame drawn offscreen at 640 x 1136 by SDL's software
//     renderer, against the 8.33 ms budget;
//   - BM_<game>BotScores: the test bot playing 100 seeds to the end (or to 100 points), with the
//     distribution of its scores as counters (not part of ./test.sh; the goal is 20 in most runs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/MiniGameWorld.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "minigames/flappy/ChickenGameLayer.h"
#include "minigames/flappy/FlappyBot.h"
#include "minigames/swing/SwingBot.h"

namespace {

using minigamebench::kFrame;
const qe::Vec2 kAnywhere{320, 400};

void tap() {
    qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
    events.touchBegan(1, kAnywhere);
    events.touchEnded(1, kAnywhere);
}

// What differs between the two games for the benchmarks.
struct Flappy {
    using Game = ChickenGameLayer;
    using Bot = flappy::Bot;
    static constexpr int kIndex = ChickenGameLayer::kGameIndex;
    static bool over(const Game& game) { return game.view().dead; }
    static int score(const Game& game) { return game.score(); }
    static void step(Game& game) {
        game.world()->Step(kFrame, ChickenGameLayer::kVelocityIterations, ChickenGameLayer::kPositionIterations);
    }
};

struct Swing {
    using Game = SW_ChickenGameLayer;
    using Bot = swing::Bot;
    static constexpr int kIndex = SW_ChickenGameLayer::kGameIndex;
    static bool over(const Game& game) { return game.view().over; }
    static int score(const Game& game) { return game.score(); }
    static void step(Game& game) {
        game.world()->Step(kFrame, SW_ChickenGameLayer::kVelocityIterations, SW_ChickenGameLayer::kPositionIterations);
    }
};

template <typename G>
typename G::Game* restart(benchmark::State& state, minigamebench::World<typename G::Game>& world) {
    state.PauseTiming();
    world.leave();
    auto* game = world.startFromMenu();
    state.ResumeTiming();
    return game;
}

template <typename G>
void headlessFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = world.startFromMenu();
    if (!game) {
        state.SkipWithError("the game does not start");
        return;
    }
    typename G::Bot bot;
    for (auto _ : state) {
        // The frames that end a game store its result: they are left out.
        if (G::over(*game)) game = restart<G>(state, world);
        if (bot.decide(game->view())) tap();
        world.frame();
    }
}

template <typename G>
void worldStep(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = world.startFromMenu();
    if (!game) {
        state.SkipWithError("the game does not start");
        return;
    }
    typename G::Bot bot;
    // Into play first, so that the world holds what it holds in a game.
    for (int i = 0; i < 120 * 4 && !G::over(*game); ++i) {
        if (bot.decide(game->view())) tap();
        world.frame();
    }
    for (auto _ : state) G::step(*game);
}

template <typename G>
void renderedFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = world.startFromMenu();
    if (!game) {
        state.SkipWithError("the game does not start");
        return;
    }
    qe::sdl::OffscreenRenderer out(640, 1136);
    out.renderRunningScene();  // uploads the pictures once
    typename G::Bot bot;
    for (auto _ : state) {
        if (G::over(*game)) game = restart<G>(state, world);
        if (bot.decide(game->view())) tap();
        out.render([](qe::Renderer& r) { qe::Director::getInstance().drawFrame(kFrame, &r); });
    }
    state.counters["drawCalls"] = out.renderer().stats().drawCalls;
    state.counters["budgetShare"] = benchmark::Counter(static_cast<double>(state.iterations()) / 120.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename G>
void botScores(benchmark::State& state) {
    qe::LogCapture quiet;
    std::vector<int> scores;
    for (auto _ : state) {
        scores.clear();
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            minigamebench::World<typename G::Game> world(G::kIndex);
            qe::Random::shared().seed(seed);
            auto* game = world.startFromMenu();
            if (!game) {
                state.SkipWithError("the game does not start");
                return;
            }
            typename G::Bot bot;
            for (long i = 0; i < 120L * 600 && !G::over(*game) && G::score(*game) < 100; ++i) {
                if (bot.decide(game->view())) tap();
                world.frame();
            }
            scores.push_back(G::score(*game));
        }
    }
    std::sort(scores.begin(), scores.end());
    const auto reached = std::count_if(scores.begin(), scores.end(), [](int s) { return s >= 20; });
    state.counters["runs"] = static_cast<double>(scores.size());
    state.counters["reached20"] = static_cast<double>(reached);
    state.counters["min"] = scores.front();
    state.counters["p10"] = scores[scores.size() / 10];
    state.counters["median"] = scores[scores.size() / 2];
    state.counters["max"] = scores.back();
}

void BM_FlappyHeadlessFrame(benchmark::State& state) { headlessFrame<Flappy>(state); }
void BM_FlappyWorldStep(benchmark::State& state) { worldStep<Flappy>(state); }
void BM_FlappyRenderedFrame(benchmark::State& state) { renderedFrame<Flappy>(state); }
void BM_FlappyBotScores(benchmark::State& state) { botScores<Flappy>(state); }

void BM_SwingHeadlessFrame(benchmark::State& state) { headlessFrame<Swing>(state); }
void BM_SwingWorldStep(benchmark::State& state) { worldStep<Swing>(state); }
void BM_SwingRenderedFrame(benchmark::State& state) { renderedFrame<Swing>(state); }
void BM_SwingBotScores(benchmark::State& state) { botScores<Swing>(state); }

}  // namespace

BENCHMARK(BM_FlappyHeadlessFrame);
BENCHMARK(BM_SwingHeadlessFrame);
BENCHMARK(BM_FlappyWorldStep);
BENCHMARK(BM_SwingWorldStep);
BENCHMARK(BM_FlappyRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwingRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlappyBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SwingBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
