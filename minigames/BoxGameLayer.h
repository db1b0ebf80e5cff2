#pragma once

// What the two chick games on Box2D (Flappy chicken, Swing chicken) share about their frame: the
// layer filling the visible screen, taps (and the space bar) sent to onTouchBegan, one b2World at
// 32 points a metre whose contacts a MyContactListener records, stepped once a frame by that
// frame's time. Contacts are acted on after the step, never inside it; a sprite's body is
// destroyed with the sprite, between steps. The score panel, the white flash of a crash and the
// replay in place (a new scene after a short pause, a second press ignored) are here too.
//
// Each game keeps its own rules: the bodies it makes, what it does with the contacts, what moves.
//
//     class ChickenGameLayer : public minigames::BoxGameLayer { ... };
//     bool ChickenGameLayer::init() {
//         if (!qe::Layer::init() || !initBoxGame(scale, {0.0f, kGravity})) return false;
//         ...
//     void ChickenGameLayer::update(float dt) {
//         stepWorld(dt);
//         ... contacts_.contacts ...
//         forEachSpriteBody([&](b2Body* body, qe::Sprite* sprite) { ... });

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "minigames/MiniGames.h"
#include "minigames/MyContactListener.h"
#include "minigames/ScorePanel.h"

namespace qe {
class Touch;
class Event;
}  // namespace qe

namespace minigames {

// The body a sprite was given (its user data), or null.
inline b2Body* bodyOf(const qe::Node* node) { return static_cast<b2Body*>(node->getUserData()); }

class BoxGameLayer : public qe::Layer, public Replayable {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 1;

    ~BoxGameLayer() override;

    virtual bool onTouchBegan(qe::Touch* touch, qe::Event* event) = 0;

    b2World* world() const { return world_.get(); }
    const ScorePanel& scorePanel() const { return panel_; }
    int score() const { return score_; }

protected:
    // After qe::Layer::init: the visible size, `scale`, the tap and space-bar listeners, and the
    // world with `gravity` (m/s²) and the contact listener.
    bool initBoxGame(float scale, b2Vec2 gravity);
    // One static body at the origin with the two-sided edges `edges` (metres).
    void addEdges(std::span<const std::array<b2Vec2, 2>> edges);
    void stepWorld(float dt) { world_->Step(dt, kVelocityIterations, kPositionIterations); }

    // A kinematic body for `sprite` where it stands: one box `width` points wide and as high as its
    // picture, its centre `centreY` metres above the body's origin, with the material and filter of
    // `fixture`. A picture that is missing still gets a small box, so the world stays sound.
    b2Body* addKinematicBox(qe::Sprite* sprite, float width, b2FixtureDef fixture, float centreY = 0.0f);
    // Destroys the sprite's body with it, then takes the sprite off the layer.
    virtual void destroyWithBody(qe::Node* sprite);
    // Calls f(body, sprite) for each body made for a sprite. The next body is taken before the call,
    // so f may destroy the body it is given.
    template <typename F>
    void forEachSpriteBody(F&& f) {
        for (b2Body* body = world_->GetBodyList(); body;) {
            b2Body* next = body->GetNext();
            if (auto* sprite = nodeOf<qe::Sprite>(body)) f(body, sprite);
            body = next;
        }
    }

    // A white flash over the whole screen, fading in half a second, at z-order `z`.
    void flashWhite(int z);
    // The result dialog's replay: `makeScene()` replaces the running scene after `delay` seconds;
    // a second call while it is on its way changes nothing.
    void replayAfter(float delay, qe::Scene* (*makeScene)());
    static void playEffect(std::string_view name);

    std::unique_ptr<b2World> world_;
    MyContactListener contacts_;
    ScorePanel panel_;
    qe::Size size_;
    float scale_ = 1.0f;
    int score_ = 0;

private:
    bool refreshing_ = false;
};

// The scene of a game layer T: a scene holding T::create(), or null when either fails.
template <typename T>
qe::Scene* sceneOf() {
    qe::Scene* scene = qe::Scene::create();
    T* layer = T::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// A chick of the games on Box2D: a sprite with one dynamic body it moves with.
class BoxChick : public qe::Sprite {
public:
    b2Body* body() const { return body_; }
    void forgetBody() { body_ = nullptr; }

protected:
    // The chick's body at `point` (screen points), inactive until enabled: one polygon `outline`
    // (metres), bouncy and frictionless, colliding with everything.
    void makeBody(b2World* world, qe::Vec2 point, std::span<const b2Vec2> outline);

private:
    b2Body* body_ = nullptr;
};

}  // namespace minigames
