#pragma once

// Shared pieces of the engine-core tests: a fixture that starts every test with a fresh director,
// frame helpers, and a node that counts its instances so that a test can see exactly when the
// deferred-release pool lets an object go.

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace qe::test {

class CountedNode : public Node {
public:
    static CountedNode* create() { return createWithInit<CountedNode>(); }
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    const char* className() const override { return "CountedNode"; }

    static inline int alive = 0;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { CountedNode::alive = 0; }
    void TearDown() override {
        Director::reset();
        EXPECT_EQ(CountedNode::alive, 0) << "nodes outlived the director";
    }

    static Director& director() { return Director::getInstance(); }

    // A scene that is running: runWithScene takes effect at the end of the next frame.
    static Scene* startScene() {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        frame(0.0f);
        return scene;
    }

    static void frame(float dt) { director().drawFrame(dt, nullptr); }
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
};

}  // namespace qe::test
