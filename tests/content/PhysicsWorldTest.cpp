#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/ContentFixture.h"

using namespace qe;

namespace {

constexpr int kBall = 1;
constexpr int kGround = 2;

class PhysicsWorldTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        scene = startScene(Scene::createWithPhysics());
        world = scene->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
        layer = Layer::create();
        scene->addChild(layer);
    }

    // A node with a body, on stage in the layer.
    Node* bodyNode(PhysicsBody* body, Vec2 at, int tag) {
        Node* node = Node::create();
        node->setPosition(at);
        body->setTag(tag);
        body->attachTo(node);
        layer->addChild(node);
        return node;
    }
    // A 400 x 20 static slab at y = 100 and a ball of radius 10 above it at y = 200; masks as
    // given (the other masks keep their defaults: every category, every collision).
    void ballOverGround(std::uint32_t ballContactTest, std::uint32_t groundContactTest) {
        PhysicsBody* slab = PhysicsBody::createBox({400, 20});
        slab->setDynamic(false);
        slab->setCategoryBitmask(2);
        slab->setContactTestBitmask(groundContactTest);
        ground = bodyNode(slab, {320, 100}, kGround);
        PhysicsBody* round = PhysicsBody::createCircle(10);
        round->setCategoryBitmask(1);
        round->setContactTestBitmask(ballContactTest);
        ball = bodyNode(round, {320, 200}, kBall);
    }
    // Counts contacts, remembering the tags of the bodies of each beginning.
    void listen(bool solve = true) {
        auto* listener = EventListenerPhysicsContact::create(
            [this, solve](PhysicsContact& c) {
                begins.push_back({c.getBodyA()->getTag(), c.getBodyB()->getTag()});
                return solve;
            },
            [this](PhysicsContact&) { ++separations; });
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    }
    void seconds(float s) { frames(static_cast<int>(s * 120.0f + 0.5f)); }

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    Layer* layer = nullptr;
    Node* ground = nullptr;
    Node* ball = nullptr;
    std::vector<std::set<int>> begins;
    int separations = 0;
};

TEST_F(PhysicsWorldTest, AFallingBallTouchesTheGroundOnceAndRestsOnIt) {
    ballOverGround(2, 1);
    listen();
    seconds(2.0f);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0], (std::set<int>{kBall, kGround}));
    EXPECT_EQ(separations, 0);
    // Resting on the slab's top (y 110) with its radius of 10; Box2D keeps a sliver of skin.
    EXPECT_NEAR(ball->getPositionY(), 120.0f, 1.0f);
    EXPECT_NEAR(ball->getPositionX(), 320.0f, 0.01f);
    EXPECT_EQ(ground->getPosition(), Vec2(320, 100));  // static bodies do not move their nodes
    EXPECT_EQ(world->getAllBodies().size(), 2u);
}

TEST_F(PhysicsWorldTest, FallingFollowsGravityInPoints) {
    ballOverGround(0, 0);
    world->setGravity({0, -320});  // 10 m/s^2 at 32 points a metre
    seconds(0.25f);
    // Semi-implicit Euler over 30 steps of 1/120 s: 320 x h^2 x (1 + 2 + ... + 30).
    const float h = 1.0f / 120.0f;
    EXPECT_NEAR(ball->getPositionY(), 200.0f - 320.0f * h * h * 465.0f, 0.05f);
    EXPECT_NEAR(PhysicsBody::getBodyOf(ball)->getVelocity().y, -320.0f * 0.25f, 0.05f);
}

TEST_F(PhysicsWorldTest, ContactTestMasksThatExcludeTheContactCallNothingButTheBodiesStillCollide) {
    ballOverGround(0, 1);  // the ball asks for no reports
    listen();
    seconds(2.0f);
    EXPECT_TRUE(begins.empty());
    EXPECT_NEAR(ball->getPositionY(), 120.0f, 1.0f);
}

TEST_F(PhysicsWorldTest, EitherSideOfTheContactTestMustAgree) {
    ballOverGround(2, 0);  // the ground asks for no reports: nothing is told
    listen();
    seconds(2.0f);
    EXPECT_TRUE(begins.empty());
}

TEST_F(PhysicsWorldTest, CollisionMasksThatExcludeEachOtherLetTheBallFallThrough) {
    ballOverGround(2, 1);
    PhysicsBody::getBodyOf(ball)->setCollisionBitmask(0x4);  // not the ground's category (2)
    listen();
    seconds(2.0f);
    EXPECT_LT(ball->getPositionY(), 0.0f);
    // Reported all the same: reports and solving are separate questions.
    EXPECT_EQ(begins.size(), 1u);
    EXPECT_EQ(separations, 1);
}

TEST_F(PhysicsWorldTest, ABeginCallbackThatSaysNoLetsThemPassThrough) {
    ballOverGround(2, 1);
    listen(/*solve=*/false);
    seconds(2.0f);
    EXPECT_EQ(begins.size(), 1u);
    EXPECT_EQ(separations, 1);
    EXPECT_LT(ball->getPositionY(), 0.0f);
}

TEST_F(PhysicsWorldTest, BodiesFollowNodesMovedByActions) {
    // Jump Up's way: no gravity, runners moved by actions, the physics only detects the touch.
    world->setGravity({0, 0});
    PhysicsBody* a = PhysicsBody::createBox({40, 40});
    a->setContactTestBitmask(1);
    PhysicsBody* b = PhysicsBody::createBox({40, 40});
    b->setContactTestBitmask(1);
    Node* left = bodyNode(a, {100, 300}, 10);
    Node* right = bodyNode(b, {500, 300}, 20);
    double touchedAt = -1;
    auto* listener = EventListenerPhysicsContact::create([&](PhysicsContact& c) {
        if (touchedAt < 0) touchedAt = director().getTotalTime();
        begins.push_back({c.getBodyA()->getTag(), c.getBodyB()->getTag()});
        left->stopAllActions();
        right->stopAllActions();
        return true;
    });
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    const double start = director().getTotalTime();
    left->runAction(MoveBy::create(1.0f, {400, 0}));
    right->runAction(MoveBy::create(1.0f, {-400, 0}));
    seconds(1.0f);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0], (std::set<int>{10, 20}));
    // The gap of 360 points closes at 800 points a second: 0.45 s, within a frame or two.
    EXPECT_NEAR(touchedAt - start, 0.45, 0.02);
    EXPECT_LT(left->getPositionX(), right->getPositionX());
}

TEST_F(PhysicsWorldTest, AContactCallbackMayRemoveTheBodiesItIsTold) {
    ballOverGround(2, 1);
    RefPtr<Node> watched(ball);
    auto* listener = EventListenerPhysicsContact::create([this](PhysicsContact& c) {
        begins.push_back({c.getBodyA()->getTag(), c.getBodyB()->getTag()});
        ball->removeFromParent();
        PhysicsBody::getBodyOf(ground)->removeFromNode();
        return true;
    });
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    seconds(2.0f);
    EXPECT_EQ(begins.size(), 1u);
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_EQ(PhysicsBody::getBodyOf(ground), nullptr);
}

TEST_F(PhysicsWorldTest, ARemovedNodeTakesItsBodyOutAndLetsItGo) {
    ballOverGround(0, 0);
    frame();
    EXPECT_EQ(PhysicsBody::attachedCount(), 2u);
    ball->removeFromParent();
    frame();  // the pool drops the node's last outside holder at the end of the frame
    frame();
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    EXPECT_EQ(PhysicsBody::attachedCount(), 1u);
}

TEST_F(PhysicsWorldTest, ANodeOffStageKeepsItsBodyOutOfTheSimulation) {
    ballOverGround(0, 0);
    RefPtr<Node> held(ball);
    frame();
    ball->removeFromParentAndCleanup(false);
    frames(10);
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    EXPECT_EQ(PhysicsBody::getBodyOf(ball)->getWorld(), nullptr);
    const float y = ball->getPositionY();
    layer->addChild(ball);
    frames(10);
    EXPECT_EQ(world->getAllBodies().size(), 2u);
    EXPECT_LT(ball->getPositionY(), y);
}

TEST_F(PhysicsWorldTest, ANodeMovedIntoAnotherPhysicsSceneTakesItsBodyAlong) {
    ballOverGround(0, 0);
    frames(2);
    Scene* second = Scene::createWithPhysics();
    director().pushScene(second);
    frame();  // the first scene is now below, its world still
    RefPtr<Node> held(ball);
    ball->removeFromParentAndCleanup(false);
    second->addChild(ball);
    const float y = ball->getPositionY();
    frames(10);
    EXPECT_EQ(PhysicsBody::getBodyOf(ball)->getWorld(), second->getPhysicsWorld());
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    EXPECT_LT(ball->getPositionY(), y);
}

TEST_F(PhysicsWorldTest, APushedSceneStopsItsWorld) {
    ballOverGround(0, 0);
    frames(2);
    const std::uint64_t steps = world->getStepCount();
    EXPECT_GT(steps, 0u);
    director().pushScene(Scene::create());
    frames(10);
    EXPECT_EQ(world->getStepCount(), steps + 1);  // the push takes effect after the frame's update
}

TEST_F(PhysicsWorldTest, StepsAreFixedWhateverTheFrameLength) {
    world->setFixedTimeStep(1.0f / 60.0f);
    frames(4, 1.0f / 120.0f);
    EXPECT_EQ(world->getStepCount(), 2u);
    // A long frame pays for at most the sub-step limit; the rest is dropped.
    frame(1.0f);
    EXPECT_EQ(world->getStepCount(), 2u + static_cast<std::uint64_t>(world->getMaxSubSteps()));
}

TEST_F(PhysicsWorldTest, ScaledNodesScaleTheirShapes) {
    // Two boxes 40 wide, 60 apart centre to centre: they touch only when doubled.
    world->setGravity({0, 0});
    PhysicsBody* a = PhysicsBody::createBox({40, 40});
    a->setContactTestBitmask(1);
    PhysicsBody* b = PhysicsBody::createBox({40, 40});
    b->setContactTestBitmask(1);
    b->setDynamic(false);
    Node* left = bodyNode(a, {100, 300}, 10);
    bodyNode(b, {160, 300}, 20);
    listen(false);
    frames(5);
    EXPECT_TRUE(begins.empty());
    left->setScale(2.0f);
    frames(2);
    EXPECT_EQ(begins.size(), 1u);
}

TEST_F(PhysicsWorldTest, ListenersOfAnotherSceneHearNothing) {
    ballOverGround(2, 1);
    int strangers = 0;
    Node* elsewhere = Node::create();
    RefPtr<Scene> other(Scene::create());
    other->addChild(elsewhere);
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerPhysicsContact::create([&](PhysicsContact&) { return ++strangers > 0; }), elsewhere);
    listen();
    seconds(2.0f);
    EXPECT_EQ(begins.size(), 1u);
    EXPECT_EQ(strangers, 0);
}

TEST_F(PhysicsWorldTest, AStrayEventOfTheContactNameIsIgnored) {
    listen();
    int bogus = 0;
    director().getEventDispatcher().dispatchCustomEvent(PhysicsWorld::kContactEventName, &bogus);
    EXPECT_TRUE(begins.empty());
}

TEST_F(PhysicsWorldTest, DegenerateShapesAreRefusedWithALogLine) {
    LogCapture log;
    EXPECT_EQ(PhysicsBody::createPolygon({{0, 0}, {10, 0}, {20, 0}}), nullptr);
    EXPECT_EQ(PhysicsBody::createCircle(0.0f), nullptr);
    EXPECT_EQ(PhysicsBody::createBox({0, 10}), nullptr);
    EXPECT_EQ(PhysicsBody::createEdgeSegment({5, 5}, {5, 5}), nullptr);
    EXPECT_EQ(PhysicsBody::createPolygon({{0, 0}, {1e30f, 0}, {0, 10}}), nullptr);
    EXPECT_EQ(log.lineCount(), 5);
}

TEST_F(PhysicsWorldTest, PolygonsKeepTheirConvexHullInPiecesOfAtMostEightCorners) {
    std::vector<Vec2> circle;
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 20.0f;
        circle.push_back({50.0f * std::cos(a), 50.0f * std::sin(a)});
    }
    circle.push_back({0, 0});  // inside: not a corner of the hull
    PhysicsShape* shape = PhysicsShape::createPolygon(circle);
    ASSERT_NE(shape, nullptr);
    std::size_t corners = 0;
    for (const auto& piece : shape->getPieces()) {
        EXPECT_LE(piece.size(), 8u);
        EXPECT_GE(piece.size(), 3u);
        corners += piece.size();
    }
    // A fan around the first corner: 1 + 7 corners three times, each piece sharing an edge with the next.
    EXPECT_EQ(shape->getPieces().size(), 3u);
    EXPECT_EQ(corners, 24u);
}

// --- the shape cache ---------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ShapeCacheGivesBodiesByName) {
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    LogCapture log;
    ASSERT_TRUE(cache.addShapesWithFile("object/bodies.plist"));
    EXPECT_TRUE(cache.isFileLoaded("object/bodies.plist"));
    EXPECT_EQ(cache.bodyCount(), 3u);
    EXPECT_EQ(cache.getAnchorPoint("pig_1"), Vec2(0.5f, 0.4f));

    PhysicsBody* pig = cache.createBodyWithName("pig_1");
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(pig->getShapes().size(), 2u);  // one fixture, two polygons
    EXPECT_EQ(pig->getCategoryBitmask(), 2u);
    EXPECT_EQ(pig->getCollisionBitmask(), 1u);
    EXPECT_EQ(pig->getContactTestBitmask(), 1u);
    EXPECT_TRUE(pig->isDynamic());
    EXPECT_FALSE(pig->isGravityEnabled());
    EXPECT_FALSE(pig->isRotationEnabled());

    PhysicsBody* ball = cache.createBodyWithName("ball");
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->getShapes().size(), 1u);
    const PhysicsShape& circle = *ball->getShapes()[0];
    EXPECT_EQ(circle.getType(), PhysicsShapeType::Circle);
    EXPECT_FLOAT_EQ(circle.getRadius(), 10.0f);
    EXPECT_EQ(circle.getTag(), 7);
    EXPECT_FLOAT_EQ(circle.getMaterial().density, 2.0f);
    EXPECT_EQ(ball->getCollisionBitmask(), 0xffffffffu);
    EXPECT_EQ(log.lineCount(), 0);

    // A polygon with no area is skipped; the rest of the body stays.
    PhysicsBody* flat = cache.createBodyWithName("flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getShapes().size(), 1u);
    EXPECT_FALSE(flat->isDynamic());
    EXPECT_TRUE(log.contains("flat")) << log.text();

    EXPECT_EQ(cache.createBodyWithName("chick_9"), nullptr);
    EXPECT_TRUE(log.contains("chick_9"));
}

TEST_F(PhysicsWorldTest, CachedBodiesCollideLikeAnyOther) {
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache.addShapesWithFile("object/bodies.plist"));
    PhysicsBody* slab = PhysicsBody::createBox({400, 20});
    slab->setDynamic(false);
    slab->setCategoryBitmask(2);
    slab->setContactTestBitmask(1);
    bodyNode(slab, {320, 100}, kGround);
    // "ball" is category 1 and asks for reports of category 1: the slab (category 2) must be
    // asked for too.
    Node* cached = Node::create();
    cached->setPosition(320, 240);
    ASSERT_TRUE(cache.setBodyOnSprite("ball", cached));
    PhysicsBody* body = PhysicsBody::getBodyOf(cached);
    body->setTag(kBall);
    body->setContactTestBitmask(2);
    layer->addChild(cached);
    listen();
    seconds(2.0f);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0], (std::set<int>{kBall, kGround}));
    EXPECT_NEAR(cached->getPositionY(), 120.0f, 1.0f);
}

TEST_F(PhysicsWorldTest, ASecondBodyReplacesTheFirstOnTheSameNode) {
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache.addShapesWithFile("object/bodies.plist"));
    Node* node = Node::create();
    layer->addChild(node);
    ASSERT_TRUE(cache.setBodyOnSprite("pig_1", node));
    PhysicsBody* first = PhysicsBody::getBodyOf(node);
    frame();
    ASSERT_TRUE(cache.setBodyOnSprite("ball", node));
    EXPECT_NE(PhysicsBody::getBodyOf(node), first);
    EXPECT_EQ(PhysicsBody::attachedCount(), 1u);
    frame();
    EXPECT_EQ(world->getAllBodies().size(), 1u);
}

// --- Jump Up's set-up: runners are sprites with cached bodies inside containers that actions move;
// a static edge frame reports who ran out; contacts are told apart by collision bitmasks ----------

constexpr float kW = 640.0f, kH = 1136.0f;
constexpr std::uint32_t kPigBits = 1, kChickBits = 2, kFrameBits = 3;

class JumpUpPhysicsTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        PhysicsWorldTest::SetUp();
        world->setGravity({0, 0});
        ASSERT_TRUE(PhysicsShapeCache::getInstance().addShapesWithFile("object/bodies.plist"));
        // Sides at x = -0.2 W and 1.2 W.
        PhysicsBody* edges = PhysicsBody::createEdgeBox({1.4f * kW, kH});
        edges->setCollisionBitmask(kFrameBits);
        edges->setContactTestBitmask(1);
        bodyNode(edges, {kW / 2, kH / 2}, 3);
    }

    struct Runner {
        Node* container = nullptr;
        Node* sprite = nullptr;
    };
    // A sprite at the container's origin, scaled, with the named cached body and the bitmasks.
    Runner runner(const char* body, std::uint32_t bits, Vec2 at, float scale) {
        Runner r{Node::create(), Node::create()};
        r.container->setPosition(at);
        r.sprite->setScale(scale);
        r.container->addChild(r.sprite);
        layer->addChild(r.container);
        giveBody(r, body, bits);
        return r;
    }
    // The game sets only the collision and contact-test masks; the categories are every bit, as a
    // shape file without category masks gives them (the test file's pig has one of its own).
    static void giveBody(const Runner& r, const char* body, std::uint32_t bits) {
        ASSERT_TRUE(PhysicsShapeCache::getInstance().setBodyOnSprite(body, r.sprite));
        PhysicsBody::getBodyOf(r.sprite)->setCategoryBitmask(PhysicsShape::kAllBits);
        PhysicsBody::getBodyOf(r.sprite)->setCollisionBitmask(bits);
        PhysicsBody::getBodyOf(r.sprite)->setContactTestBitmask(1);
    }
    static std::uint32_t otherThanFrame(const PhysicsContact& c) {
        const std::uint32_t a = c.getBodyA()->getCollisionBitmask(), b = c.getBodyB()->getCollisionBitmask();
        return a == kFrameBits ? b : a;
    }
};

TEST_F(JumpUpPhysicsTest, BodiesOnSpritesFollowTheirMovingContainersOutThroughTheFrame) {
    // The pig polygon (x from -20 to 20) at half size leaves on the left, the chick circle
    // (radius 10) on the right, each container moved by an action.
    Runner pig = runner("pig_1", kPigBits, {600, 700}, 0.5f);
    Runner chick = runner("ball", kChickBits, {40, 400}, 1.0f);
    std::vector<std::pair<std::uint32_t, double>> passes;
    const double start = director().getTotalTime();
    auto* listener = EventListenerPhysicsContact::create([&](PhysicsContact& c) {
        // The pig's two polygons each meet the side: the game hears the first and ignores the rest.
        const std::uint32_t who = otherThanFrame(c);
        if (std::any_of(passes.begin(), passes.end(), [who](const auto& p) { return p.first == who; })) return true;
        passes.push_back({who, director().getTotalTime() - start});
        (who == kPigBits ? pig : chick).container->stopAllActions();
        return true;
    });
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    pig.container->runAction(MoveBy::create(2.5f, {-1.4f * kW, 0}));
    chick.container->runAction(MoveBy::create(2.0f, {1.4f * kW, 0}));
    seconds(2.5f);
    ASSERT_EQ(passes.size(), 2u);
    // 718 points to the side: the chick at 448 points a second, the pig at 358.4.
    EXPECT_EQ(passes[0].first, kChickBits);
    EXPECT_NEAR(passes[0].second, 718.0 / 448.0, 0.02);
    EXPECT_EQ(passes[1].first, kPigBits);
    EXPECT_NEAR(passes[1].second, 718.0 / 358.4, 0.02);
    // The sprites stayed where the containers put them (nothing pushed them before the stop).
    EXPECT_NEAR(pig.sprite->getPositionY(), 0.0f, 0.01f);
}

TEST_F(JumpUpPhysicsTest, APassMayStartTheNextRunWithNewBodiesFromInsideTheCallback) {
    // Each pass sets the next run up at once, as the game does: new bodies on the same sprite
    // (the two outlines in turn, big and half size in turn), the container back at the start,
    // a new move. Every run is heard once, from the body it began with.
    Runner r = runner("pig_1", kPigBits, {600, 700}, 1.0f);
    const char* outlines[] = {"pig_1", "ball"};
    int run = 0;
    std::vector<double> passTimes;
    int stale = 0;
    PhysicsBody* current = PhysicsBody::getBodyOf(r.sprite);
    auto startRun = [&] {
        r.container->setPosition(600, 700);
        r.container->runAction(MoveBy::create(2.0f, {-1.4f * kW, 0}));
    };
    auto* listener = EventListenerPhysicsContact::create([&](PhysicsContact& c) {
        PhysicsBody* passed = c.getBodyA()->getCollisionBitmask() == kFrameBits ? c.getBodyB() : c.getBodyA();
        if (passed->getWorld() != world) ++stale;
        // A second polygon of the same run is ignored, as the game ignores it once the run is decided.
        if (passed != current) return true;
        passTimes.push_back(director().getTotalTime());
        r.container->stopAllActions();
        ++run;
        giveBody(r, outlines[run % 2], kPigBits);
        r.sprite->setScale(run % 2 == 0 ? 1.0f : 0.5f);
        current = PhysicsBody::getBodyOf(r.sprite);
        startRun();
        return true;
    });
    int separations = 0;
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerPhysicsContact::create([](PhysicsContact&) { return true; },
                                            [&](PhysicsContact&) { ++separations; }),
        layer);
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    startRun();
    for (int i = 0; i < 3 * 240 && run < 3; ++i) frame();
    ASSERT_EQ(run, 3);
    EXPECT_EQ(stale, 0) << "a begin from a body that had left the world";
    // Where each outline's left edge meets the side: the pig 20 points out at full size, the
    // chick 5 points out at half size, then the pig again.
    const double speed = 1.4 * kW / 2.0;
    EXPECT_NEAR(passTimes[1] - passTimes[0], (728.0 - 5.0) / speed, 0.02);
    EXPECT_NEAR(passTimes[2] - passTimes[1], (728.0 - 20.0) / speed, 0.02);
    // The replaced bodies' contacts ended as they left; the new body enters with the next step.
    EXPECT_GE(separations, 3);
    frame();
    EXPECT_EQ(world->getAllBodies().size(), 2u);
}

struct BadShapeFile {
    const char* file;
    const char* reason;
};

class ShapeCacheBadFiles : public PhysicsWorldTest, public ::testing::WithParamInterface<BadShapeFile> {};

TEST_P(ShapeCacheBadFiles, AddNothingAndLogOneLineNamingTheFile) {
    const BadShapeFile bad = GetParam();
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    LogCapture log;
    EXPECT_FALSE(cache.addShapesWithFile(bad.file));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains(bad.file)) << log.text();
    EXPECT_TRUE(log.contains(bad.reason)) << log.text();
    EXPECT_EQ(cache.bodyCount(), 0u);
    EXPECT_FALSE(cache.isFileLoaded(bad.file));
}

INSTANTIATE_TEST_SUITE_P(Files, ShapeCacheBadFiles,
                         ::testing::Values(BadShapeFile{"object/broken_bodies.plist", "\"fixtures\" must be a list"},
                                           BadShapeFile{"object/none.plist", "not found"},
                                           BadShapeFile{"burst.plist", "no \"bodies\""}));

}  // namespace
