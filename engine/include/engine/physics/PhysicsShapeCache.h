#pragma once

// Physics bodies by name, from shape-editor ".plist" files ("object/bodies.plist"):
//
//     qe::PhysicsShapeCache::getInstance().addShapesWithFile("object/bodies.plist");
//     qe::PhysicsBody* body = qe::PhysicsShapeCache::getInstance().createBodyWithName("pig_1");
//
// The layout read (the common shape-editor export; points, y up, relative to the body's anchor
// point, which is where the node's position puts it):
//
//   bodies (dict of name -> body)
//     body: anchorpoint "{x,y}" (fraction of the picture; kept for callers), is_dynamic,
//           affected_by_gravity, allows_rotation (booleans, default true), linear_damping,
//           angular_damping, mass (0: from densities), fixtures (list)
//     fixture: fixture_type "POLYGON" or "CIRCLE"; polygons: a list of polygons, each a list of
//              "{x,y}" corners; circle: {radius, position "{x,y}"} (or x, y numbers);
//              density, friction, restitution (or elasticity), isSensor, tag,
//              category_mask, collision_mask, contact_test_mask (or filter_categoryBits,
//              filter_maskBits), all optional
//   metadata: format (informative)
//
// A file that is missing or malformed adds nothing and logs one line naming it. A polygon with no
// area is skipped (one log line naming the body). A name loaded twice takes the later file's body.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Types.h"

namespace qe {

class Node;
class PhysicsBody;

class PhysicsShapeCache {
public:
    static PhysicsShapeCache& getInstance();

    bool addShapesWithFile(std::string_view plist);
    // From plist text in memory, registered under `name`.
    bool addShapesWithText(std::string_view text, std::string_view name);
    bool isFileLoaded(std::string_view plist) const;
    void removeShapesWithFile(std::string_view plist);
    void removeAllShapes();

    bool hasBody(std::string_view name) const;
    std::size_t bodyCount() const;
    // A new body with the named outline, or null (one log line) when no loaded file has it.
    PhysicsBody* createBodyWithName(std::string_view name) const;
    // Makes the named body and attaches it to `node`; false when there is no such body.
    bool setBodyOnSprite(std::string_view name, Node* node) const;
    // The anchor point the shape editor had for the body ((0.5, 0.5) when unknown).
    Vec2 getAnchorPoint(std::string_view name) const;

private:
    PhysicsShapeCache();
    ~PhysicsShapeCache();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qe
