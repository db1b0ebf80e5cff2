/*
 * Checks what a Sprite hands to the renderer: which part of the texture, where it lands, and with
 * what colour, flips and blend. The fixture loads a small atlas, the tests make sprites from its
 * frames or from picture files, and a RecordingRenderer keeps the quads so they can be compared as
 * numbers. One test goes through Director and a scene to include the world transform. The closing
 * tests cover the renderer side alone: texture coordinates, clip nesting and triangle indices.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/support/PictureFixture.h"

using namespace qe;
using qe::test::patternImage;
using qe::test::plistDocument;

namespace {

// A 64 x 32 sheet with a trimmed frame (12 x 6 pixels of a 20 x 12 picture, moved by (2, -1))
// and a rotated one (20 x 10 as drawn, 10 x 20 in the sheet).
const char* kSheet = R"(<dict><key>frames</key><dict>
  <key>trimmed.png</key><dict>
    <key>frame</key><string>{{30,2},{12,6}}</string>
    <key>offset</key><string>{2,-1}</string>
    <key>sourceSize</key><string>{20,12}</string></dict>
  <key>turned.png</key><dict>
    <key>frame</key><string>{{16,0},{20,10}}</string>
    <key>rotated</key><true/>
    <key>sourceSize</key><string>{20,10}</string></dict>
  </dict><key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string></dict></dict>)";

class SpriteTest : public qe::test::PictureTest {
protected:
    // The files must exist before the atlas is loaded, and the atlas before a sprite asks for a
    // frame by name. If the assertion fails here, GoogleTest skips the test body.
    void SetUp() override {
        PictureTest::SetUp();
        writePng("sheet.png", patternImage(64, 32), "atlases");
        writeText("atlases/sheet.plist", plistDocument(kSheet));
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
    }
    void TearDown() override {
        // The scale factor belongs to the shared Director. Putting it back here stops the
        // high-resolution test from halving sizes in the tests that follow, even when it ends
        // early.
        Director::getInstance().setContentScaleFactor(1.0f);
        PictureTest::TearDown();
    }

    // Draws the sprite alone and returns its one quad.
    static TexturedQuad drawOne(Sprite* sprite, const AffineTransform& transform = {}) {
        RecordingRenderer renderer;
        sprite->draw(renderer, transform);
        // EXPECT is needed because GoogleTest's ASSERT macros work only in functions that return
        // void. The test goes on after a failure, so the next line has to cope with an empty list.
        EXPECT_EQ(renderer.texturedQuads().size(), 1u);
        return renderer.texturedQuads().empty() ? TexturedQuad{} : renderer.texturedQuads().front();
    }
};

TEST_F(SpriteTest, TrimmedFrameIsDrawnWhereItsPixelsWereInTheWholePicture) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 12})) << "content is the untrimmed size";
    EXPECT_EQ(sprite->getPictureName(), "trimmed.png");
    const TexturedQuad quad = drawOne(sprite);
    EXPECT_EQ(quad.source, (Rect{30, 2, 12, 6}));
    EXPECT_FALSE(quad.rotated);
    // Centred ((20 - 12) / 2, (12 - 6) / 2) = (4, 3), then moved by the offset (2, -1).
    EXPECT_EQ(quad.destination, (Rect{6, 2, 12, 6}));
    EXPECT_EQ(quad.texture, TextureCache::getInstance().getTextureForKey("sheet.png"));
}

// The trim offset changes sign with the flip, so the visible pixels stay in place within the
// mirrored whole. With X flipped, x is 4 - 2 = 2 instead of 6; with Y flipped, y is 3 + 1 = 4
// instead of 2.
TEST_F(SpriteTest, FlipsMirrorTheTrimOffsetAndAreHandedToTheRenderer) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    sprite->setFlippedX(true);
    TexturedQuad quad = drawOne(sprite);
    EXPECT_TRUE(quad.flippedX);
    EXPECT_EQ(quad.destination, (Rect{2, 2, 12, 6}));
    // Undone first, so that the second quad shows the vertical flip alone.
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    quad = drawOne(sprite);
    EXPECT_TRUE(quad.flippedY);
    EXPECT_EQ(quad.destination, (Rect{6, 4, 12, 6}));
}

// The sprite passes the rotation on as a flag and leaves source and destination at 20 x 10.
// Turning the texture coordinates is the job of quadTexCoords.
TEST_F(SpriteTest, RotatedFrameKeepsItsDrawnSize) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 10}));
    const TexturedQuad quad = drawOne(sprite);
    EXPECT_TRUE(quad.rotated);
    EXPECT_EQ(quad.source, (Rect{16, 0, 20, 10}));
    EXPECT_EQ(quad.destination, (Rect{0, 0, 20, 10}));
}

TEST_F(SpriteTest, ColourOpacityAndBlendReachTheQuad) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    sprite->setColor(Color3B{200, 100, 50});
    sprite->setOpacity(128);
    sprite->setBlendMode(BlendMode::Additive);
    const TexturedQuad quad = drawOne(sprite);
    // Opacity arrives as the fourth component of the colour.
    EXPECT_EQ(quad.color, (Color4B{200, 100, 50, 128}));
    EXPECT_EQ(quad.blend, BlendMode::Additive);
}

// The trimmed rect stretches along with the content. Width goes from 20 to 40, so x and width
// double from 6 and 12 to 12 and 24; height stays at 12, so y and height do not change.
TEST_F(SpriteTest, ContentSizeSetLaterStretchesThePicture) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    sprite->setContentSize(Size{40, 12});
    EXPECT_EQ(drawOne(sprite).destination, (Rect{12, 2, 24, 6}));
}

// At a scale factor of 2, two pixels make one point. The 20 x 12 picture measures 10 x 6, and the
// destination {6, 2, 12, 6} becomes {3, 1, 6, 3}.
TEST_F(SpriteTest, HighResolutionArtCountsInPoints) {
    // Set after the fixture loaded the atlas but before the sprite is made, so the factor must not
    // be fixed when the frames are read.
    Director::getInstance().setContentScaleFactor(2.0f);
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{10, 6}));
    EXPECT_EQ(drawOne(sprite).destination, (Rect{3, 1, 6, 3}));
}

// With no atlas frame involved, the source is the full 8 x 4 texture and nothing is trimmed. The
// description reports the name the sprite was created with.
TEST_F(SpriteTest, PictureFileMakesAWholeTextureSprite) {
    writePng("ball.png", patternImage(8, 4));
    Sprite* sprite = Sprite::create("ball.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 4}));
    const TexturedQuad quad = drawOne(sprite);
    EXPECT_EQ(quad.source, (Rect{0, 0, 8, 4}));
    EXPECT_EQ(quad.destination, (Rect{0, 0, 8, 4}));
    NodeDescription description;
    sprite->describe(description);
    EXPECT_EQ(description.picture, "ball.png");
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteThatDrawsNothing) {
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one list.
    for (auto make :
         {+[] { return Sprite::createWithSpriteFrameName("nope.png"); }, +[] { return Sprite::create("nope.png"); }}) {
        LogCapture log;
        Sprite* sprite = make();
        // Callers get a usable sprite even on failure, so a missing picture costs one log line and
        // not a null pointer.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(log.lineCount(), 1);
        EXPECT_TRUE(log.contains("nope.png")) << log.text();
        EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
        // drawOne does not fit here, since it expects exactly one quad.
        RecordingRenderer renderer;
        sprite->draw(renderer, {});
        EXPECT_TRUE(renderer.calls().empty());
    }
}

// The name matches both a frame and a file. The frame must win, and a later name that matches
// neither must leave picture and size as they were.
TEST_F(SpriteTest, SetPicturePrefersAFrameAndLeavesTheSpriteAloneWhenNothingMatches) {
    writePng("trimmed.png", patternImage(4, 4));  // a file with the frame's name
    Sprite* sprite = Sprite::create();
    ASSERT_TRUE(sprite->setPicture("trimmed.png"));
    EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::getInstance().getSpriteFrameByName("trimmed.png"));
    LogCapture log;
    EXPECT_FALSE(sprite->setPicture("absent.png"));
    EXPECT_EQ(sprite->getPictureName(), "trimmed.png");
    // 20 x 12 also confirms the choice: the file of the same name is 4 x 4.
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 12}));
}

// The centre of the 20 x 10 sprite sits at (100, 200), so it spans 90 to 110 across and 195 to 205
// up.
TEST_F(SpriteTest, VisitingASceneDrawsSpritesWithTheirWorldTransform) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    sprite->setAnchorPoint(Vec2{0.5f, 0.5f});
    sprite->setPosition(100, 200);
    scene->addChild(sprite);
    Director::getInstance().runWithScene(scene);
    RecordingRenderer renderer;
    Director::getInstance().drawFrame(0.0f, &renderer);
    ASSERT_EQ(renderer.texturedQuads().size(), 1u);
    const TexturedQuad quad = renderer.texturedQuads().front();
    const auto corners = quadCorners(quad.destination, quad.transform);
    EXPECT_EQ(corners[0], (Vec2{90, 195})) << "bottom left: position minus half the size";
    // Corner 3 is the top right; the corners run bottom left, bottom right, top left, top right.
    EXPECT_EQ(corners[3], (Vec2{110, 205}));
}

// Where each corner of the drawn picture samples the texture: the contract between atlas packer,
// sprite and renderer.
TEST(RendererTest, TextureCoordinatesHonourRotationAndFlips) {
    TexturedQuad quad;
    quad.source = Rect{10, 20, 4, 2};  // 4 wide, 2 high as drawn
    struct Row {
        bool rotated, flipX, flipY;
        std::array<Vec2, 4> uv;  // bottom left, bottom right, top left, top right
    };
    // Texture y grows downwards, so the bottom corners of an unrotated picture sample y = 20 + 2 =
    // 22 and the top ones y = 20. A horizontal flip swaps left with right, a vertical one bottom
    // with top. Flipping both ways swaps opposite corners: in the last row the bottom left takes
    // (12, 24), which the top right has in the row before.
    const Row table[] = {
        {false, false, false, {Vec2{10, 22}, Vec2{14, 22}, Vec2{10, 20}, Vec2{14, 20}}},
        {false, true, false, {Vec2{14, 22}, Vec2{10, 22}, Vec2{14, 20}, Vec2{10, 20}}},
        {false, false, true, {Vec2{10, 20}, Vec2{14, 20}, Vec2{10, 22}, Vec2{14, 22}}},
        // Rotated: the texels occupy 2 x 4 at (10, 20); the picture's top left is the region's top right.
        {true, false, false, {Vec2{10, 20}, Vec2{10, 24}, Vec2{12, 20}, Vec2{12, 24}}},
        {true, true, true, {Vec2{12, 24}, Vec2{12, 20}, Vec2{10, 24}, Vec2{10, 20}}},
    };
    // One quad serves every row, so all three flags have to be set each time.
    for (const Row& row : table) {
        quad.rotated = row.rotated;
        quad.flippedX = row.flipX;
        quad.flippedY = row.flipY;
        EXPECT_EQ(quadTexCoords(quad), row.uv) << row.rotated << row.flipX << row.flipY;
    }
}

// The second clip runs from 50 to 150 but is cut at the first one's edge, 100, which leaves 50 x
// 50. The third pop has nothing to remove: depth stays at 0 and the pop is counted as unbalanced.
// It is still recorded, so 2 pushes and 3 pops make 5 calls.
TEST(RendererTest, RecordingRendererIntersectsNestedClipsAndCountsStrayPops) {
    RecordingRenderer renderer;
    renderer.pushClipRect(Rect{0, 0, 100, 100});
    renderer.pushClipRect(Rect{50, 50, 100, 100});
    ASSERT_EQ(renderer.clipDepth(), 2u);
    EXPECT_EQ(renderer.clipStack().back(), (Rect{50, 50, 50, 50}));
    renderer.popClipRect();
    renderer.popClipRect();
    renderer.popClipRect();
    EXPECT_EQ(renderer.clipDepth(), 0u);
    EXPECT_EQ(renderer.unbalancedPops(), 1);
    EXPECT_EQ(renderer.calls().size(), 5u);
}

// Every triangle starts at vertex 0, so n corners give n - 2 triangles: 5 corners make 3 triangles
// and 9 indices. Two corners enclose no area and give an empty list.
TEST(RendererTest, FanIndicesCoverAConvexPolygon) {
    EXPECT_EQ(TriangleMesh::fanIndices(5), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_TRUE(TriangleMesh::fanIndices(2).empty());
}

}  // namespace
