// One headless frame (no renderer) of a busy scene: 1,000 nodes in ten layers of a hundred, with a
// share of them running endless mixed action loops, the way a room with animated decorations and
// a mini-game with moving obstacles look to the action manager.

#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace qe;

namespace {

constexpr float kDt = 1.0f / 120.0f;

// Four kinds of loop, so that moves, scales, rotations, fades, eases, spawns and call-backs all
// take their share of the frame.
Action* makeLoop(int kind) {
    switch (kind % 4) {
        case 0:
            return RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {30.0f, 0.0f}), ScaleTo::create(0.25f, 1.2f),
                                 MoveBy::create(0.5f, {-30.0f, 0.0f}), ScaleTo::create(0.25f, 1.0f)));
        case 1:
            return RepeatForever::create(
                Sequence::create(EaseInOut::create(MoveBy::create(1.0f, {0.0f, 25.0f}), 2.0f),
                                 EaseInOut::create(MoveBy::create(1.0f, {0.0f, -25.0f}), 2.0f)));
        case 2:
            return RepeatForever::create(Spawn::create(
                RotateBy::create(2.0f, 360.0f), Sequence::create(FadeOut::create(0.75f), DelayTime::create(0.15f),
                                                                 FadeIn::create(0.75f), DelayTime::create(0.35f))));
        default:
            return RepeatForever::create(
                Sequence::create(DelayTime::create(0.0005f), CallFuncN::create([](Node* n) {
                                     Size s = n->getContentSize();
                                     n->setContentSize({s.width, s.height > 500.0f ? 0.0f : s.height + 9.0f});
                                 })));
    }
}

void buildScene(int layers, int perLayer, int actions) {
    Director& director = Director::getInstance();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.drawFrame(kDt, nullptr);
    int started = 0;
    for (int l = 0; l < layers; ++l) {
        Node* layer = Node::create();
        scene->addChild(layer, l);
        for (int c = 0; c < perLayer; ++c) {
            Node* child = Node::create();
            child->setPosition(static_cast<float>(c * 6), static_cast<float>(l * 100));
            layer->addChild(child, c % 3);
            // Spread the running nodes evenly over the tree.
            if (started < actions && (l * perLayer + c) % (layers * perLayer / actions) == 0) {
                child->runAction(makeLoop(started));
                ++started;
            }
        }
    }
    // Past every loop's first step, so the measured frames are steady ones.
    for (int i = 0; i < 10; ++i) director.drawFrame(kDt, nullptr);
}

void BM_HeadlessFrame(benchmark::State& state) {
    const int actions = static_cast<int>(state.range(0));
    buildScene(10, 100, actions);
    Director& director = Director::getInstance();
    for (auto _ : state) director.drawFrame(kDt, nullptr);
    state.SetItemsProcessed(state.iterations());
    state.counters["actions"] = static_cast<double>(director.getActionManager().getNumberOfRunningActions());
    Director::reset();
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(200)->Arg(1000);

// Starting and finishing actions: every frame 50 nodes get a one-frame move and a call-back.
void BM_FrameWithShortLivedActions(benchmark::State& state) {
    buildScene(10, 100, 200);
    Director& director = Director::getInstance();
    Node* layer = director.getRunningScene()->getChildren().front();
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            layer->getChildren()[static_cast<std::size_t>(i)]->runAction(
                Sequence::create(MoveBy::create(kDt, {1.0f, 0.0f}), CallFunc::create([] {})));
        }
        director.drawFrame(kDt, nullptr);
    }
    state.SetItemsProcessed(state.iterations());
    Director::reset();
}
BENCHMARK(BM_FrameWithShortLivedActions);

}  // namespace

BENCHMARK_MAIN();
