// Opening a screen through the toolkit: scenes built in code by their registered name, and the
// null (with a log line) a screen that cannot be built gives its opener.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "toolkit/Screens.h"

namespace {

// The registered makers outlive a test unless they are cleared, and one of them holds a reference
// to a local variable of its test, so TearDown must empty the registry before another test can
// call it.
class Screens : public ::testing::Test {
protected:
    void TearDown() override {
        toolkit::clearRegisteredScenes();
        qe::AutoreleasePool::shared().clear();
    }
};

TEST_F(Screens, ARegisteredNameBuildsANewSceneFromItsMakerEachTime) {
    int made = 0;
    toolkit::registerScene("FlappyScene", [&made] {
        ++made;
        return qe::Scene::create();
    });
    EXPECT_TRUE(toolkit::isSceneRegistered("FlappyScene"));
    qe::Scene* first = toolkit::createRegisteredScene("FlappyScene");
    qe::Scene* second = toolkit::createRegisteredScene("FlappyScene");
    ASSERT_NE(first, nullptr);
    // The pool has not been emptied, so both scenes are still alive and different addresses do
    // mean two objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(made, 2);
}

TEST_F(Screens, RegisteringANameAgainReplacesItsMaker) {
    // Held only by the autorelease pool, which TearDown empties after the test. Handing out a
    // known scene shows which of the two makers ran.
    qe::Scene* kept = qe::Scene::create();
    toolkit::registerScene("JumpUpScene", [] { return qe::Scene::create(); });
    toolkit::registerScene("JumpUpScene", [kept] { return kept; });
    EXPECT_EQ(toolkit::createRegisteredScene("JumpUpScene"), kept);
}

TEST_F(Screens, WhatCannotBeBuiltGivesNullAndOneLogLine) {
    // The cast gives the lambda the return type Scene*; a bare nullptr would make it nullptr_t.
    toolkit::registerScene("SwingScene", [] { return static_cast<qe::Scene*>(nullptr); });
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below capture nothing and spell out Node* as
        // their return type; the scene pointer is converted inside them.
        qe::Node* (*open)();
        const char* logged;
    };
    const Case cases[] = {
        {"an unknown name", []() -> qe::Node* { return toolkit::createRegisteredScene("NoSuchScene"); },
         "no scene is registered as \"NoSuchScene\""},
        {"a maker that fails", []() -> qe::Node* { return toolkit::createRegisteredScene("SwingScene"); },
         "\"SwingScene\" could not be built"},
    };
    for (const Case& c : cases) {
        qe::LogCapture log;
        EXPECT_EQ(c.open(), nullptr) << c.what;
        EXPECT_EQ(log.lineCount(), 1) << c.what << ": " << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.text();
    }
    // The loader says why a layout file gives nothing.
    qe::LogCapture log;
    // Only the file's name is looked for, without a count of lines.
    EXPECT_EQ(toolkit::createScene("NoSuchFile.csb"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchFile.csb")) << log.text();
}

}  // namespace
