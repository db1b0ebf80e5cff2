#pragma once

// Two shapes that began (or stopped) touching, as the contact callbacks see it. Valid only during
// the callback.

#include <vector>

#include "engine/core/Types.h"

namespace qe {

class PhysicsBody;
class PhysicsShape;
class PhysicsWorld;

class PhysicsContact {
public:
    enum class EventCode { Begin, Separate };

    PhysicsShape* getShapeA() const { return shapeA_; }
    PhysicsShape* getShapeB() const { return shapeB_; }
    PhysicsBody* getBodyA() const { return bodyA_; }
    PhysicsBody* getBodyB() const { return bodyB_; }
    PhysicsWorld* getWorld() const { return world_; }
    EventCode getEventCode() const { return code_; }
    // From A towards B, unit length (zero for a separation or a sensor).
    Vec2 getNormal() const { return normal_; }
    // Where they touch, in the scene's space (empty for a separation or a sensor).
    const std::vector<Vec2>& getPoints() const { return points_; }

    PhysicsContact(PhysicsWorld* world, EventCode code, PhysicsShape* a, PhysicsShape* b, PhysicsBody* bodyA,
                   PhysicsBody* bodyB, Vec2 normal, std::vector<Vec2> points)
        : world_(world),
          code_(code),
          shapeA_(a),
          shapeB_(b),
          bodyA_(bodyA),
          bodyB_(bodyB),
          normal_(normal),
          points_(std::move(points)) {}

    // The listeners' verdict on a beginning contact: solved unless one of them said no.
    bool isSolveAccepted() const { return accepted_; }
    void refuseSolve() { accepted_ = false; }

private:
    PhysicsWorld* world_;
    EventCode code_;
    PhysicsShape* shapeA_;
    PhysicsShape* shapeB_;
    PhysicsBody* bodyA_;
    PhysicsBody* bodyB_;
    Vec2 normal_;
    std::vector<Vec2> points_;
    bool accepted_ = true;
};

}  // namespace qe
