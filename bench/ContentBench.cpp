// The per-frame cost of the content layer at the game's frame interval (1/120 s): a dressed pet's
// four timeline animations stepping on stage, a particle effect in its steady state (emit, age,
// move, draw), and the physics world stepping bodies that rest on the ground with their contact
// bookkeeping. Frames run back to back; the figure is the work of one frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/GAFAsset.h"
#include "engine/anim/GAFObject.h"
#include "engine/core/Ref.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 120.0f;

// Counts what would be drawn, so drawing is measured without a backend.
class CountingRenderer : public qe::Renderer {
public:
    void drawTexturedQuad(const qe::TexturedQuad&) override { ++calls; }
    void drawColorQuad(const qe::ColorQuad&) override { ++calls; }
    void drawTriangles(const qe::TriangleMesh&) override { ++calls; }
    void pushClipRect(const qe::Rect&) override {}
    void popClipRect() override {}
    long calls = 0;
};

// A body-part animation of the size the pet's have: `objects` pictures over 60 frames at 30 fps,
// every object keyed every 5 frames with tweens.
std::string partAnimation(int objects) {
    std::string text =
        R"({"version":1,"fps":30,"frameCount":60,"frameRect":{"x":-100,"y":-300,"width":200,"height":300},)"
        R"("sequences":[{"name":"all","start":0,"end":59}],"objects":[)";
    for (int o = 0; o < objects; ++o) {
        if (o) text += ",";
        text += R"({"name":"o)" + std::to_string(o) + R"(","keys":[)";
        for (int f = 0; f < 60; f += 5) {
            if (f) text += ",";
            text += R"({"frame":)" + std::to_string(f) + R"(,"x":)" + std::to_string(o + f) + R"(,"y":)" +
                    std::to_string(-f) + R"(,"rotation":)" + std::to_string(f) + R"(,"tween":true})";
        }
        text += "]}";
    }
    return text + "]}";
}

void BM_PetAnimationFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    qe::Director& director = qe::Director::getInstance();
    qe::Scene* scene = qe::Scene::create();
    director.runWithScene(scene);
    director.drawFrame(0.0f, nullptr);
    const std::string text = partAnimation(objects);
    for (int part = 0; part < 4; ++part)  // head, feet, body, dirt
        scene->addChild(qe::GAFAsset::createWithText(text, "part.gaf")->createObjectAndRun(true));
    CountingRenderer renderer;
    for (auto _ : state) director.drawFrame(kFrame, &renderer);
    state.counters["pictures"] = static_cast<double>(4 * objects);
    qe::Director::reset();
    qe::AutoreleasePool::shared().clear();
}
BENCHMARK(BM_PetAnimationFrame)->Arg(10)->Arg(40);

void BM_ParticleEffectFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    qe::Director& director = qe::Director::getInstance();
    qe::Scene* scene = qe::Scene::create();
    director.runWithScene(scene);
    director.drawFrame(0.0f, nullptr);
    qe::ParticleConfig config;
    config.maxParticles = count;
    config.life = 1.0f;
    config.emissionRate = static_cast<float>(count);
    config.speed = 100;
    config.angleVar = 180;
    config.gravity = {0, -100};
    config.endColor.a = 0;
    config.endSize = 2;
    auto* picture = new qe::Texture2D("spark.png", 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0xff));
    qe::ParticleSystemQuad* system = qe::ParticleSystemQuad::createWithConfig(config, picture);
    picture->release();
    scene->addChild(system);
    CountingRenderer renderer;
    for (int i = 0; i < 240; ++i) director.drawFrame(kFrame, nullptr);  // steady state
    for (auto _ : state) director.drawFrame(kFrame, &renderer);
    state.counters["particles"] = static_cast<double>(system->getParticleCount());
    qe::Director::reset();
    qe::AutoreleasePool::shared().clear();
}
BENCHMARK(BM_ParticleEffectFrame)->Arg(100)->Arg(1000);

void BM_PhysicsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    qe::Director& director = qe::Director::getInstance();
    qe::Scene* scene = qe::Scene::createWithPhysics();
    director.runWithScene(scene);
    director.drawFrame(0.0f, nullptr);
    qe::Node* ground = qe::Node::create();
    ground->setPosition(320, 50);
    qe::PhysicsBody::createEdgeBox({2000, 40})->attachTo(ground);
    scene->addChild(ground);
    for (int i = 0; i < count; ++i) {
        qe::Node* node = qe::Node::create();
        node->setPosition(static_cast<float>(20 + (i % 30) * 21), static_cast<float>(100 + (i / 30) * 21));
        qe::PhysicsBody* body = qe::PhysicsBody::createBox({20, 20});
        body->setContactTestBitmask(1);
        body->attachTo(node);
        scene->addChild(node);
    }
    for (int i = 0; i < 240; ++i) director.drawFrame(kFrame, nullptr);  // settled
    for (auto _ : state) director.drawFrame(kFrame, nullptr);
    state.counters["bodies"] = static_cast<double>(scene->getPhysicsWorld()->getAllBodies().size());
    qe::Director::reset();
    qe::PhysicsBody::releaseOrphans();
    qe::AutoreleasePool::shared().clear();
}
BENCHMARK(BM_PhysicsFrame)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
