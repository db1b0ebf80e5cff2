/*
 * Sizes scenes and layers to the window and places them by their corner, while rotation and
 * scaling still pivot on the centre. A scene may own a physics world, built once its size is set,
 * and colour layers draw a single quad in their displayed colour and opacity.
 */
#include "engine/scene/Scene.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace qe {

Scene* Scene::create() { return createWithInit<Scene>(); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Scene::~Scene() = default;

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

bool Scene::visibleSizeChanged(const Size&) { return false; }

Scene* Scene::createWithPhysics() {
    Scene* scene = new Scene();
    if (!scene->initWithPhysics()) {
        // A scene that fails here has not reached the autorelease pool yet, so it is deleted
        // directly.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::initWithPhysics() {
    if (!Scene::init()) return false;
    physicsWorld_ = std::make_unique<PhysicsWorld>(this);
    return true;
}

Layer* Layer::create() { return createWithInit<Layer>(); }

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) { return createWithInit<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = create(color);
    if (layer) layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& s = getContentSize();
    // The displayed opacity is tested because a cascading ancestor can make it 0 whatever the
    // layer's own value.
    if (s.width <= 0 || s.height <= 0 || getDisplayedOpacity() == 0) return;
    renderer.drawColorQuad(
        ColorQuad::solid({0, 0, s.width, s.height}, transform, Color4B(getDisplayedColor(), getDisplayedOpacity())));
}

}  // namespace qe
