/*
 * Makes collision shapes from checked numbers and holds their material, filter bits and outline. A
 * factory either returns a usable shape or logs the reason and returns null. Outlines are stored
 * as lists of points in pieces_, while a circle keeps only a radius and an offset. Later changes
 * go through changed, which marks the owning body so that the Box2D side can be brought up to
 * date.
 */
#include "engine/physics/PhysicsShape.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "physics/PhysicsInternal.h"

namespace qe {
namespace {

// Zero is allowed for each value; negative, NaN and infinite ones are not.
bool usableMaterial(const PhysicsMaterial& m) {
    return std::isfinite(m.density) && m.density >= 0.0f && std::isfinite(m.friction) && m.friction >= 0.0f &&
           std::isfinite(m.restitution) && m.restitution >= 0.0f;
}

// Returns null so that a factory can log and leave in one statement.
PhysicsShape* refuse(const char* what) {
    logWarning("physics shape: %s; no shape made", what);
    return nullptr;
}

}  // namespace

PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    if (!std::isfinite(radius) || radius < physics::kMinRadius || radius > physics::kMaxCoordinate)
        return refuse("a circle needs a positive radius");
    if (!physics::isUsable(offset) || !usableMaterial(material)) return refuse("unusable numbers");
    auto* shape = makeAutoreleased<PhysicsShape>(PhysicsShapeType::Circle, material);
    shape->radius_ = radius;
    shape->offset_ = offset;
    return shape;
}

// Size checks are left to createPolygon: a box of zero width collapses to a line and is refused
// there. A 10 by 4 box has its corners at 5 and 2 either side of the offset.
PhysicsShape* PhysicsShape::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    const float hw = size.width * 0.5f, hh = size.height * 0.5f;
    return createPolygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, material, offset);
}

// The outline becomes its convex hull, so dents in a concave one are filled.
PhysicsShape* PhysicsShape::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                          Vec2 offset) {
    if (!physics::isUsable(offset) || !usableMaterial(material)) return refuse("unusable numbers");
    std::vector<Vec2> moved;
    moved.reserve(points.size());
    // The offset is built into the points before the checks, so the moved coordinates must be
    // within range too. The stored offset_ must not be added to the pieces again.
    for (const Vec2& p : points) moved.push_back(p + offset);
    std::vector<std::vector<Vec2>> pieces = physics::convexPieces(moved);
    if (pieces.empty()) return refuse("a polygon needs three distinct corners around some area");
    auto* shape = makeAutoreleased<PhysicsShape>(PhysicsShapeType::Polygon, material);
    shape->pieces_ = std::move(pieces);
    shape->offset_ = offset;
    return shape;
}

// The border width is accepted but not used.
PhysicsShape* PhysicsShape::createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material, float) {
    if (!physics::isUsable(a) || !physics::isUsable(b) || !usableMaterial(material)) return refuse("unusable numbers");
    // Ends within the welding distance count as one point, which would leave an edge without
    // length.
    if (a.distance(b) <= physics::kWeldDistance) return refuse("an edge needs two distinct ends");
    auto* shape = makeAutoreleased<PhysicsShape>(PhysicsShapeType::EdgeSegment, material);
    shape->pieces_ = {{a, b}};
    return shape;
}

PhysicsShape* PhysicsShape::createEdgeBox(Size size, const PhysicsMaterial& material, float, Vec2 offset) {
    if (!physics::isUsable(offset) || !usableMaterial(material) || !std::isfinite(size.width) ||
        !std::isfinite(size.height))
        return refuse("unusable numbers");
    // Also refuses negative sizes, which createBox does not, as its hull puts the corners in
    // order.
    if (size.width <= physics::kWeldDistance || size.height <= physics::kWeldDistance)
        return refuse("an edge box needs a width and a height");
    const float hw = size.width * 0.5f, hh = size.height * 0.5f;
    auto* shape = makeAutoreleased<PhysicsShape>(PhysicsShapeType::EdgeChain, material);
    shape->pieces_ = {{offset + Vec2{-hw, -hh}, offset + Vec2{hw, -hh}, offset + Vec2{hw, hh}, offset + Vec2{-hw, hh}}};
    // The four corners are stored once; this flag stands for the edge from the last back to the
    // first.
    shape->closed_ = true;
    shape->offset_ = offset;
    return shape;
}

// An outline change raises the flag for shapes, a change of bits only the one for filters. A shape
// without a body has nobody to tell.
void PhysicsShape::changed(bool outline) {
    if (!body_) return;
    if (outline)
        body_->shapesDirty_ = true;
    else
        body_->filterDirty_ = true;
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    if (!usableMaterial(material)) {
        logWarning("physics shape: unusable material; kept the old one");
        return;
    }
    material_ = material;
    // Counts as an outline change although no point moves, so it marks the body's shapes and not
    // just its filters.
    changed(true);
}

void PhysicsShape::setSensor(bool sensor) {
    sensor_ = sensor;
    changed(true);
}

void PhysicsShape::setCategoryBitmask(std::uint32_t bits) {
    category_ = bits;
    changed(false);
}

void PhysicsShape::setCollisionBitmask(std::uint32_t bits) {
    collision_ = bits;
    changed(false);
}

void PhysicsShape::setContactTestBitmask(std::uint32_t bits) {
    contactTest_ = bits;
    changed(false);
}

// Both sides must ask: category 1 testing 2 against category 2 testing 1 reports, but if either
// tests 0 nothing is reported.
bool PhysicsShape::reportsContact(const PhysicsShape& a, const PhysicsShape& b) {
    return (a.category_ & b.contactTest_) != 0 && (b.category_ & a.contactTest_) != 0;
}

// Needs agreement from both sides as well, but reads the collision bits, so a pair can report
// contact without colliding, or collide without reporting.
bool PhysicsShape::collides(const PhysicsShape& a, const PhysicsShape& b) {
    return (a.category_ & b.collision_) != 0 && (b.category_ & a.collision_) != 0;
}

}  // namespace qe
