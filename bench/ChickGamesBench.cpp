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
};

struct Swing {
    using Game = SW_ChickenGameLayer;
    using Bot = swing::Bot;
    static constexpr int kIndex = SW_ChickenGameLayer::kGameIndex;
    static bool over(const Game& game) { return game.view().over; }
};

// The Box2D step of a frame, as the game makes it.
void step(minigames::BoxGameLayer& game) {
    game.world()->Step(kFrame, minigames::BoxGameLayer::kVelocityIterations,
                       minigames::BoxGameLayer::kPositionIterations);
}

template <typename G>
void headlessFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = world.startOrSkip(state);
    if (!game) return;
    typename G::Bot bot;
    for (auto _ : state) {
        // The frames that end a game store its result: they are left out.
        if (G::over(*game)) game = world.restart(state);
        if (bot.decide(game->view())) tap();
        world.frame();
    }
}

template <typename G>
void worldStep(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = world.startOrSkip(state);
    if (!game) return;
    typename G::Bot bot;
    // Into play first, so that the world holds what it holds in a game.
    for (int i = 0; i < 120 * 4 && !G::over(*game); ++i) {
        if (bot.decide(game->view())) tap();
        world.frame();
    }
    for (auto _ : state) step(*game);
}

template <typename G>
void renderedFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = world.startOrSkip(state);
    if (!game) return;
    qe::sdl::OffscreenRenderer out(640, 1136);
    out.renderRunningScene();  // uploads the pictures once
    typename G::Bot bot;
    for (auto _ : state) {
        if (G::over(*game)) game = world.restart(state);
        if (bot.decide(game->view())) tap();
        out.render([](qe::Renderer& r) { qe::Director::getInstance().drawFrame(kFrame, &r); });
    }
    state.counters["drawCalls"] = out.renderer().stats().drawCalls;
    state.counters["budgetShare"] = benchworld::frameBudgetShare(state);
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
            auto* game = world.startOrSkip(state);
            if (!game) return;
            typename G::Bot bot;
            for (long i = 0; i < 120L * 600 && !G::over(*game) && game->score() < 100; ++i) {
                if (bot.decide(game->view())) tap();
                world.frame();
            }
            scores.push_back(game->score());
        }
    }
    minigamebench::reportScores(state, scores);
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
