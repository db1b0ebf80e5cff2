// Feeds arbitrary bytes to the physics-shape cache as a shape-editor ".plist", then simulates
// every body it defines: parsing, outline checks and the physics engine underneath must never
// crash, assert, leak or read out of bounds, whatever the file says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset/Plist.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        qe::setLogSink([](qe::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    qe::PhysicsShapeCache& cache = qe::PhysicsShapeCache::getInstance();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (cache.addShapesWithText(text, "fuzz.plist")) {
        qe::Director& director = qe::Director::getInstance();
        qe::Scene* scene = qe::Scene::createWithPhysics();
        director.runWithScene(scene);
        director.drawFrame(0.0f, nullptr);
        // The body names come from the file itself.
        qe::PlistResult parsed = qe::parsePlist(text);
        int made = 0;
        for (const auto& [name, value] : (*parsed)["bodies"].asDict()) {
            if (++made > 16) break;
            qe::Node* node = qe::Node::create();
            node->setPosition(100.0f + 30.0f * static_cast<float>(made), 200.0f);
            node->setScale(made % 3 == 0 ? 0.5f : 1.0f);
            if (cache.setBodyOnSprite(name, node)) scene->addChild(node);
        }
        for (int i = 0; i < 30; ++i) director.drawFrame(1.0f / 60.0f, nullptr);
    }
    cache.removeAllShapes();
    qe::Director::reset();
    qe::PhysicsBody::releaseOrphans();
    qe::AutoreleasePool::shared().clear();
    return 0;
}
