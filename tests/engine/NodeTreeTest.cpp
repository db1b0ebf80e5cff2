/*
 * Exercises the scene graph through its public calls: building small trees, ordering and looking
 * up children, removing them, and reading the state that flows from parent to child. Most cases
 * follow one path: create nodes, attach them under a root held by a RefPtr, change something, then
 * read the result back from the tree. Nodes made by create() belong to the autorelease pool at
 * first, so raw pointers here stay good while a parent or the pool holds them. Opacity rows run
 * through a parameterised fixture, while deeper cascades and colour use plain tests.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/support/CoreFixture.h"

using namespace qe;
using qe::test::CountedNode;

namespace {

class NodeTree : public qe::test::DirectorTest {};

// Sorts before reading, so the names come back by z and, among equals, by arrival, not in whatever
// order the list was left by earlier changes.
std::vector<std::string> childNames(Node* parent) {
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

// The returned node has no owner but the autorelease pool, so the caller must add it to a parent
// or hold it before a frame ends.
Node* named(const char* name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

}  // namespace

// With z values 1, 0, 1 the sort must bring b to the front and leave a ahead of c, which a sort
// that is not stable could swap.
TEST_F(NodeTree, ChildrenKeepInsertionOrderAmongEqualZ) {
    RefPtr<Node> root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 0);
    root->addChild(c, 1);
    root->sortAllChildren();
    // An assertion, not an expectation: the indexing below would run off the list if the count
    // were wrong.
    ASSERT_EQ(root->getChildren().size(), 3u);
    EXPECT_EQ(root->getChildren()[0], b);
    EXPECT_EQ(root->getChildren()[1], a);
    EXPECT_EQ(root->getChildren()[2], c);
}

TEST_F(NodeTree, AddChildSetsZTagAndName) {
    RefPtr<Node> root = Node::create();
    Node* tagged = Node::create();
    Node* withName = Node::create();
    Node* plain = Node::create();
    plain->setLocalZOrder(-3);
    root->addChild(tagged, 5, 77);
    // The explicit std::string makes the third argument a name, where the integer 77 above is a
    // tag.
    root->addChild(withName, 2, std::string("close"));
    root->addChild(plain);
    EXPECT_EQ(tagged->getLocalZOrder(), 5);
    EXPECT_EQ(tagged->getTag(), 77);
    EXPECT_EQ(withName->getName(), "close");
    EXPECT_EQ(withName->getLocalZOrder(), 2);
    EXPECT_EQ(plain->getLocalZOrder(), -3) << "addChild without a z keeps the child's own";
    EXPECT_EQ(tagged->getParent(), root.get());
    EXPECT_EQ(root->getChildrenCount(), 3u);
}

TEST_F(NodeTree, ChangingLocalZOrderMovesTheChildBehindItsNewEquals) {
    RefPtr<Node> root = Node::create();
    // With equal z for all four, the starting order is purely the order of arrival.
    for (const char* name : {"a", "b", "c", "d"}) root->addChild(named(name), 0);
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"a", "b", "c", "d"}));

    // Raising a to 1 puts it behind the three that are still at 0.
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"b", "c", "d", "a"}));

    // A negative z sorts ahead of the zeros, so c jumps to the front while b and d keep their
    // relative order.
    root->getChildByName("c")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"c", "b", "d", "a"}));

    // Back to 0: last among the zeros, since a reorder counts as a new arrival.
    root->getChildByName("c")->setLocalZOrder(0);
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"b", "d", "c", "a"}));

    // Setting the z a node already has changes nothing.
    root->getChildByName("b")->setLocalZOrder(0);
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"b", "d", "c", "a"}));

    // An explicit reorder does count as a new arrival.
    root->reorderChild(root->getChildByName("b"), 0);
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"d", "c", "b", "a"}));
}

// Both items share a name and a tag, so the results show which duplicate wins: the one added
// first.
TEST_F(NodeTree, LookupByNameAndTagFindsTheFirstDirectChild) {
    RefPtr<Node> root = Node::create();
    Node* first = named("item");
    first->setTag(3);
    Node* second = named("item");
    second->setTag(3);
    Node* deep = named("deep");
    deep->setTag(9);
    root->addChild(first);
    root->addChild(second);
    // Hanging deep below first puts it two levels under the root, out of reach of the direct
    // lookups.
    first->addChild(deep);

    EXPECT_EQ(root->getChildByName("item"), first);
    EXPECT_EQ(root->getChildByTag(3), first);
    EXPECT_EQ(root->getChildByName("deep"), nullptr) << "direct children only";
    EXPECT_EQ(root->getChildByTag(9), nullptr);
    EXPECT_EQ(root->getChildByName("missing"), nullptr);
    EXPECT_EQ(root->getChildByTag(1234), nullptr);
    // The name matches here, but the node is not a Scene, so the typed form gives null instead of
    // a wrongly cast pointer.
    EXPECT_EQ(root->getChildByName<Scene>("item"), nullptr) << "typed lookup checks the class";
    EXPECT_EQ(root->getChildByName<Node>("item"), first);
}

TEST_F(NodeTree, RecursiveSearchIsDepthFirstInDrawingOrder) {
    RefPtr<Node> root = Node::create();
    Node* back = named("back");
    Node* front = named("front");
    // Added first but with the higher z, so insertion order and drawing order disagree and the
    // search has to follow z to give the expected answer.
    root->addChild(front, 5);
    root->addChild(back, 1);
    Node* underBack = named("target");
    Node* underFront = named("target");
    // The filler comes before the target, so the search must go on past a sibling that does not
    // match.
    back->addChild(named("filler"));
    back->addChild(underBack);
    front->addChild(underFront);
    // `back` is drawn first, so its subtree is searched first.
    EXPECT_EQ(root->findChildRecursive("target"), underBack);

    // Pre-order: a deep match under an earlier sibling beats a shallow one under a later sibling.
    Node* shallow = named("other");
    // A direct child of the root, but at z 9 it comes after back (1) and front (5).
    root->addChild(shallow, 9);
    Node* deepOther = named("other");
    // This match lies three levels down, under back and underBack, yet it is met before the search
    // gets to z 9.
    underBack->addChild(deepOther);
    EXPECT_EQ(root->findChildRecursive("other"), deepOther);

    EXPECT_EQ(root->findChildRecursive("nowhere"), nullptr);
    EXPECT_EQ(root->findChildRecursive("back"), back);
    EXPECT_EQ(back->findChildRecursive("back"), nullptr) << "the node itself is not searched";
}

TEST_F(NodeTree, RemovalByNameTagAndAll) {
    RefPtr<Node> root = Node::create();
    Node* a = named("a");
    a->setTag(1);
    root->addChild(a);
    root->addChild(named("b"));
    root->addChild(named("c"));

    root->removeChildByTag(1);
    // Reading a after its removal is fine because no frame has run, so the pool still holds its
    // reference from create().
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"b", "c"}));
    root->removeChildByName("c");
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"b"}));
    // Removal can also start from the child, which finds its parent by itself.
    root->getChildByName("b")->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 0u);

    for (int i = 0; i < 4; ++i) root->addChild(Node::create());
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);

    // Missing children are ignored.
    root->removeChildByName("nobody");
    // These calls carry no expectations: coming back without a crash is the whole check, including
    // for a node that has no parent.
    root->removeChildByTag(42);
    root->removeChild(nullptr);
    Node::create()->removeFromParent();
}

// A refused addChild must log one line and leave the tree as it was, whichever rule it breaks.
TEST_F(NodeTree, BadAddChildIsRefusedWithOneLogLine) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> other = Node::create();
    Node* child = named("child");
    Node* grandchild = named("grandchild");
    root->addChild(child);
    child->addChild(grandchild);

    struct Case {
        const char* what;
        Node* parent;
        Node* child;
    };
    // Some rows break several rules at once: child already has a parent when it is added to itself
    // or to grandchild, and still one line is expected. The root has no parent, so its row can be
    // refused only by looking up the chain from grandchild.
    const Case cases[] = {
        {"no child", root.get(), nullptr},
        {"already parented", other.get(), child},
        {"itself", child, child},
        {"its own ancestor", grandchild, root.get()},
        {"its own parent", grandchild, child},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row starts the count at zero, so lines from an earlier row
        // cannot hide a missing one.
        LogCapture log;
        c.parent->addChild(c.child);
        EXPECT_EQ(log.lineCount(), 1) << c.what;
    }
    // The parents and counts set up before the loop still hold, so no refused call got halfway.
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTree, GetSceneWalksToTheRoot) {
    Scene* scene = startScene();
    Node* layer = Node::create();
    Node* leaf = Node::create();
    scene->addChild(layer);
    layer->addChild(leaf);
    EXPECT_EQ(leaf->getScene(), scene);
    // The walk includes the starting node, so a scene is its own scene.
    EXPECT_EQ(scene->getScene(), scene);
    RefPtr<Node> loose = Node::create();
    // The topmost node of this tree is not a Scene, so the walk ends with null.
    EXPECT_EQ(loose->getScene(), nullptr);
}

TEST_F(NodeTree, VisibilityInTreeNeedsEveryAncestorVisible) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(leaf->isVisibleInTree());
    mid->setVisible(false);
    // Hiding the parent leaves the leaf's own flag alone; only the answer for the whole chain
    // changes.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
    mid->setVisible(true);
    // With mid visible again, the root two levels up is now the one that hides the leaf.
    root->setVisible(false);
    EXPECT_FALSE(leaf->isVisibleInTree());
}

TEST_F(NodeTree, UserObjectIsKeptByTheNode) {
    RefPtr<Node> owner = Node::create();
    owner->setUserObject(CountedNode::create());
    frame(0.0f);  // the pool lets go of its reference
    // After the drain, the one reference left is the node's own, so a count of 1 proves that
    // setUserObject retains.
    EXPECT_EQ(CountedNode::alive, 1);
    owner->setUserObject(nullptr);
    // No frame runs in between: replacing the object with null releases it at once.
    EXPECT_EQ(CountedNode::alive, 0);

    int data = 5;
    // Unlike the user object, this is a bare pointer, here to a local variable, and it comes back
    // unchanged.
    owner->setUserData(&data);
    EXPECT_EQ(owner->getUserData(), &data);
}

TEST_F(NodeTree, EnterAndExitRunDownTheTree) {
    Scene* scene = startScene();
    RefPtr<Node> branch = Node::create();
    Node* leaf = Node::create();
    branch->addChild(leaf);
    EXPECT_FALSE(leaf->isRunning());
    // Adding the branch to a running scene starts the whole subtree, not just the node that was
    // added.
    scene->addChild(branch.get());
    EXPECT_TRUE(branch->isRunning());
    EXPECT_TRUE(leaf->isRunning());
    // Even without clean-up the exit reaches the leaf; the RefPtr keeps the branch alive so it can
    // be asked afterwards.
    branch->removeFromParentAndCleanup(false);
    EXPECT_FALSE(branch->isRunning());
    EXPECT_FALSE(leaf->isRunning());
}

// --- opacity and colour --------------------------------------------------------------------------

namespace {

// One row: the two opacities set, whether the parent passes its own on, and what the child should
// then show.
struct OpacityCase {
    const char* what;
    std::uint8_t parent, child;
    bool cascade;
    std::uint8_t expected;
};

// Failure messages name the row.
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class OpacityCascade : public qe::test::DirectorTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(OpacityCascade, ChildShowsItsOwnTimesTheParents) {
    const OpacityCase& c = GetParam();
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(c.cascade);
    parent->setOpacity(c.parent);
    // Set after the parent's, so the displayed value has to be worked out again when the child's
    // own opacity changes.
    child->setOpacity(c.child);
    EXPECT_EQ(child->getDisplayedOpacity(), c.expected);
    EXPECT_EQ(child->getOpacity(), c.child) << "the child's own value is untouched";
}

// The displayed value is the product over 255: 128 * 128 / 255 is 64.25, shown as 64. With
// cascading off, the parent's 0 is ignored and the child shows its own 200.
INSTANTIATE_TEST_SUITE_P(Table, OpacityCascade,
                         ::testing::Values(OpacityCase{"opaque", 255, 255, true, 255},
                                           OpacityCase{"half of full", 128, 255, true, 128},
                                           OpacityCase{"half of half", 128, 128, true, 64},
                                           OpacityCase{"transparent parent", 0, 200, true, 0},
                                           OpacityCase{"no cascade", 0, 200, false, 200}));

TEST_F(NodeTree, OpacityCascadesThroughEveryCascadingLevel) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    mid->setCascadeOpacityEnabled(true);

    // Both lower nodes are still at 255, so the root's 128 passes through two levels unchanged.
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    // mid now shows 128 * 128 / 255 = 64, and the opaque leaf takes that displayed 64, not mid's
    // own 128.
    mid->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    // A child added later picks up what its parent shows.
    Node* late = Node::create();
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);

    // Turning the middle level's cascading off frees its children; the middle itself still
    // follows the root.
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    // Out of the tree, a node shows its own opacity again.
    leaf->removeFromParent();
    // The leaf's own opacity was never changed, so it goes back to 255.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
}

TEST_F(NodeTree, ColourCascadesByChannel) {
    RefPtr<Node> root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    child->setColor({128, 255, 255});
    root->setColor({255, 128, 0});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255})) << "no cascade by default";

    // Switching the flag recomputes the child at once. By channel: 128 * 255 / 255 = 128, 255 *
    // 128 / 255 = 128 and 255 * 0 / 255 = 0.
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 0}));
    EXPECT_EQ(child->getColor(), (Color3B{128, 255, 255}));
    // White is 255 in each channel, so multiplying by it gives the child's own colour back.
    root->setColor(Color3B::WHITE);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
    root->setColor(Color3B::BLACK);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::BLACK);

    root->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
    // The flag governs what is passed down, so the root itself still shows black.
    EXPECT_EQ(root->getDisplayedColor(), Color3B::BLACK);

    // Cascading is on again, which makes the child black, so the removal below has something to
    // undo.
    root->setCascadeColorEnabled(true);
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
}
