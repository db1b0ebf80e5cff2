// Stick Hero, measured side by side:
//   - BM_StickHeroHeadlessFrame: one headless frame in play (no renderer, as the simulator and the
//     tests run), the test bot holding, running, flipping and crossing; the goal is 1 % of the
//     1/120 s frame, 83 us of CPU;
//   - BM_StickHeroRenderedFrame: the same frame drawn offscreen at 640 x 1136 by SDL's software
//     renderer, against the 8.33 ms budget;
//   - BM_StickHeroMenuPressToPlayable: from the menu's press (the atlases loaded, the scene built
//     from its layout, pushed with its 0.3 s transition) to the first frame in which the game takes
//     a touch, the pictures decoded afresh each time; CPU and wall time of the work, the
//     transition's game time (its frames are a counter) apart;
//   - BM_StickHeroBotScores: the test bot playing 100 seeds to the end (or to 200 points), with the
//     distribution of its scores as counters (not part of ./test.sh; the goal is 20 in most runs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/MiniGameLoops.h"
#include "bench/MiniGameWorld.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "minigames/stickhero/StickHeroGame.h"
#include "tests/minigames/StickHeroPlayer.h"

namespace {

using World = minigamebench::World<StickHeroGame>;
using minigamebench::kFrame;
const qe::Vec2 kAnywhere{320, 400};

// The bot's move for the next frame, given to the game as a finger would.
void play(stickhero::Bot& bot, const StickHeroGame& game) {
    qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
    switch (bot.decide(game.view())) {
        case stickhero::Move::Down:
            events.touchBegan(1, kAnywhere);
            break;
        case stickhero::Move::Up:
            events.touchEnded(1, kAnywhere);
            break;
        case stickhero::Move::Tap:
            events.touchBegan(1, kAnywhere);
            events.touchEnded(1, kAnywhere);
            break;
        case stickhero::Move::Wait:
            break;
    }
}

void BM_StickHeroHeadlessFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    World world(StickHeroGame::kGameIndex);
    StickHeroGame* game = minigamebench::startOrSkip(state, world);
    if (!game) return;
    stickhero::Bot bot(1);
    long running = 0, frames = 0;
    for (auto _ : state) {
        // The frames that end a game store its result: they are left out.
        if (game->view().over) game = world.restart(state);
        play(bot, *game);
        world.frame();
        ++frames;
        const int s = game->view().state;
        running += s == StickHero::kRunning || s == StickHero::kUpsideDown;
    }
    state.counters["runningShare"] = frames ? static_cast<double>(running) / static_cast<double>(frames) : 0.0;
}

void BM_StickHeroRenderedFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    World world(StickHeroGame::kGameIndex);
    StickHeroGame* game = minigamebench::startOrSkip(state, world);
    if (!game) return;
    qe::sdl::OffscreenRenderer out(640, 1136);
    out.renderRunningScene();  // uploads the pictures once
    stickhero::Bot bot(1);
    for (auto _ : state) {
        if (game->view().over) game = world.restart(state);
        play(bot, *game);
        out.render([](qe::Renderer& r) { qe::Director::getInstance().drawFrame(kFrame, &r); });
    }
    state.counters["drawCalls"] = out.renderer().stats().drawCalls;
    state.counters["budgetShare"] = benchmark::Counter(static_cast<double>(state.iterations()) / 120.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StickHeroMenuPressToPlayable(benchmark::State& state) {
    qe::LogCapture quiet;
    World world(StickHeroGame::kGameIndex);
    int transitionFrames = 0;
    for (auto _ : state) {
        if (!world.startFromMenu(&transitionFrames)) {
            state.SkipWithError("the game does not start");
            return;
        }
        state.PauseTiming();
        world.leave();
        // Cold each time: the pictures are decoded again, as on a game's first start.
        qe::TextureCache::getInstance().removeAllTextures();
        state.ResumeTiming();
    }
    state.counters["transitionFrames"] = transitionFrames;
}

void BM_StickHeroBotScores(benchmark::State& state) {
    qe::LogCapture quiet;
    std::vector<int> scores;
    std::vector<int> shurikens;
    for (auto _ : state) {
        scores.clear();
        shurikens.clear();
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            World world(StickHeroGame::kGameIndex);
            qe::Random::shared().seed(seed);
            StickHeroGame* game = minigamebench::startOrSkip(state, world);
            if (!game) return;
            stickhero::Bot bot(seed);
            for (long i = 0; i < 120L * 900 && !game->view().over && game->view().score < 200; ++i) {
                play(bot, *game);
                world.frame();
            }
            scores.push_back(game->view().score);
            shurikens.push_back(game->view().shurikens);
        }
    }
    minigamebench::reportScores(state, scores);
    double total = 0;
    for (int s : shurikens) total += s;
    state.counters["meanShurikens"] = total / static_cast<double>(shurikens.size());
}

}  // namespace

BENCHMARK(BM_StickHeroHeadlessFrame);
BENCHMARK(BM_StickHeroRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StickHeroMenuPressToPlayable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StickHeroBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
