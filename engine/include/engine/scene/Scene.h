#pragma once

#include <memory>

#include "engine/scene/Node.h"

namespace qe {

class PhysicsWorld;

// The root of what is on screen. Its size is the visible size; its corner is the origin.
class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world of its own (engine/physics/PhysicsWorld.h), stepped every
    // frame while the scene runs.
    static Scene* createWithPhysics();
    const char* className() const override { return "Scene"; }

    // The visible size changed while this scene runs (see Director.h): getVisibleSize() already
    // gives `visible`. A scene that re-runs its layout steps at the new size (its content size,
    // layout, the positions and touch zones it computed from the width; no timers, sounds or
    // stores) does so and answers true; the director then posts
    // Director::kEventVisibleSizeChanged for the layers inside it. The default answers false: the
    // scene keeps the size it was built at, drawn centred, until it is left.
    virtual bool visibleSizeChanged(const Size& visible);

    // Null for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }

    Scene();
    ~Scene() override;
    bool init() override;
    bool initWithPhysics();

private:
    std::unique_ptr<PhysicsWorld> physicsWorld_;
};

// A full-size container, the usual parent of a screen's content.
class Layer : public Node {
public:
    static Layer* create();
    const char* className() const override { return "Layer"; }

    Layer();
    bool init() override;
};

// A layer filled with one colour (drawn by the renderer).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    const char* className() const override { return "LayerColor"; }

    explicit LayerColor(const Color4B& color) {
        setColor({color.r, color.g, color.b});
        setOpacity(color.a);
    }

    // Its content rectangle in the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

}  // namespace qe
