#pragma once

// The environment of a mini-game benchmark: a store in a temporary directory with the first-run
// defaults, a virtual clock, the built assets, the readers, a stand-in room under the game; the
// game started as the menu starts it and left as the result dialog's close leaves it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "minigames/MiniGames.h"

namespace minigamebench {

using benchworld::kFrame;

template <typename Game>
class World {
public:
    explicit World(int index) : environment_("quillo-game-bench"), index_(index) {
        SceneCatalogue::registerScenes();
        qe::Director::getInstance().runWithScene(qe::Scene::create());
        frame();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void frame() { environment_.frame(); }
    // The game in front: the running scene itself, or the layer of a plain scene that holds it.
    static Game* running() {
        qe::Scene* scene = qe::Director::getInstance().getRunningScene();
        if (auto* game = dynamic_cast<Game*>(scene)) return game;
        if (scene && !dynamic_cast<qe::TransitionScene*>(scene))
            for (qe::Node* child : scene->getChildren())
                if (auto* game = dynamic_cast<Game*>(child)) return game;
        return nullptr;
    }

    // As the menu starts the game: the frames of its transition run until the game is in front.
    // `frames` gets their number.
    Game* startFromMenu(int* frames = nullptr) {
        if (!minigames::startGame(index_, minigames::Opener::Menu)) return nullptr;
        int n = 0;
        for (; n < 240 && !running(); ++n) frame();
        if (frames) *frames = n;
        return running();
    }
    // A finished game replaced by a new one from the menu, outside the timing.
    Game* restart(benchmark::State& state) {
        state.PauseTiming();
        leave();
        Game* game = startFromMenu();
        state.ResumeTiming();
        return game;
    }
    // Back to the room, the game's atlases released.
    void leave() {
        minigames::releaseAtlases(index_);
        qe::Director::getInstance().popScene();
        frame();
    }

private:
    benchworld::GameEnvironment environment_;
    int index_;
};

// The distribution of a bot's scores over its runs as counters: how many runs, how many reached 20,
// the lowest, the tenth percentile, the median and the highest. `scores` holds at least one run.
inline void reportScores(benchmark::State& state, std::vector<int> scores) {
    std::sort(scores.begin(), scores.end());
    const auto reached = std::count_if(scores.begin(), scores.end(), [](int s) { return s >= 20; });
    state.counters["runs"] = static_cast<double>(scores.size());
    state.counters["reached20"] = static_cast<double>(reached);
    state.counters["min"] = scores.front();
    state.counters["p10"] = scores[scores.size() / 10];
    state.counters["median"] = scores[scores.size() / 2];
    state.counters["max"] = scores.back();
}

}  // namespace minigamebench
