#pragma once

// The loops that the benchmarks of the mini-games played by their bots share. A game is described
// by a struct G with
//   - `Game`, the class in front (the scene, or the layer of a plain scene), and `kIndex`, its index;
//   - `static bool over(const Game&)` and `static int score(const Game&)`;
//   - `static void play(const Game&)`: the bot's move before a frame (its taps).
// The benchmarks that use renderedFrame link the SDL backend.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/MiniGameWorld.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"

namespace minigamebench {

// A tap as a finger gives it: down and up at one point.
inline void tap(qe::Vec2 at) {
    qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
    events.touchBegan(1, at);
    events.touchEnded(1, at);
}

// The game started from the menu, or null with the benchmark marked as failed.
template <typename Game>
Game* startOrSkip(benchmark::State& state, World<Game>& world) {
    Game* game = world.startFromMenu();
    if (!game) state.SkipWithError("the game does not start");
    return game;
}

// One headless frame in play (no renderer, as the simulator and the tests run), the bot playing.
template <typename G>
void headlessFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    World<typename G::Game> world(G::kIndex);
    auto* game = startOrSkip(state, world);
    if (!game) return;
    for (auto _ : state) {
        // The frames that end a game store its result: they are left out.
        if (G::over(*game)) game = world.restart(state);
        G::play(*game);
        world.frame();
    }
}

// The same frame drawn offscreen at 640 x 1136 by SDL's software renderer, against the 8.33 ms
// budget.
template <typename G>
void renderedFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    World<typename G::Game> world(G::kIndex);
    auto* game = startOrSkip(state, world);
    if (!game) return;
    qe::sdl::OffscreenRenderer out(640, 1136);
    out.renderRunningScene();  // uploads the pictures once
    for (auto _ : state) {
        if (G::over(*game)) game = world.restart(state);
        G::play(*game);
        out.render([](qe::Renderer& r) { qe::Director::getInstance().drawFrame(kFrame, &r); });
    }
    state.counters["drawCalls"] = out.renderer().stats().drawCalls;
    state.counters["budgetShare"] = benchmark::Counter(static_cast<double>(state.iterations()) / 120.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The bot playing seeds 1 to 100, each game to its end or to `cap` points (at most ten minutes of
// game time), with the distribution of the scores as counters.
template <typename G>
void botScores(benchmark::State& state, int cap = 100) {
    qe::LogCapture quiet;
    std::vector<int> scores;
    for (auto _ : state) {
        scores.clear();
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            World<typename G::Game> world(G::kIndex);
            qe::Random::shared().seed(seed);
            auto* game = startOrSkip(state, world);
            if (!game) return;
            for (long i = 0; i < 120L * 600 && !G::over(*game) && G::score(*game) < cap; ++i) {
                G::play(*game);
                world.frame();
            }
            scores.push_back(G::score(*game));
        }
    }
    reportScores(state, scores);
}

}  // namespace minigamebench
