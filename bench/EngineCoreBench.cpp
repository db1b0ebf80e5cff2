// Costs of the engine core's hot paths: touch dispatch through many scene-graph listeners, custom
// events, node look-ups by name, and a frame of many timers.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace qe;

namespace {

// A running scene of `layers` layers with `perLayer` children each, every child listening to
// touches (claiming none) and to one custom event. Z-orders are mixed so that the order is not the
// order of registration.
Scene* buildScene(int layers, int perLayer) {
    Director& director = Director::getInstance();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.drawFrame(0.0f, nullptr);
    EventDispatcher& dispatcher = director.getEventDispatcher();
    for (int l = 0; l < layers; ++l) {
        Node* layer = Node::create();
        scene->addChild(layer, (l * 7) % 5);
        for (int c = 0; c < perLayer; ++c) {
            Node* child = Node::create();
            child->setName("n" + std::to_string(l) + "_" + std::to_string(c));
            layer->addChild(child, (c * 3) % 4 - 1);
            auto* touch = EventListenerTouchOneByOne::create();
            touch->onTouchBegan = [](Touch*, Event*) { return false; };
            dispatcher.addEventListenerWithSceneGraphPriority(touch, child);
            auto* custom = EventListenerCustom::create("bench.event", [](EventCustom*) {});
            dispatcher.addEventListenerWithSceneGraphPriority(custom, child);
        }
    }
    director.drawFrame(0.0f, nullptr);
    return scene;
}

void BM_TouchBeganThroughSceneGraphListeners(benchmark::State& state) {
    int listeners = static_cast<int>(state.range(0));
    buildScene(listeners / 10, 10);
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    for (auto _ : state) {
        dispatcher.touchBegan(1, {100, 100});
        dispatcher.touchEnded(1, {100, 100});
        AutoreleasePool::shared().clear();  // the touch object, as the frame would
    }
    state.SetItemsProcessed(state.iterations());
    Director::reset();
}
BENCHMARK(BM_TouchBeganThroughSceneGraphListeners)->Arg(20)->Arg(100)->Arg(500);

void BM_CustomEventToSceneGraphListeners(benchmark::State& state) {
    int listeners = static_cast<int>(state.range(0));
    buildScene(listeners / 10, 10);
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    for (auto _ : state) dispatcher.dispatchCustomEvent("bench.event");
    state.SetItemsProcessed(state.iterations());
    Director::reset();
}
BENCHMARK(BM_CustomEventToSceneGraphListeners)->Arg(20)->Arg(100)->Arg(500);

void BM_FindChildRecursive(benchmark::State& state) {
    Scene* scene = buildScene(20, 25);  // 500 named nodes; the last one is searched for
    for (auto _ : state) benchmark::DoNotOptimize(scene->findChildRecursive("n19_24"));
    Director::reset();
}
BENCHMARK(BM_FindChildRecursive);

void BM_FrameWithManyTimers(benchmark::State& state) {
    Scene* scene = buildScene(0, 0);
    int timers = static_cast<int>(state.range(0));
    for (int i = 0; i < timers; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->schedule([](float) {}, 0.0f, "every frame");
        node->schedule([](float) {}, 1.0f, "each second");
    }
    Director& director = Director::getInstance();
    for (auto _ : state) director.drawFrame(1.0f / 120, nullptr);
    state.SetItemsProcessed(state.iterations());
    Director::reset();
}
BENCHMARK(BM_FrameWithManyTimers)->Arg(100)->Arg(1000);

void BM_SceneEnterAndExit(benchmark::State& state) {
    // Entering and leaving the stage pauses and resumes every node's timers and listeners.
    Scene* scene = buildScene(0, 0);
    RefPtr<Node> subtree = Node::create();
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    for (int i = 0; i < 50; ++i) {
        Node* n = Node::create();
        subtree->addChild(n);
        for (int j = 0; j < 10; ++j) {
            Node* leaf = Node::create();
            n->addChild(leaf);
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            dispatcher.addEventListenerWithSceneGraphPriority(l, leaf);
        }
    }
    for (auto _ : state) {
        scene->addChild(subtree.get());
        subtree->removeFromParentAndCleanup(false);
        AutoreleasePool::shared().clear();
    }
    subtree = nullptr;
    Director::reset();
}
BENCHMARK(BM_SceneEnterAndExit);

}  // namespace

BENCHMARK_MAIN();
