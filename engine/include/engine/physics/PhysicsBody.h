#pragma once

// A rigid body of the scene-level physics world, attached to a node.
//
//     qe::PhysicsBody* body = qe::PhysicsBody::createBox({40, 40});
//     body->setContactTestBitmask(1);
//     body->attachTo(sprite);                 // one body per node; a second one replaces the first
//
// The body is simulated while its node is on stage inside a scene made with
// Scene::createWithPhysics(), by that scene's world. Before every step the node's place (position,
// rotation and scale, taken through its parents into the scene's space) is copied to the body when
// something else (an action, the game) moved the node; after the step a dynamic body writes its
// place back to the node. So a node moved by actions drags its body along, and a node whose body
// is pushed moves on screen. Units: points, seconds, degrees clockwise (as nodes have them).
//
// The attachment keeps the node alive; once nothing but its body holds the node any more, the
// next physics step lets both go. A body's state is safe to change at any time, also from contact
// callbacks: the simulation picks changes up before its next step.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsShape.h"

class b2Body;

namespace qe {

class Node;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    // A dynamic body without shapes.
    static PhysicsBody* create();
    // One-shape bodies; null (with one log line) when the shape is degenerate. Edge bodies are
    // static.
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static PhysicsBody* createBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static PhysicsBody* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                      Vec2 offset = {});
    static PhysicsBody* createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material = {}, float border = 1.0f);
    static PhysicsBody* createEdgeBox(Size size, const PhysicsMaterial& material = {}, float border = 1.0f,
                                      Vec2 offset = {});

    ~PhysicsBody() override;

    // --- shapes ----------------------------------------------------------------------------------
    // A shape belongs to one body; null or a shape of another body is refused (one log line).
    bool addShape(PhysicsShape* shape);
    void removeShape(PhysicsShape* shape);
    void removeAllShapes();
    const std::vector<RefPtr<PhysicsShape>>& getShapes() const { return shapes_; }
    PhysicsShape* getShapeByTag(int tag) const;

    // --- node ------------------------------------------------------------------------------------
    // Attaches to `node`, replacing the body it had. Detaches from an earlier node first.
    void attachTo(Node* node);
    // Leaves the node (and the simulation).
    void removeFromNode();
    Node* getNode() const { return node_.get(); }
    // The body attached to `node`, or null.
    static PhysicsBody* getBodyOf(const Node* node);
    // The world simulating the body now (null while its node is not on stage in a physics scene).
    PhysicsWorld* getWorld() const { return world_; }
    // Lets go of every attached body whose node nothing else holds (worlds do it at each step).
    static void releaseOrphans();
    // Bodies attached to nodes, simulated or not.
    static std::size_t attachedCount();

    // --- motion ----------------------------------------------------------------------------------
    bool isDynamic() const { return dynamic_; }
    void setDynamic(bool dynamic);
    bool isGravityEnabled() const { return gravityEnabled_; }
    void setGravityEnable(bool enabled);
    bool isRotationEnabled() const { return rotationEnabled_; }
    void setRotationEnable(bool enabled);
    // Points a second.
    Vec2 getVelocity() const;
    void setVelocity(Vec2 velocity);
    // Degrees a second, clockwise.
    float getAngularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // Impulse in mass x points / s, at the centre of mass; force in mass x points / s^2, for the
    // next step only. Ignored while the body is not simulated.
    void applyImpulse(Vec2 impulse);
    void applyForce(Vec2 force);
    // 0 (the default) lets the shapes' densities decide.
    float getMass() const;
    void setMass(float mass);
    float getLinearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    float getAngularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping);

    // --- identity --------------------------------------------------------------------------------
    // Masks of the body: setting one sets it on every shape; reading gives the first shape's (or
    // the value given to a body without shapes).
    std::uint32_t getCategoryBitmask() const;
    std::uint32_t getCollisionBitmask() const;
    std::uint32_t getContactTestBitmask() const;
    void setCategoryBitmask(std::uint32_t bits);
    void setCollisionBitmask(std::uint32_t bits);
    void setContactTestBitmask(std::uint32_t bits);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    PhysicsBody() = default;

private:
    friend class PhysicsShape;
    friend class PhysicsWorld;

    void detachFromNodeOnly();

    std::vector<RefPtr<PhysicsShape>> shapes_;
    RefPtr<Node> node_;

    bool dynamic_ = true;
    bool gravityEnabled_ = true;
    bool rotationEnabled_ = true;
    Vec2 velocity_;              // points/s, kept while not simulated
    float angularVelocity_ = 0;  // degrees/s clockwise, kept while not simulated
    float mass_ = 0.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.0f;
    std::uint32_t category_ = PhysicsShape::kAllBits;
    std::uint32_t collision_ = PhysicsShape::kAllBits;
    std::uint32_t contactTest_ = 0;
    int tag_ = 0;

    // The simulation's side, owned by the world.
    PhysicsWorld* world_ = nullptr;
    b2Body* b2Body_ = nullptr;
    bool shapesDirty_ = true;      // fixtures must be made again
    bool filterDirty_ = false;     // masks changed: contacts must be filtered again
    bool propertiesDirty_ = true;  // type, damping, mass ... must be copied
    Vec2 syncedPosition_;          // scene space, as last copied to or from the node
    float syncedRotation_ = 0.0f;
    Vec2 builtScale_{1.0f, 1.0f};  // the node scale the fixtures were made for
};

}  // namespace qe
