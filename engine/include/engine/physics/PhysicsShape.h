#pragma once

// One piece of a physics body's outline, in points, relative to the body's origin (the node's
// position, which is its anchor point), y up. A polygon is kept as the convex pieces the
// simulation can use: its convex hull, split into pieces of at most eight corners.
//
// Bitmasks decide which shapes meet (both directions must agree):
// - a contact is reported (contact-begin and -separate callbacks) when A's category meets B's
//   contact-test mask and B's category meets A's contact-test mask;
// - a contact is solved (the shapes push each other apart) when A's category meets B's collision
//   mask and B's category meets A's collision mask (and no contact-begin callback refused it).

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace qe {

class PhysicsBody;

struct PhysicsMaterial {
    float density = 1.0f;      // mass per square point, arbitrary units
    float restitution = 0.0f;  // bounciness, 0..1
    float friction = 0.5f;
};

enum class PhysicsShapeType { Circle, Polygon, EdgeSegment, EdgeChain };

class PhysicsShape : public Ref {
public:
    static constexpr std::uint32_t kAllBits = 0xffffffffu;

    // Null, with one log line, when the outline is degenerate (no area, fewer than three distinct
    // corners, a zero radius, non-finite numbers).
    static PhysicsShape* createCircle(float radius, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static PhysicsShape* createBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static PhysicsShape* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                       Vec2 offset = {});
    // Edges have no inside; they stop bodies from either side. `border` is accepted for the
    // callers' sake; edges have no thickness here.
    static PhysicsShape* createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material = {}, float border = 1.0f);
    // The four sides of a rectangle centred on `offset`.
    static PhysicsShape* createEdgeBox(Size size, const PhysicsMaterial& material = {}, float border = 1.0f,
                                       Vec2 offset = {});

    PhysicsShapeType getType() const { return type_; }
    PhysicsBody* getBody() const { return body_; }

    const PhysicsMaterial& getMaterial() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);
    bool isSensor() const { return sensor_; }
    void setSensor(bool sensor);
    float getRadius() const { return radius_; }
    Vec2 getOffset() const { return offset_; }
    // Circle: empty. Polygon: the convex pieces. Edges: one list of points, joined in order
    // (closed for an edge box).
    const std::vector<std::vector<Vec2>>& getPieces() const { return pieces_; }
    bool isClosedChain() const { return closed_; }

    std::uint32_t getCategoryBitmask() const { return category_; }
    std::uint32_t getCollisionBitmask() const { return collision_; }
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    void setCategoryBitmask(std::uint32_t bits);
    void setCollisionBitmask(std::uint32_t bits);
    void setContactTestBitmask(std::uint32_t bits);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Whether the two shapes' masks ask for a report / for solving (see above).
    static bool reportsContact(const PhysicsShape& a, const PhysicsShape& b);
    static bool collides(const PhysicsShape& a, const PhysicsShape& b);

    PhysicsShape(PhysicsShapeType type, const PhysicsMaterial& material) : type_(type), material_(material) {}

private:
    friend class PhysicsBody;
    void changed(bool outline);

    PhysicsShapeType type_;
    PhysicsMaterial material_;
    PhysicsBody* body_ = nullptr;  // the body that holds this shape
    std::vector<std::vector<Vec2>> pieces_;
    float radius_ = 0.0f;
    Vec2 offset_;
    bool closed_ = false;
    bool sensor_ = false;
    std::uint32_t category_ = kAllBits;
    std::uint32_t collision_ = kAllBits;
    std::uint32_t contactTest_ = 0;
    int tag_ = 0;
};

}  // namespace qe
