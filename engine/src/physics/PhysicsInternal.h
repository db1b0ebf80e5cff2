#pragma once

// What the physics sources share and the game does not see: the list of attached bodies, the
// geometry checks that keep degenerate outlines away from Box2D (whose asserts would abort) and the
// contact being delivered.

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace qe {

class PhysicsBody;
class PhysicsContact;

namespace physics {

// Every body attached to a node, in the order of attachment. Worlds pick their bodies from here.
std::vector<RefPtr<PhysicsBody>>& attachedBodies();

// Corners closer than this (points) count as one; well above Box2D's own welding distance.
inline constexpr float kWeldDistance = 0.25f;
// Smallest area (square points) and radius (points) a shape may have.
inline constexpr float kMinArea = 0.01f;
inline constexpr float kMinRadius = 0.05f;
// Coordinates beyond this many points are refused (32 points a metre: 31 km).
inline constexpr float kMaxCoordinate = 1.0e6f;
// Box2D's limit of corners per convex polygon.
inline constexpr std::size_t kMaxPolygonCorners = 8;

bool isUsable(Vec2 p);
// The convex hull (counter-clockwise) split into fan pieces of at most kMaxPolygonCorners corners;
// empty when the points enclose no usable area.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& points);

// The contact a world is delivering right now (null between deliveries). Listeners check the
// event's payload against it, so a stray custom event of the same name is ignored.
PhysicsContact*& currentContact();

}  // namespace physics
}  // namespace qe
