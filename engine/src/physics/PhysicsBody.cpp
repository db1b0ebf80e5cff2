/*
 * Keeps a body's properties and shapes on the engine's side and passes them to a Box2D body when
 * there is one. Some setters write to Box2D directly, while others only raise a dirty flag. A
 * global list holds a strong reference to each attached body, and attachTo and removeFromNode keep
 * that list and node_ in step. Values here are in points and clockwise degrees, whereas Box2D
 * works in metres and counter-clockwise radians, so both are converted at the border.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "physics/PhysicsInternal.h"

namespace qe {

namespace physics {

// Built on first use. Its references keep an attached body alive even when nobody else holds it.
std::vector<RefPtr<PhysicsBody>>& attachedBodies() {
    static std::vector<RefPtr<PhysicsBody>> bodies;
    return bodies;
}

}  // namespace physics

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A refused shape gives a null body, so callers of the shape factories must check the result.
// Solid shapes are made dynamic and edge shapes static, as edges have no area to give them mass.
PhysicsBody* withShape(PhysicsShape* shape, bool dynamic) {
    if (!shape) return nullptr;
    PhysicsBody* body = PhysicsBody::create();
    body->addShape(shape);
    body->setDynamic(dynamic);
    return body;
}

}  // namespace

// --- making ----------------------------------------------------------------------------------------

PhysicsBody* PhysicsBody::create() { return makeAutoreleased<PhysicsBody>(); }

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    return withShape(PhysicsShape::createCircle(radius, material, offset), true);
}

PhysicsBody* PhysicsBody::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    return withShape(PhysicsShape::createBox(size, material, offset), true);
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material, Vec2 offset) {
    return withShape(PhysicsShape::createPolygon(points, material, offset), true);
}

PhysicsBody* PhysicsBody::createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material, float border) {
    return withShape(PhysicsShape::createEdgeSegment(a, b, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& material, float border, Vec2 offset) {
    return withShape(PhysicsShape::createEdgeBox(size, material, border, offset), false);
}

// Shapes can outlive the body if someone else holds them. Clearing their back pointers keeps a
// later setter on such a shape from writing into a destroyed body.
PhysicsBody::~PhysicsBody() {
    if (world_) world_->dropBody(*this, /*dying=*/true);
    for (auto& shape : shapes_) shape->body_ = nullptr;
}

// --- shapes ----------------------------------------------------------------------------------------

bool PhysicsBody::addShape(PhysicsShape* shape) {
    if (!shape) {
        logWarning("physics body: no shape to add");
        return false;
    }
    // Adding a shape twice counts as success and leaves a single entry.
    if (shape->body_ == this) return true;
    if (shape->body_) {
        logWarning("physics body: the shape belongs to another body; not added");
        return false;
    }
    shape->body_ = this;
    shapes_.emplace_back(shape);
    shapesDirty_ = true;
    return true;
}

void PhysicsBody::removeShape(PhysicsShape* shape) {
    auto it = std::find(shapes_.begin(), shapes_.end(), shape);
    if (it == shapes_.end()) return;
    // The fixtures point at the shapes; they go first.
    if (world_) world_->clearFixtures(*this);
    (*it)->body_ = nullptr;
    // Erasing may release the last reference to the shape, so its back pointer is cleared
    // beforehand.
    shapes_.erase(it);
    shapesDirty_ = true;
}

// Same order as in removeShape: fixtures first, then back pointers, then the references.
void PhysicsBody::removeAllShapes() {
    if (world_) world_->clearFixtures(*this);
    for (auto& shape : shapes_) shape->body_ = nullptr;
    shapes_.clear();
    shapesDirty_ = true;
}

// With duplicate tags the shape added first wins.
PhysicsShape* PhysicsBody::getShapeByTag(int tag) const {
    for (const auto& shape : shapes_)
        if (shape->getTag() == tag) return shape.get();
    return nullptr;
}

// --- node ------------------------------------------------------------------------------------------

void PhysicsBody::attachTo(Node* node) {
    if (!node) {
        logWarning("physics body: no node to attach to");
        return;
    }
    if (node_.get() == node) return;
    // Leaving the old node erases the list entry, which may be the last reference to this body.
    RefPtr<PhysicsBody> keepAlive(this);
    if (node_) removeFromNode();
    // A node has at most one body, so the earlier one is taken off before this one is listed.
    if (PhysicsBody* previous = getBodyOf(node)) previous->removeFromNode();
    releaseOrphans();
    node_ = node;
    physics::attachedBodies().emplace_back(this);
}

// Leaves the entry in the attached list; removeFromNode erases it afterwards.
void PhysicsBody::detachFromNodeOnly() {
    if (world_) world_->dropBody(*this, /*dying=*/false);
    node_.reset();
}

void PhysicsBody::removeFromNode() {
    if (!node_) return;
    // Without this the erase below could destroy the body while its own method is still running.
    RefPtr<PhysicsBody> keepAlive(this);
    detachFromNodeOnly();
    auto& bodies = physics::attachedBodies();
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
}

// Searches the whole list, so the cost grows with the number of attached bodies.
PhysicsBody* PhysicsBody::getBodyOf(const Node* node) {
    if (!node) return nullptr;
    for (const auto& body : physics::attachedBodies())
        if (body->node_.get() == node) return body.get();
    return nullptr;
}

// Lets go of nodes that nothing but their body holds, which a reference count of 1 shows. Take a
// parent and child that both have bodies, with the parent otherwise unheld: the child's count is 2
// until the parent is released, then 1, and it is released in turn.
void PhysicsBody::releaseOrphans() {
    auto& bodies = physics::attachedBodies();
    // Releasing a node may release nodes below it whose bodies are listed too: go round until
    // nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        // removeFromNode erases from the list, so the loop walks a copy, which also keeps the
        // bodies alive meanwhile.
        std::vector<RefPtr<PhysicsBody>> copy = bodies;
        for (auto& body : copy) {
            if (body->node_ && body->node_->referenceCount() == 1) {
                body->removeFromNode();
                changed = true;
            }
        }
    }
}

std::size_t PhysicsBody::attachedCount() { return physics::attachedBodies().size(); }

// --- motion ----------------------------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
    dynamic_ = dynamic;
    // Nothing is sent to Box2D here; the flag only records that the stored properties have
    // changed.
    propertiesDirty_ = true;
}

void PhysicsBody::setGravityEnable(bool enabled) {
    gravityEnabled_ = enabled;
    propertiesDirty_ = true;
}

void PhysicsBody::setRotationEnable(bool enabled) {
    rotationEnabled_ = enabled;
    propertiesDirty_ = true;
}

// Once a Box2D body exists it holds the true velocity, and the stored one is just the last value
// set.
Vec2 PhysicsBody::getVelocity() const {
    if (!b2Body_) return velocity_;
    const b2Vec2 v = b2Body_->GetLinearVelocity();
    return Vec2{v.x, v.y} * PhysicsWorld::kPointsPerMetre;
}

void PhysicsBody::setVelocity(Vec2 velocity) {
    if (!physics::isUsable(velocity)) {
        logWarning("physics body: unusable velocity; ignored");
        return;
    }
    // Stored even when a Box2D body exists, so the value is there for getVelocity if that body
    // goes away.
    velocity_ = velocity;
    if (b2Body_) {
        const Vec2 m = velocity / PhysicsWorld::kPointsPerMetre;
        b2Body_->SetLinearVelocity({m.x, m.y});
        // Box2D does not move sleeping bodies, so a new velocity has to wake it.
        b2Body_->SetAwake(true);
    }
}

// The sign flips with the direction of turning: 180 degrees a second here is -pi radians a second
// in Box2D.
float PhysicsBody::getAngularVelocity() const {
    if (!b2Body_) return angularVelocity_;
    return -b2Body_->GetAngularVelocity() * 180.0f / kPi;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (b2Body_) {
        b2Body_->SetAngularVelocity(-degreesPerSecond * kPi / 180.0f);
        b2Body_->SetAwake(true);
    }
}

// Dropped, not saved, while there is no Box2D body. Dividing by the scale once makes the result
// come out in points: an impulse of 100 on a dynamic body of mass 2 adds 50 points a second.
void PhysicsBody::applyImpulse(Vec2 impulse) {
    if (!b2Body_ || !physics::isUsable(impulse)) return;
    const Vec2 m = impulse / PhysicsWorld::kPointsPerMetre;
    b2Body_->ApplyLinearImpulseToCenter({m.x, m.y}, true);
}

// Acts at the centre of mass, so it causes no turning. Like an impulse, it is lost without a Box2D
// body.
void PhysicsBody::applyForce(Vec2 force) {
    if (!b2Body_ || !physics::isUsable(force)) return;
    const Vec2 m = force / PhysicsWorld::kPointsPerMetre;
    b2Body_->ApplyForceToCenter({m.x, m.y}, true);
}

float PhysicsBody::getMass() const {
    if (b2Body_) return b2Body_->GetMass();
    return mass_;
}

// Zero, negative and non-finite masses are all stored as 0. getMass returns the stored value only
// until a Box2D body exists.
void PhysicsBody::setMass(float mass) {
    mass_ = std::isfinite(mass) && mass > 0.0f ? mass : 0.0f;
    propertiesDirty_ = true;
}

// Negative and non-finite values become 0, which means no damping.
void PhysicsBody::setLinearDamping(float damping) {
    linearDamping_ = std::isfinite(damping) && damping > 0.0f ? damping : 0.0f;
    propertiesDirty_ = true;
}

void PhysicsBody::setAngularDamping(float damping) {
    angularDamping_ = std::isfinite(damping) && damping > 0.0f ? damping : 0.0f;
    propertiesDirty_ = true;
}

// --- identity --------------------------------------------------------------------------------------

std::uint32_t PhysicsBody::getCategoryBitmask() const {
    // The first shape speaks for the whole body, even if the shapes have been given different
    // bits; the stored value serves only a body without shapes.
    return shapes_.empty() ? category_ : shapes_.front()->getCategoryBitmask();
}

std::uint32_t PhysicsBody::getCollisionBitmask() const {
    return shapes_.empty() ? collision_ : shapes_.front()->getCollisionBitmask();
}

std::uint32_t PhysicsBody::getContactTestBitmask() const {
    return shapes_.empty() ? contactTest_ : shapes_.front()->getContactTestBitmask();
}

// Overwrites the bits of the shapes present now. A shape added later keeps its own, since addShape
// does not touch them.
void PhysicsBody::setCategoryBitmask(std::uint32_t bits) {
    category_ = bits;
    for (auto& shape : shapes_) shape->setCategoryBitmask(bits);
}

void PhysicsBody::setCollisionBitmask(std::uint32_t bits) {
    collision_ = bits;
    for (auto& shape : shapes_) shape->setCollisionBitmask(bits);
}

void PhysicsBody::setContactTestBitmask(std::uint32_t bits) {
    contactTest_ = bits;
    for (auto& shape : shapes_) shape->setContactTestBitmask(bits);
}

}  // namespace qe
