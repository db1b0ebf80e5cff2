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

#include "bench/MiniGameLoops.h"
#include "minigames/flappy/ChickenGameLayer.h"
#include "minigames/flappy/FlappyBot.h"
#include "minigames/swing/SwingBot.h"

namespace {

using minigamebench::kFrame;
const qe::Vec2 kAnywhere{320, 400};

// What differs between the two games for the benchmarks.
struct Flappy {
    using Game = ChickenGameLayer;
    using Bot = flappy::Bot;
    static constexpr int kIndex = ChickenGameLayer::kGameIndex;
    static bool over(const Game& game) { return game.view().dead; }
    static int score(const Game& game) { return game.score(); }
    static void play(const Game& game) {
        if (Bot{}.decide(game.view())) minigamebench::tap(kAnywhere);
    }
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
    static void play(const Game& game) {
        if (Bot{}.decide(game.view())) minigamebench::tap(kAnywhere);
    }
    static void step(Game& game) {
        game.world()->Step(kFrame, SW_ChickenGameLayer::kVelocityIterations, SW_ChickenGameLayer::kPositionIterations);
    }
};

template <typename G>
void worldStep(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = minigamebench::startOrSkip(state, world);
    if (!game) return;
    // Into play first, so that the world holds what it holds in a game.
    for (int i = 0; i < 120 * 4 && !G::over(*game); ++i) {
        G::play(*game);
        world.frame();
    }
    for (auto _ : state) G::step(*game);
}

void BM_FlappyHeadlessFrame(benchmark::State& state) { minigamebench::headlessFrame<Flappy>(state); }
void BM_FlappyWorldStep(benchmark::State& state) { worldStep<Flappy>(state); }
void BM_FlappyRenderedFrame(benchmark::State& state) { minigamebench::renderedFrame<Flappy>(state); }
void BM_FlappyBotScores(benchmark::State& state) { minigamebench::botScores<Flappy>(state); }

void BM_SwingHeadlessFrame(benchmark::State& state) { minigamebench::headlessFrame<Swing>(state); }
void BM_SwingWorldStep(benchmark::State& state) { worldStep<Swing>(state); }
void BM_SwingRenderedFrame(benchmark::State& state) { minigamebench::renderedFrame<Swing>(state); }
void BM_SwingBotScores(benchmark::State& state) { minigamebench::botScores<Swing>(state); }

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
