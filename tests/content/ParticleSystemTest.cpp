/*
 * Drives plist and hand-built particle emitters through fixed time steps and checks what comes
 * out: configuration, particle counts, positions, lifetimes and drawn quads. A typical test puts a
 * system on a fresh scene, advances time with frame or frames, then reads the system's state or
 * hands a RecordingRenderer to the director. The expected counts depend on the step length,
 * because birth, ageing and removal happen as frames pass. Tests of log output open a LogCapture
 * before the load they watch. Two parameterised suites cover position types and unreadable files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/render/RecordingRenderer.h"
#include "support/ContentFixture.h"

using namespace qe;

namespace {

// "burst.plist": 20 particles, 0.5 s of emission (20 a second), each living exactly 1 s, picture
// "spark.png" beside the file, additive blending.
// "swirl.plist": 30 particles, forever, 2 s lives (15 a second), radius mode, grouped.
constexpr float kTwentieth = 0.05f;  // one emission interval of burst.plist

class ParticleSystemTest : public test::ContentTest {
protected:
    ParticleSystemQuad* onStage(const char* file) {
        Scene* scene = startScene();
        ParticleSystemQuad* system = ParticleSystemQuad::create(file);
        // EXPECT is needed here, since ASSERT macros return without a value and do not compile in
        // a function that returns a pointer. A failed load is recorded, nothing is added to the
        // scene, and null goes back to the caller.
        EXPECT_NE(system, nullptr);
        if (system) scene->addChild(system);
        return system;
    }
    // A still emitter of single long-lived particles, for watching where they go.
    static ParticleConfig still(ParticlePositionType type) {
        ParticleConfig c;
        c.maxParticles = 1;
        // Even a 0.05 s frame makes 50 particles due at this rate, so the single allowed one
        // appears in the first frame. With a life of 100 s it outlasts the second or so that the
        // tests run.
        c.emissionRate = 1000;
        c.life = 100;
        c.positionType = type;
        return c;
    }
};

TEST_F(ParticleSystemTest, ReadsTheDesignerKeys) {
    ParticleSystemQuad* system = ParticleSystemQuad::create("burst.plist");
    ASSERT_NE(system, nullptr);
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.life, 1.0f);
    EXPECT_FLOAT_EQ(c.emissionRate, 20.0f);  // maxParticles / particleLifespan
    EXPECT_EQ(c.mode, ParticleEmitterMode::Gravity);
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_FLOAT_EQ(c.speed, 100.0f);
    EXPECT_FLOAT_EQ(c.angleVar, 20.0f);
    EXPECT_EQ(c.sourcePosVar, Vec2(4, 4));
    EXPECT_FLOAT_EQ(c.startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(c.startSize, 16.0f);
    EXPECT_FLOAT_EQ(c.endSize, 4.0f);
    EXPECT_FLOAT_EQ(c.endSpin, 180.0f);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.positionType, ParticlePositionType::Free);
    ASSERT_NE(system->getTexture(), nullptr);
    // The key is searched, not compared whole, so the path in front of "particles/" does not
    // matter. The folder shows that the picture was looked up beside the plist and not under its
    // bare name.
    EXPECT_NE(system->getTexture()->getKey().find("particles/spark.png"), std::string::npos);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);

    ParticleSystemQuad* swirl = ParticleSystemQuad::create("swirl.plist");
    ASSERT_NE(swirl, nullptr);
    EXPECT_EQ(swirl->getConfig().mode, ParticleEmitterMode::Radius);
    EXPECT_EQ(swirl->getPositionType(), ParticlePositionType::Grouped);
    // Forever, like "same as start size" below, is a special constant kept in an ordinary float
    // field, so arithmetic on duration or endSize has to look for it first.
    EXPECT_FLOAT_EQ(swirl->getDuration(), ParticleConfig::kDurationForever);
    EXPECT_FLOAT_EQ(swirl->getConfig().endSize, ParticleConfig::kSameAsStartSize);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateStopsAtItsDurationAndParticlesDieAfterTheirLife) {
    ParticleSystemQuad* system = onStage("burst.plist");
    std::vector<int> counts;
    // The last particle is born at index 9 and gone at index 29, so 30 frames empty the system and
    // the two extra ones show that it stays empty.
    for (int i = 0; i < 32; ++i) {
        frame(kTwentieth);
        counts.push_back(system->getParticleCount());
        // Index 8 is the ninth frame, 0.45 s in. Index 9 completes the 0.5 s, and the tenth
        // particle is still born in that same frame.
        if (i == 8) {
            EXPECT_TRUE(system->isActive());
        }
        if (i == 9) {
            EXPECT_FALSE(system->isActive()) << "0.5 s of emission ends the emission";
        }
    }
    // One particle a frame for ten frames; each lives 1 s (20 frames) after its birth frame.
    const std::vector<int> expected{1,  2,  3,  4,  5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10,
                                    10, 10, 10, 10, 9, 8, 7, 6, 5, 4,  3,  2,  1,  0,  0,  0};
    EXPECT_EQ(counts, expected);
    // A stopped system is still there, just empty.
    EXPECT_NE(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithSpeedAndGravity) {
    ParticleConfig c = still(ParticlePositionType::Grouped);
    c.speed = 100;  // straight up (angle 90)
    c.gravity = {0, -100};
    Scene* scene = startScene();
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    scene->addChild(system);
    frame(0.1f);  // born
    ASSERT_EQ(system->getParticleCount(), 1);
    // A particle is not moved in the frame that bears it, so the ten frames that follow are
    // exactly ten steps.
    EXPECT_EQ(system->getParticles()[0].position, Vec2(0, 0));
    frames(10, 0.1f);  // 1 s: v goes 100 -> 0, stepped as velocity first then position
    const Vec2 p = system->getParticles()[0].position;
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    // Moving before updating the velocity would sum 100, 90, ... 10 instead and end at 55, so this
    // value pins the order of the two updates.
    EXPECT_NEAR(p.y, 45.0f, 1e-2f);  // sum of 90, 80, ... 0 times 0.1
}

TEST_F(ParticleSystemTest, StopSystemEndsEmissionAndTheCountDropsToZero) {
    ParticleSystemQuad* system = onStage("swirl.plist");
    // At 0.05 s a frame and 2 s lives, none of these 15 particles is old enough to die yet.
    frames(20, kTwentieth);  // 1 s at 15 a second
    EXPECT_EQ(system->getParticleCount(), 15);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    frame(kTwentieth);
    EXPECT_EQ(system->getParticleCount(), 15);  // none born, none old enough to die
    // Together with the single frame above this is 2.05 s without births, just past the 2 s life
    // of even the youngest particle.
    frames(40, kTwentieth);
    EXPECT_EQ(system->getParticleCount(), 0);
    frames(10, kTwentieth);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheFinishedSystemOffStage) {
    ParticleSystemQuad* system = onStage("burst.plist");
    // The scene lets go of the system when it is removed, so this reference keeps it valid for the
    // getParent calls afterwards.
    RefPtr<ParticleSystemQuad> held(system);
    system->setAutoRemoveOnFinish(true);
    // After 29 frames the particle born in the tenth frame is still alive. It dies in the
    // thirtieth, and the removal happens in that same frame.
    frames(29, kTwentieth);
    EXPECT_NE(held->getParent(), nullptr);
    frame(kTwentieth);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, AutoRemovedSystemNobodyHoldsIsFreed) {
    ParticleSystemQuad* system = onStage("burst.plist");
    system->setAutoRemoveOnFinish(true);
    // Stopped before its first frame, the system never has a particle, so it counts as finished
    // without waiting for one to die.
    system->stopSystem();
    frames(3, kTwentieth);
    // Ask the scene, not the system: with no other holder, the pointer may no longer be used once
    // the system has left the stage.
    EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetStartsAgainFromNothing) {
    ParticleSystemQuad* system = onStage("burst.plist");
    // Two frames past the end of emission, so the reset starts from an inactive system that still
    // has ten live particles to discard.
    frames(12, kTwentieth);
    ASSERT_FALSE(system->isActive());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.0f);
    frames(10, kTwentieth);
    EXPECT_EQ(system->getParticleCount(), 10);
    EXPECT_FALSE(system->isActive());
}

TEST_F(ParticleSystemTest, ASeededRunEmitsTheSameParticles) {
    auto run = [this] {
        // Seed before the system is created, so that both runs draw from the same point of the
        // shared generator.
        Random::shared().seed(42);
        ParticleSystemQuad* system = onStage("burst.plist");
        frames(8, kTwentieth);
        std::vector<float> values;
        for (const auto& p : system->getParticles()) {
            values.push_back(p.position.x);
            values.push_back(p.position.y);
            values.push_back(p.velocity.x);
        }
        // The values are copied out as plain floats first, so the comparison never touches a
        // system from a run that has been torn down.
        Director::reset();
        return values;
    };
    const std::vector<float> first = run();
    // Eight frames give eight particles with three floats apiece. Checking the size also keeps two
    // empty runs from passing as equal.
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(run(), first);
}

struct PositionCase {
    ParticlePositionType type;
    Vec2 afterEmitterMoves;    // the particle in the emitter's space after it moves by (50, 0)
    Vec2 afterContainerMoves;  // ... and after its parent then moves by (0, 30)
};

// The fixture is already a gtest Test, so only the parameter interface is mixed in; TestWithParam
// would bring in a second Test base.
class ParticlePositionTypes : public ParticleSystemTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ParticlePositionTypes, DecideWhatParticlesFollow) {
    const PositionCase c = GetParam();
    Scene* scene = startScene();
    Node* container = Node::create();
    container->setPosition(100, 100);
    scene->addChild(container);
    ParticleSystem* system = ParticleSystem::createWithConfig(still(c.type));
    container->addChild(system);
    frame(kTwentieth);
    ASSERT_EQ(system->getParticleCount(), 1);
    EXPECT_EQ(system->particlePositionInNode(system->getParticles()[0]), Vec2(0, 0));
    // No frame runs between the moves, so the changes come from converting the stored position
    // when asked. The particle was born at (100, 100) on stage. For Free, the emitter goes to
    // (150, 100) and then (150, 130), which leaves the particle at (-50, 0) and then (-50, -30).
    // Relative particles ride along with the container, so its move changes nothing, and Grouped
    // ones follow the emitter itself.
    system->setPosition(50, 0);
    EXPECT_EQ(system->particlePositionInNode(system->getParticles()[0]), c.afterEmitterMoves);
    container->setPosition(100, 130);
    EXPECT_EQ(system->particlePositionInNode(system->getParticles()[0]), c.afterContainerMoves);
}

INSTANTIATE_TEST_SUITE_P(Types, ParticlePositionTypes,
                         ::testing::Values(PositionCase{ParticlePositionType::Free, {-50, 0}, {-50, -30}},
                                           PositionCase{ParticlePositionType::Relative, {-50, 0}, {-50, 0}},
                                           PositionCase{ParticlePositionType::Grouped, {0, 0}, {0, 0}}));

TEST_F(ParticleSystemTest, DrawsOneTintedQuadPerParticle) {
    ParticleSystemQuad* system = onStage("burst.plist");
    // Position the emitter before the first birth: free particles stay where they were born and
    // would not follow a later move.
    system->setPosition(200, 300);
    frames(5, kTwentieth);
    RecordingRenderer renderer;
    // A frame of zero length draws the five particles as they stand, with no further birth or
    // ageing.
    director().drawFrame(0.0f, &renderer);
    const auto quads = renderer.texturedQuads();
    ASSERT_EQ(quads.size(), 5u);
    for (const TexturedQuad& q : quads) {
        EXPECT_EQ(q.texture, system->getTexture());
        EXPECT_EQ(q.blend, BlendMode::Additive);
        EXPECT_EQ(q.color.r, 255);
    }
    // Fading out from their first step on; the one born last frame has not stepped yet.
    EXPECT_LT(quads.front().color.a, quads[1].color.a);
    EXPECT_EQ(quads.back().color.a, 255);
    // Born within the source variance of the emitter and moving up since.
    const Vec2 centre = quads.front().transform.apply({0, 0});
    EXPECT_NEAR(centre.x, 200.0f, 40.0f);
    // 296 is the emitter's y of 300 less the source variance of 4, the lowest point of birth.
    EXPECT_GT(centre.y, 296.0f);
}

TEST_F(ParticleSystemTest, AMissingPictureLeavesTheParticlesInvisibleButAlive) {
    const std::string text = R"(<plist version="1.0"><dict>
        <key>maxParticles</key><integer>5</integer>
        <key>particleLifespan</key><real>1</real>
        <key>textureFileName</key><string>nothere.png</string></dict></plist>)";
    Scene* scene = startScene();
    LogCapture log;
    ParticleSystemQuad* system = ParticleSystemQuad::createWithText(text, "inline.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(log.contains("nothere.png")) << log.text();
    scene->addChild(system);
    // One second at 5 / 1 = 5 particles a second. The first is born at about 0.2 s and lives until
    // 1.2 s, so none has died when they are counted.
    frames(20, kTwentieth);
    EXPECT_EQ(system->getParticleCount(), 5);
    RecordingRenderer renderer;
    director().drawFrame(0.0f, &renderer);
    EXPECT_TRUE(renderer.texturedQuads().empty());
}

TEST_F(ParticleSystemTest, EmbeddedPicturesAreNotReadAndSayWhy) {
    const std::string text = R"(<plist version="1.0"><dict>
        <key>maxParticles</key><integer>5</integer>
        <key>textureImageData</key><string>H4sIAAAAAAAAA</string></dict></plist>)";
    LogCapture log;
    ParticleSystemQuad* system = ParticleSystemQuad::createWithText(text, "embedded.plist");
    ASSERT_NE(system, nullptr);
    // An embedded picture does not fail the load: the system exists without a texture, and the log
    // names both the file and the key textureFileName.
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("embedded.plist"));
    EXPECT_TRUE(log.contains("textureFileName"));
}

TEST_F(ParticleSystemTest, OutOfRangeValuesAreClamped) {
    const std::string text = R"(<plist version="1.0"><dict>
        <key>maxParticles</key><integer>999999999</integer>
        <key>particleLifespan</key><real>-3</real>
        <key>startColorRed</key><real>7</real>
        <key>duration</key><real>-5</real></dict></plist>)";
    ParticleSystemQuad* system = ParticleSystemQuad::createWithText(text, "wild.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), ParticleConfig::kMaxParticlesLimit);
    EXPECT_FLOAT_EQ(system->getConfig().life, 0.0f);
    // The rate is maxParticles divided by life, so a life clamped to 0 needs its own case, and the
    // result is 0 and not infinity.
    EXPECT_FLOAT_EQ(system->getConfig().emissionRate, 0.0f);
    EXPECT_FLOAT_EQ(system->getConfig().startColor.r, 1.0f);
    EXPECT_FLOAT_EQ(system->getDuration(), ParticleConfig::kDurationForever);
}

struct BadParticleFile {
    const char* file;
    // A piece of text the log line must contain, so that each file is refused for its own reason
    // and not just refused.
    const char* reason;
};

class ParticleBadFiles : public ParticleSystemTest, public ::testing::WithParamInterface<BadParticleFile> {};

TEST_P(ParticleBadFiles, GiveNullAndOneLineNamingTheFile) {
    const BadParticleFile bad = GetParam();
    startScene();
    LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::create(bad.file), nullptr);
    // Exactly one line: a failure reported again by a second layer of the loader would break this.
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains(bad.file)) << log.text();
    EXPECT_TRUE(log.contains(bad.reason)) << log.text();
    // No check follows; the frames just have to run after the failed load.
    frames(3);
}

INSTANTIATE_TEST_SUITE_P(Files, ParticleBadFiles,
                         ::testing::Values(BadParticleFile{"broken.plist", "malformed"},
                                           BadParticleFile{"wrongtype.plist", "\"speed\""},
                                           BadParticleFile{"missing.plist", "not found"}));

}  // namespace
