// Shooter and Jump Up, measured side by side:
//   - BM_<game>HeadlessFrame: one headless frame in play (no renderer, as the simulator and the
//     tests run), the game's bot playing; the goal is 1 % of the 1/120 s frame, 83 us of CPU;
//   - BM_JumpUpPhysicsStep: Jump Up's physics world stepped on its own by one 1/120 s frame (the
//     bodies matched to their nodes, the Box2D step, the contacts delivered), runners in mid-run;
//   - BM_<game>RenderedFrame: the same frame drawn offscreen at 640 x 1136 by SDL's software
//     renderer, against the 8.33 ms budget;
//   - BM_<game>BotScores: the bot playing 100 seeds to the end (or to 100 points), with the
//     distribution of its scores as counters (not part of ./test.sh; the goal is 20 in most runs);
//     BM_JumpUpBoxBodiesBotScores the same with box bodies of the pictures' size, as the runners
//     get them when the shape file lacks theirs (their boxes leave a jump little room).

#include <benchmark/benchmark.h>

#include "bench/MiniGameLoops.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "minigames/jumpup/HeadJump.h"
#include "minigames/jumpup/JumpUpBot.h"
#include "minigames/shooter/ShooterBot.h"
#include "minigames/shooter/Shootermini.h"

namespace {

using minigamebench::kFrame;

struct Shooter {
    using Game = Shootermini;
    static constexpr int kIndex = Shootermini::kGameIndex;
    static bool over(const Game& game) { return game.isOver(); }
    static int score(const Game& game) { return game.score(); }
    static void play(const Game& game) {
        if (auto at = shooter::Bot{}.decide(game.view())) minigamebench::tap(*at);
    }
};

struct JumpUp {
    using Game = HeadJump;
    static constexpr int kIndex = HeadJump::kGameIndex;
    static bool over(const Game& game) { return game.isOver(); }
    static int score(const Game& game) { return game.score(); }
    static void play(const Game& game) {
        const HeadJump::View v = game.view();
        if (auto left = jumpup::Bot{}.decide(v))
            minigamebench::tap({*left ? v.width * 0.25f : v.width * 0.75f, v.height * 0.5f});
    }
};

void BM_JumpUpPhysicsStep(benchmark::State& state) {
    qe::LogCapture quiet;
    minigamebench::World<HeadJump> world(HeadJump::kGameIndex);
    HeadJump* game = minigamebench::startOrSkip(state, world);
    if (!game) return;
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

void BM_ShooterHeadlessFrame(benchmark::State& state) { minigamebench::headlessFrame<Shooter>(state); }
void BM_ShooterRenderedFrame(benchmark::State& state) { minigamebench::renderedFrame<Shooter>(state); }
void BM_ShooterBotScores(benchmark::State& state) { minigamebench::botScores<Shooter>(state); }

void BM_JumpUpHeadlessFrame(benchmark::State& state) { minigamebench::headlessFrame<JumpUp>(state); }
void BM_JumpUpRenderedFrame(benchmark::State& state) { minigamebench::renderedFrame<JumpUp>(state); }
void BM_JumpUpBotScores(benchmark::State& state) { minigamebench::botScores<JumpUp>(state); }
void BM_JumpUpBoxBodiesBotScores(benchmark::State& state) {
    // A shape file without bodies stands loaded in the built one's place.
    qe::PhysicsShapeCache& shapes = qe::PhysicsShapeCache::getInstance();
    shapes.removeAllShapes();
    if (!shapes.addShapesWithText("<plist version=\"1.0\"><dict><key>bodies</key><dict/></dict></plist>",
                                  HeadJump::kShapeFile)) {
        state.SkipWithError("the empty shape file does not load");
        return;
    }
    minigamebench::botScores<JumpUp>(state);
    shapes.removeAllShapes();
}

}  // namespace

BENCHMARK(BM_ShooterHeadlessFrame);
BENCHMARK(BM_JumpUpHeadlessFrame);
BENCHMARK(BM_JumpUpPhysicsStep);
BENCHMARK(BM_ShooterRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpUpRenderedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShooterBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_JumpUpBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_JumpUpBoxBodiesBotScores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
