#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace qe {

Scene* Scene::create() { return createWithInit<Scene>(); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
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

}  // namespace qe
