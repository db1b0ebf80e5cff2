/*
 * Sets up and runs the shared frame of the Box2D games: input, world, bodies, flash and replay.
 * initBoxGame has to come first, because the other body helpers use world_ without a test. Sprites
 * work in points and bodies in metres, so positions are scaled by kMetre on the way in. Sprite and
 * body point at each other through their user data, which is how a contact or a walk over the
 * bodies finds its sprite.
 */
#include "minigames/BoxGameLayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/action/ColorActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "state/KySoundManager.h"

namespace minigames {

namespace {

// Metres per point: at 32 points a metre, 320 points are 10 m.
constexpr float kMetre = 1.0f / qe::PhysicsWorld::kPointsPerMetre;

}  // namespace

BoxGameLayer::~BoxGameLayer() = default;

bool BoxGameLayer::initBoxGame(float scale, b2Vec2 gravity) {
    scale_ = scale;
    size_ = qe::Director::getInstance().getVisibleSize();
    setContentSize(size_);

    qe::EventDispatcher& dispatcher = qe::Director::getInstance().getEventDispatcher();
    auto* touches = qe::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](qe::Touch* t, qe::Event* e) { return onTouchBegan(t, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    // On a computer the space bar taps too.
    auto* keys = qe::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](qe::KeyCode code, qe::Event* e) {
        // The space bar has no touch, so games must accept a null one in onTouchBegan.
        if (code == qe::KeyCode::Space) onTouchBegan(nullptr, e);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);

    world_ = std::make_unique<b2World>(gravity);
    // The world keeps only the pointer; contacts_ remains the layer's.
    world_->SetContactListener(&contacts_);
    return true;
}

void BoxGameLayer::addEdges(std::span<const std::array<b2Vec2, 2>> edges) {
    b2BodyDef def;
    def.position.Set(0, 0);
    // No user data is set, so forEachSpriteBody passes over this body.
    b2Body* body = world_->CreateBody(&def);
    for (const auto& [from, to] : edges) {
        b2EdgeShape edge;
        edge.SetTwoSided(from, to);
        body->CreateFixture(&edge, 0.0f);
    }
}

b2Body* BoxGameLayer::addKinematicBox(qe::Sprite* sprite, float width, b2FixtureDef fixture, float centreY) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    const qe::Vec2 p = sprite->getPosition();
    def.position.Set(p.x * kMetre, p.y * kMetre);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(sprite);
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half extents: a width of 64 points becomes 32, or 1 m. The floor of 1 point
    // keeps a zero-sized picture from giving a degenerate polygon.
    box.SetAsBox(std::max(width / 2, 1.0f) * kMetre, std::max(sprite->getContentSize().height / 2, 1.0f) * kMetre,
                 {0.0f, centreY}, 0.0f);
    // CreateFixture clones the shape, so a local box is enough; the definition is taken by value
    // so the caller's stays unchanged.
    fixture.shape = &box;
    body->CreateFixture(&fixture);
    sprite->setUserData(body);
    return body;
}

void BoxGameLayer::destroyWithBody(qe::Node* sprite) {
    if (b2Body* body = bodyOf(sprite)) world_->DestroyBody(body);
    // Cleared before removal, so bodyOf gives null and not a destroyed body if the sprite is still
    // held elsewhere.
    sprite->setUserData(nullptr);
    sprite->removeFromParent();
}

void BoxGameLayer::flashWhite(int z) {
    qe::LayerColor* flash = qe::LayerColor::create({255, 255, 255, 225}, size_.width, size_.height);
    flash->setName("flash");
    addChild(flash, z);
    flash->runAction(qe::Sequence::create(qe::FadeOut::create(0.5f), qe::RemoveSelf::create()));
}

void BoxGameLayer::replayAfter(float delay, qe::Scene* (*makeScene)()) {
    // The flag is not lowered again here, as the next scene brings a new layer.
    if (refreshing_) return;
    refreshing_ = true;
    playEffect("fx_button.mp3");
    scheduleOnce(
        [makeScene](float) {
            if (qe::Scene* next = makeScene()) qe::Director::getInstance().replaceScene(next);
        },
        delay, "nextScene");
}

void BoxGameLayer::playEffect(std::string_view name) { KySoundManager::getInstance()->playEffect(name); }

// Box2D accepts 3 to 8 points and builds their convex hull. The sprite's user data is not set, so
// the body is reached through body() and not bodyOf.
void BoxChick::makeBody(b2World* world, qe::Vec2 point, std::span<const b2Vec2> outline) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(point.x * kMetre, point.y * kMetre);
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = world->CreateBody(&def);
    b2PolygonShape shape;
    shape.Set(outline.data(), static_cast<int32>(outline.size()));
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 0.0f;
    fixture.restitution = 1.0f;
    fixture.density = 1.0f;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    body_->CreateFixture(&fixture);
    setPosition(point);
}

}  // namespace minigames
