// Ninja Jump, measured side by side:
//   - BM_NinjaHeadlessFrame: one headless frame in play (no renderer, as the simulator and the tests
//     run), over a cycle of charging, flying, landing and standing; the goal is 1 % of the 1/120 s
//     frame, 83 us of CPU;
//   - BM_NinjaRenderedFrame: the same frame drawn offscreen at 640 x 1136 by SDL's software
//     renderer, against the 8.33 ms budget;
//   - BM_NinjaMenuPressToPlayable: from the menu's press (the atlases loaded, the scene built from
//     its layout, pushed with its 0.3 s transition) to the first frame in which the game takes a
//     touch; CPU and wall time of the work, the transition's game time apart;
//   - BM_NinjaBotScores: the test bot playing 100 seeds to the end (or to 200 points), with the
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
#include "tests/ninja/NinjaBot.h"

namespace {

using ninja::Hero;
using ninja::PlayScene;
using ninjatest::NinjaBot;

using minigamebench::kFrame;
const qe::Vec2 kAnywhere{320, 500};

// The game's environment with a stand-in room under the game.
class NinjaWorld : public minigamebench::World<PlayScene> {
public:
    NinjaWorld() : World(minigames::kNinjaJump) {}
};

// Plays a steady cycle: press as soon as the ninja stands, let go 20 frames later; a game that
// ends is replaced by a new one (outside the timing).
class Player {
public:
    // Input for the next frame.
    void beforeFrame(PlayScene& game) {
        qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
        const int state = game.getHero()->getState();
        if (state == Hero::kStanding && !down_) {
            events.touchBegan(1, kAnywhere);
            down_ = true;
            held_ = 0;
        } else if (down_ && ++held_ >= 20) {
            events.touchEnded(1, kAnywhere);
            down_ = false;
        }
    }
    bool needsNewGame(const PlayScene& game) const { return game.isOver(); }

private:
    bool down_ = false;
    int held_ = 0;
};

void BM_NinjaHeadlessFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    NinjaWorld world;
    PlayScene* game = minigamebench::startOrSkip(state, world);
    if (!game) return;
    Player player;
    long flying = 0, frames = 0;
    for (auto _ : state) {
        if (player.needsNewGame(*game)) game = world.restart(state);
        player.beforeFrame(*game);
        world.frame();
        ++frames;
        if (game->getHero()->getState() == Hero::kFlying) ++flying;
    }
    state.counters["flyingShare"] = frames ? static_cast<double>(flying) / static_cast<double>(frames) : 0.0;
}

void BM_NinjaRenderedFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    NinjaWorld world;
    PlayScene* game = minigamebench::startOrSkip(state, world);
    if (!game) return;
    qe::sdl::OffscreenRenderer out(640, 1136);
    out.renderRunningScene();  // uploads the pictures once
    Player player;
    for (auto _ : state) {
        if (player.needsNewGame(*game)) game = world.restart(state);
        player.beforeFrame(*game);
        out.render([](qe::Renderer& r) { qe::Director::getInstance().drawFrame(kFrame, &r); });
    }
    const auto& stats = out.renderer().stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["budgetShare"] = benchmark::Counter(static_cast<double>(state.iterations()) / 120.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NinjaMenuPressToPlayable(benchmark::State& state) {
    qe::LogCapture quiet;
    NinjaWorld world;
    int transitionFrames = 0;
    for (auto _ : state) {
        int n = 0;
        if (!minigames::startGame(minigames::kNinjaJump, minigames::Opener::Menu)) {
            state.SkipWithError("the game does not start");
            return;
        }
        while (!NinjaWorld::running() && n < 240) {
            world.frame();
            ++n;
        }
        transitionFrames = n;
        state.PauseTiming();
        world.leave();
        state.ResumeTiming();
    }
    state.counters["transitionFrames"] = transitionFrames;
}

void BM_NinjaBotScores(benchmark::State& state) {
    qe::LogCapture quiet;
    std::vector<int> scores;
    for (auto _ : state) {
        scores.clear();
        for (std::uint64_t seed = 1; seed <= 100; ++seed) {
            NinjaWorld world;
            qe::Random::shared().seed(seed);
            PlayScene* game = minigamebench::startOrSkip(state, world);
            if (!game) return;
            NinjaBot bot;
            bool down = false;
            qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
            for (long i = 0; i < 120L * 900 && !game->isOver() && game->getScore() < 200; ++i) {
                const NinjaBot::Move move = bot.decide(*game);
                if (move == NinjaBot::Move::Press && !down) {
                    events.touchBegan(1, kAnywhere);
                    down = true;
                } else if (move == NinjaBot::Move::Release && down) {
                    events.touchEnded(1, kAnywhere);
                    down = false;
                }
                world.frame();
            }
            scores.push_back(game->getScore());
        }
    }
    minigamebench::reportScores(state, scores);
}

}  // namespace

BENCHMARK(BM_NinjaHeadlessFrame);
BENCHMARK(BM_NinjaRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NinjaMenuPressToPlayable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NinjaBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
