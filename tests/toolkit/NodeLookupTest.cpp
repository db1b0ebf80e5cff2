// Node look-up by name: where it searches, what it gives for a missing node or one of another
// class, and its one log line.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "toolkit/NodeLookup.h"

namespace {

using toolkit::Search;

// root
// ├── panel
// │   ├── title (Text)
// │   └── badge (Node)
// └── title (Node): a second "title", later in child order
class NodeLookup : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = qe::Node::create();
        // create() leaves the node to the autorelease pool, so the fixture takes a reference of
        // its own for the test's duration. The others are held by their parents.
        root_->retain();
        panel_ = named(qe::Node::create(), "panel", root_);
        deepTitle_ = named(qe::ui::Text::create("Quillo", "", 20), "title", panel_);
        named(qe::Node::create(), "badge", panel_);
        directTitle_ = named(qe::Node::create(), "title", root_);
    }
    // Gives back the fixture's reference first, then the pool's; the tree goes with the last of
    // them.
    void TearDown() override {
        root_->release();
        qe::AutoreleasePool::shared().clear();
    }

    // Returns the node with its own type, so the Text can be stored as one without a cast. The
    // order of these calls is the child order that the searches follow.
    template <typename T>
    static T* named(T* node, const char* name, qe::Node* parent) {
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    qe::Node* root_ = nullptr;
    qe::Node* panel_ = nullptr;
    qe::ui::Text* deepTitle_ = nullptr;
    qe::Node* directTitle_ = nullptr;
};

TEST_F(NodeLookup, AnywhereFindsTheFirstInDepthFirstChildOrderAndDirectOnlyAChild) {
    // The panel's whole subtree is walked before root's next child, so the deeper title comes
    // before the direct one.
    EXPECT_EQ(toolkit::findDescendant(root_, "title"), deepTitle_);
    EXPECT_EQ(toolkit::lookUp<qe::Node>(root_, "title", "Test.csb"), deepTitle_);
    EXPECT_EQ(toolkit::lookUp<qe::Node>(root_, "title", "Test.csb", Search::Direct), directTitle_);
    EXPECT_EQ(toolkit::findDescendant(root_, "root"), nullptr) << "the root itself is not searched";
}

TEST_F(NodeLookup, AMissingNodeOrOneOfAnotherClassGivesNullAndOneLineNamingFileAndNode) {
    struct Case {
        const char* name;
        Search search;
        const char* logged;
    };
    // The third case finds its node, but a plain Node is no Text. Its expected line stops before
    // the class name.
    const Case cases[] = {
        {"nothing", Search::Anywhere, "layout \"Test.csb\": no node \"nothing\""},
        {"badge", Search::Direct, "layout \"Test.csb\": no node \"badge\""},  // only under panel
        {"panel", Search::Direct, "layout \"Test.csb\": node \"panel\" is a"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the count of one covers that look-up alone.
        qe::LogCapture log;
        EXPECT_EQ(toolkit::lookUp<qe::ui::Text>(root_, c.name, "Test.csb", c.search), nullptr) << c.name;
        EXPECT_EQ(log.lineCount(), 1) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

TEST_F(NodeLookup, UnderAMissingParentTheChildIsMissingToo) {
    qe::LogCapture log;
    qe::Node* parent = toolkit::lookUp<qe::Node>(root_, "frame", "Test.csb");
    // `parent` is null here, and looking under null logs a line of its own. That makes two, one
    // for "frame" and one for "title", and lets a caller chain look-ups without checking in
    // between.
    EXPECT_EQ(toolkit::lookUp<qe::ui::Text>(parent, "title", "Test.csb"), nullptr);
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_TRUE(log.contains("no node \"title\"")) << log.text();
}

}  // namespace
