// Shooter and Jump Up, measured side by side:
//   - BM_<game>HeadlessFrame: one headless frame in play (no renderer, as the simulator and the
//     tests run), the game's bot playing; the goal is 1 % of the 1/120 s frame, 83 us of CPU;
//   - BM_JumpUpPhysicsStep: Jump Up's physics world stepped on its own by one 1/120 s frame (the
//     bodies matched to their nodes, the Box2D step, the contacts delivered), runners in mid-run;
//   - BM_<game>RenderedFrame: the same frame drawn offscreen at 640 x 1136 by SDL's software
//     renderer, against the 8.33 ms budget;
//   - BM_<game>BotScores: the bot playing 100 seeds to the end (or to 100 points), with the
//     distribution of its scores as counters (not part of ./test.sh; the goal is 20 in most runs).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/MiniGameWorld.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "minigames/jumpup/HeadJump.h"
#include "minigames/jumpup/JumpUpBot.h"
#include "minigames/shooter/ShooterBot.h"
#include "minigames/shooter/Shootermini.h"

namespace {

using minigamebench::kFrame;

void tap(qe::Vec2 at) {
    qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
    events.touchBegan(1, at);
    events.touchEnded(1, at);
}

// What differs between the two games for the benchmarks: the game, its index and one move of its
// bot before a frame.
struct Shooter {
    using Game = Shootermini;
    static constexpr int kIndex = Shootermini::kGameIndex;
    static void play(const Game& game) {
        if (auto at = shooter::Bot{}.decide(game.view())) tap(*at);
    }
};

struct JumpUp {
    using Game = HeadJump;
    static constexpr int kIndex = HeadJump::kGameIndex;
    static void play(const Game& game) {
        const HeadJump::View v = game.view();
        if (auto left = jumpup::Bot{}.decide(v)) tap({*left ? v.width * 0.25f : v.width * 0.75f, v.height * 0.5f});
    }
};

template <typename G>
void headlessFrame(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<typename G::Game> world(G::kIndex);
    auto* game = world.startFromMenu();
    if (!game) {
        state.SkipWithError("the game does not start");
        return;
    }
    for (auto _ : state) {
        // The frames that end a game store its result: they are left out.
        if (game->isOver()) game = world.restart(state);
        G::play(*game);
        world.frame();
    }
}

void BM_JumpUpPhysicsStep(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<HeadJump> world(HeadJump::kGameIndex);
    HeadJump* game = world.startFromMenu();
    if (!game) {
        state.SkipWithError("the game does not start");
        return;
    }
    // Into a run first, to the moment the runners are a third of the screen apart.
    for (int i = 0; i < 120 * 4; ++i) {
        const HeadJump::View v = game->view();
        if (!v.collided && !v.passed && v.rightX - v.leftX < v.width / 3) break;
        world.frame();
    }
    qe::PhysicsWorld* physics = game->getScene() ? game->getScene()->getPhysicsWorld() : nullptr;
    if (!physics) {
        state.SkipWithError("no physics world");
        return;
    }
    for (auto _ : state) physics->step(kFrame);
    state.counters["bodies"] = static_cast<double>(physics->getAllBodies().size());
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
    for (auto _ : state) {
        if (game->isOver()) game = world.restart(state);
        G::play(*game);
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
            for (long i = 0; i < 120L * 600 && !game->isOver() && game->score() < 100; ++i) {
                G::play(*game);
                world.frame();
            }
            scores.push_back(game->score());
        }
    }
    minigamebench::reportScores(state, scores);
}

void BM_ShooterHeadlessFrame(benchmark::State& state) { headlessFrame<Shooter>(state); }
void BM_ShooterRenderedFrame(benchmark::State& state) { renderedFrame<Shooter>(state); }
void BM_ShooterBotScores(benchmark::State& state) { botScores<Shooter>(state); }

void BM_JumpUpHeadlessFrame(benchmark::State& state) { headlessFrame<JumpUp>(state); }
void BM_JumpUpRenderedFrame(benchmark::State& state) { renderedFrame<JumpUp>(state); }
void BM_JumpUpBotScores(benchmark::State& state) { botScores<JumpUp>(state); }

}  // namespace

BENCHMARK(BM_ShooterHeadlessFrame);
BENCHMARK(BM_JumpUpHeadlessFrame);
BENCHMARK(BM_JumpUpPhysicsStep);
BENCHMARK(BM_ShooterRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpUpRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShooterBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_JumpUpBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
