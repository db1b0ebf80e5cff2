/*
 * Checks the geometry of the scene graph: how position, anchor, scale, rotation and skew combine
 * into a node's transform, and how points travel between node, parent and world space. A table
 * follows single points through one node, and the tests after it cover nesting, anchor-relative
 * conversion, bounding boxes and scales without an inverse. Two last tests exercise the affine and
 * rectangle arithmetic by itself. Y points up and positive rotation is clockwise, so a quarter
 * turn takes (10, 0) to (0, -10).
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/support/CoreFixture.h"

using namespace qe;

namespace {

class NodeTransform : public qe::test::DirectorTest {};

constexpr float kTolerance = 1e-3f;

// Stores the result first, so the expression is evaluated once although both coordinates are
// checked. The `do ... while (0)` makes the macro a single statement.
#define EXPECT_VEC_NEAR(actual, ex, ey)                         \
    do {                                                        \
        Vec2 v_ = (actual);                                     \
        EXPECT_NEAR(v_.x, (ex), kTolerance) << #actual << ".x"; \
        EXPECT_NEAR(v_.y, (ey), kTolerance) << #actual << ".y"; \
    } while (0)

// One row of the table: the node's properties, a point inside the node, and where the parent
// should see it.
struct TransformCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY;
    float rotation;  // degrees, clockwise
    float skewX, skewY;
    Vec2 local;     // a point in the node
    Vec2 expected;  // where it lands in the parent
};

// Failure messages name the row.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.what; }

// Each row places a 100 x 50 node (unless it says otherwise) and follows one point of it.
const TransformCase kCases[] = {
    {"identity", {0, 0}, {0, 0}, {100, 50}, 1, 1, 0, 0, 0, {10, 20}, {10, 20}},
    {"translated", {30, 40}, {0, 0}, {100, 50}, 1, 1, 0, 0, 0, {10, 20}, {40, 60}},
    {"anchor at the centre sits on the position",
     {200, 100},
     {0.5f, 0.5f},
     {100, 50},
     1,
     1,
     0,
     0,
     0,
     {50, 25},
     {200, 100}},
    {"anchored corner", {200, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, 0, {0, 0}, {150, 75}},
    {"scaled around the anchor", {200, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, 0, 0, {100, 50}, {300, 175}},
    {"mirrored", {0, 0}, {0, 0}, {100, 50}, -1, 1, 0, 0, 0, {10, 0}, {-10, 0}},
    {"rotated 90 clockwise", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, 0, 0, {10, 0}, {0, -10}},
    {"rotated 90 clockwise, up", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, 0, 0, {0, 10}, {10, 0}},
    {"rotated 180 around the anchor", {50, 50}, {0.5f, 0.5f}, {100, 50}, 1, 1, 180, 0, 0, {100, 50}, {0, 25}},
    {"rotated then scaled", {0, 0}, {0, 0}, {100, 50}, 2, 1, 90, 0, 0, {10, 0}, {0, -20}},
    {"skewed in x by 45", {0, 0}, {0, 0}, {100, 50}, 1, 1, 0, 45, 0, {0, 10}, {10, 10}},
    {"skewed in y by 45", {0, 0}, {0, 0}, {100, 50}, 1, 1, 0, 0, 45, {10, 0}, {10, 10}},
};

}  // namespace

// Adds the row parameter to the plain fixture; `DirectorTest` stays the only source of the test
// base class.
class NodeTransformTable : public qe::test::DirectorTest, public ::testing::WithParamInterface<TransformCase> {};

// The anchor is subtracted first, then come scale, rotation and position. For "scaled around the
// anchor", (100, 50) less the anchor (50, 25) is (50, 25), scaled by 2 and 3 to (100, 75), and
// moved by (200, 100) to (300, 175). In "rotated then scaled" the scale still acts first: (10, 0)
// becomes (20, 0), then (0, -20).
TEST_P(NodeTransformTable, PlacesThePointInTheParent) {
    const TransformCase& c = GetParam();
    RefPtr<Node> parent = Node::create();
    Node* node = Node::create();
    // The parent keeps the node alive from here on; the test holds only the parent.
    parent->addChild(node);
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setSkewX(c.skewX);
    node->setSkewY(c.skewY);

    EXPECT_VEC_NEAR(node->getNodeToParentTransform().apply(c.local), c.expected.x, c.expected.y);
    // The parent sits at the origin untransformed, so world space is the parent's space.
    EXPECT_VEC_NEAR(node->convertToWorldSpace(c.local), c.expected.x, c.expected.y);
    // The way back needs an inverse, which every row has because none of them uses a zero scale.
    EXPECT_VEC_NEAR(node->convertToNodeSpace(c.expected), c.local.x, c.local.y);
}

INSTANTIATE_TEST_SUITE_P(Table, NodeTransformTable, ::testing::ValuesIn(kCases));

TEST_F(NodeTransform, NestedNodesComposeTheirTransforms) {
    RefPtr<Node> root = Node::create();
    root->setPosition(100, 100);
    root->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(90);
    root->addChild(child);
    Node* leaf = Node::create();
    leaf->setPosition(5, 0);
    child->addChild(leaf);

    // leaf origin -> (5, 0) in child -> rotated cw to (0, -5), moved to (10, -5) in root -> doubled
    // and moved to (120, 90).
    EXPECT_VEC_NEAR(leaf->convertToWorldSpace({0, 0}), 120, 90);
    EXPECT_VEC_NEAR(leaf->convertToNodeSpace({120, 90}), 0, 0);
    // Goes out to the world and back in through the child. The leaf sits at (5, 0) in the child
    // without rotation or scale, so (3, 4) comes back as (8, 4).
    EXPECT_VEC_NEAR(child->convertToNodeSpace(leaf->convertToWorldSpace({3, 4})), 8, 4);

    // Moving an ancestor moves the world position of the leaf (no stale cached transform).
    root->setPosition(0, 0);
    // Only the root changed: (10, -5) is still doubled, but no longer moved by (100, 100).
    EXPECT_VEC_NEAR(leaf->convertToWorldSpace({0, 0}), 20, -10);
}

TEST_F(NodeTransform, ConversionsFromTheAnchorPoint) {
    RefPtr<Node> node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(300, 200);
    EXPECT_VEC_NEAR(node->convertToNodeSpaceAR({300, 200}), 0, 0);
    // The AR variants measure from the anchor point, here the centre, so (310, 180) is (10, -20)
    // away from the position. Measured from the node's corner the same point would be (60, 5).
    EXPECT_VEC_NEAR(node->convertToNodeSpaceAR({310, 180}), 10, -20);
    EXPECT_VEC_NEAR(node->convertToWorldSpaceAR({10, -20}), 310, 180);
    EXPECT_VEC_NEAR(node->getAnchorPointInPoints(), 50, 25);
}

TEST_F(NodeTransform, BoundingBoxIsTheContentRectInTheParent) {
    RefPtr<Node> node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    Rect box = node->getBoundingBox();
    // Half the size is taken off the position: 200 - 50 = 150 and 100 - 25 = 75.
    EXPECT_NEAR(box.origin.x, 150, kTolerance);
    EXPECT_NEAR(box.origin.y, 75, kTolerance);
    EXPECT_NEAR(box.size.width, 100, kTolerance);
    EXPECT_NEAR(box.size.height, 50, kTolerance);

    node->setScale(2.0f);
    box = node->getBoundingBox();
    // The box grows around the anchor: twice the width is 200, and half of that taken from 200
    // leaves 100.
    EXPECT_NEAR(box.origin.x, 100, kTolerance);
    EXPECT_NEAR(box.size.width, 200, kTolerance);
    EXPECT_NEAR(box.size.height, 100, kTolerance);

    // A quarter turn swaps the box's width and height around the same centre.
    node->setScale(1.0f);
    node->setRotation(90);
    box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, kTolerance);
    EXPECT_NEAR(box.size.height, 100, kTolerance);
    EXPECT_NEAR(box.midX(), 200, kTolerance);
    EXPECT_NEAR(box.midY(), 100, kTolerance);
}

TEST_F(NodeTransform, ScenesAndLayersPutTheirCornerOnThePosition) {
    Scene* scene = startScene();
    EXPECT_EQ(scene->getContentSize(), director().getWinSize());
    // With this flag the position places the lower left corner, while the anchor remains the
    // centre for scaling.
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    Layer* layer = Layer::create();
    layer->setPosition(20, 30);
    scene->addChild(layer);
    EXPECT_VEC_NEAR(layer->convertToWorldSpace({0, 0}), 20, 30);
    // Scaling still happens around the anchor (the centre).
    layer->setPosition(0, 0);
    layer->setScale(0.5f);
    Size win = director().getWinSize();
    // Halving the size around the centre moves the corner in by a quarter of each side: W/2 - W/4
    // = W/4.
    EXPECT_VEC_NEAR(layer->convertToWorldSpace({0, 0}), win.width / 4, win.height / 4);
}

TEST_F(NodeTransform, NormalizedPositionIsAFractionOfTheParent) {
    RefPtr<Node> parent = Node::create();
    parent->setContentSize({640, 1136});
    Node* child = Node::create();
    parent->addChild(child);
    child->setNormalizedPosition({0.5f, 0.25f});
    // 640 * 0.5 = 320 and 1136 * 0.25 = 284.
    EXPECT_VEC_NEAR(child->getPosition(), 320, 284);
}

TEST_F(NodeTransform, ANodeScaledToNothingContainsNoPoint) {
    RefPtr<Node> parent = Node::create();
    Node* button = Node::create();
    parent->addChild(button);
    button->setContentSize({100, 100});
    button->setScale(0.0f);
    // Without an inverse, the point must not land inside the content rect (an identity
    // "inverse" would map (50, 50) onto itself, a hit).
    Vec2 local = button->convertToNodeSpace({50, 50});
    EXPECT_FALSE((Rect{0, 0, 100, 100}.containsPoint(local)));

    // One zero axis is enough to leave the transform without an inverse, even though the width is
    // intact.
    button->setScale(1.0f, 0.0f);
    local = button->convertToNodeSpace({50, 0});
    EXPECT_FALSE((Rect{0, 0, 100, 100}.containsPoint(local)));
}

TEST(AffineTransformMath, InverseUndoesTheTransform) {
    // The determinant is 0.5 * 2 - 0.25 * -1.5 = 1.375, well away from zero, so the inverse
    // exists.
    AffineTransform t{0.5f, 0.25f, -1.5f, 2.0f, 30.0f, -7.0f};
    AffineTransform round = t.inverse() * t;
    EXPECT_NEAR(round.a, 1, 1e-5);
    EXPECT_NEAR(round.b, 0, 1e-5);
    EXPECT_NEAR(round.c, 0, 1e-5);
    EXPECT_NEAR(round.d, 1, 1e-5);
    // The translation gets a wider tolerance because it is computed from larger numbers, 30 and
    // -7, which carry a larger rounding error.
    EXPECT_NEAR(round.tx, 0, 1e-4);
    EXPECT_NEAR(round.ty, 0, 1e-4);
}

TEST(RectMath, EdgesCountAsInsideAndUnionCoversBoth) {
    Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner, (10 + 30, 20 + 40), still belongs to the rectangle.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_FALSE(r.containsPoint({9.99f, 30}));
    EXPECT_TRUE(r.intersectsRect({40, 60, 5, 5})) << "touching edges intersect";
    EXPECT_FALSE(r.intersectsRect({41, 0, 5, 5}));
    // The result runs from the smallest corner, (0, 0), to the largest, (40, 60), and so also
    // covers space that neither rectangle does.
    EXPECT_EQ(r.unionWith({0, 0, 5, 5}), (Rect{0, 0, 40, 60}));
}
