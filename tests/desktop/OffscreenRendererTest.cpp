// The SDL renderer drawing the node tree offscreen: what each kind of node puts on the screen,
// looked at by regions (what must be there, and what must not), not pixel by pixel.

#include <SDL_image.h>

#include "desktop/support/OffscreenFixture.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/support/TempDir.h"
#include "engine/ui/LayerGradient.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

namespace qe::test {
namespace {

// Opaque colours that the tests both paint with and look for. Black has a second part: it is what
// a region shows where nothing was drawn.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

// Left half red, right half blue: shows which way a picture faces.
Texture2D* halves(const std::string& key, int w, int h) {
    // The painter is asked for a colour per texture pixel, with x counted from the left. For a
    // width of 100, columns 0 to 49 are red and 50 to 99 blue.
    return paintedTexture(key, w, h, [w](int x, int) { return x < w / 2 ? kRed : kBlue; });
}

// The tests share one pattern: show a scene, add nodes, render, then measure which share of a
// region has the wanted colour. Regions are x, y, width and height in design points on a 640 x
// 1136 screen, with y counted from the bottom. They are kept a few points inside or outside the
// computed edges, and the shares a little under 1, so that edge filtering doesn't decide a result.
// Anyone moving a node has to work out its regions again.
class OffscreenRendererTest : public OffscreenTest {};

TEST_F(OffscreenRendererTest, ColourLayerFillsItsRectangleOnly) {
    Scene* scene = showScene();
    LayerColor* layer = LayerColor::create({0, 200, 0, 255}, 200, 100);
    layer->setPosition(100, 300);
    scene->addChild(layer);
    render();
    EXPECT_GT(shareNear({100, 300, 200, 100}, {0, 200, 0, 255}), 0.99);
    // The layer covers x 100 to 300 and y 300 to 400. This region stops 10 points below it and the
    // next begins 10 points to its right.
    EXPECT_GT(shareNear({0, 0, 640, 290}, kBlack), 0.99);
    EXPECT_GT(shareNear({310, 300, 330, 100}, kBlack), 0.99);
}

TEST_F(OffscreenRendererTest, SpriteLandsAtItsPositionAndAnchor) {
    Scene* scene = showScene();
    Sprite* sprite = Sprite::createWithTexture(solidTexture("mem:red", 100, 50, kRed));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(320, 568);
    scene->addChild(sprite);
    render();
    // A 100 x 50 picture centred on (320, 568) covers x 270 to 370 and y 543 to 593, and this
    // region lies 2 points inside. Were the position taken as the lower left corner, the picture
    // would start at x 320 and about half of the region would be black.
    EXPECT_GT(shareNear({272, 545, 96, 46}, kRed), 0.99);
    EXPECT_GT(shareNear({150, 545, 115, 46}, kBlack), 0.99);
    EXPECT_GT(shareNear({272, 600, 96, 40}, kBlack), 0.99);
}

TEST_F(OffscreenRendererTest, ScaleRotationAndSkewMoveThePicture) {
    Scene* scene = showScene();
    Sprite* sprite = Sprite::createWithTexture(halves("mem:halves", 100, 40));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(320, 568);
    sprite->setScale(2.0f);
    sprite->setRotation(90.0f);  // clockwise: the left (red) half ends up on top
    scene->addChild(sprite);
    render();
    // Scaled to 200 x 80 and then turned, the picture covers x 280 to 360 and y 468 to 668. The
    // halves meet at y 568, so the red is looked for from 580 up and the blue from 555 down.
    EXPECT_GT(shareNear({285, 580, 70, 80}, kRed), 0.97);
    EXPECT_GT(shareNear({285, 475, 70, 80}, kBlue), 0.97);
    // This strip tells a turned picture from one that was only scaled, which would reach from x
    // 220 to 420 and cover part of it.
    EXPECT_GT(shareNear({200, 470, 60, 200}, kBlack), 0.99);

    sprite->setRotation(0.0f);
    sprite->setScale(1.0f);
    sprite->setSkewX(45.0f);  // the top edge leans right by the picture's height
    render();
    // The shear leaves the anchor in place, and that is the picture's middle. A height of 38 above
    // the lower edge is 18 above the anchor, so the left end moves there from 270 to 288: x 270 is
    // bare, and x 300 is 12 points into the red half.
    EXPECT_TRUE(near(at(270, 548 + 38), kBlack));  // above the left end: moved away
    EXPECT_TRUE(near(at(300, 548 + 38), kRed));
}

TEST_F(OffscreenRendererTest, FlipsMirrorThePicture) {
    Scene* scene = showScene();
    Sprite* sprite = Sprite::createWithTexture(halves("mem:flip", 100, 40));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(320, 568);
    sprite->setFlippedX(true);
    scene->addChild(sprite);
    render();
    // The picture covers x 270 to 370 and only its content is mirrored. Both regions keep 5 points
    // away from the seam at x 320, where filtering can mix the colours.
    EXPECT_GT(shareNear({275, 552, 40, 30}, kBlue), 0.97);
    EXPECT_GT(shareNear({325, 552, 40, 30}, kRed), 0.97);
}

TEST_F(OffscreenRendererTest, AtlasFramePackedTurnedIsDrawnUpright) {
    // A 60 x 20 picture (red left, blue right) packed turned a quarter clockwise into a 20 x 60
    // region of the atlas: its left half is the region's top half.
    Scene* scene = showScene();
    Texture2D* atlas = paintedTexture("mem:atlas", 40, 80, [](int x, int y) {
        // Green marks what lies outside the packed region, so a wrongly taken rectangle gives
        // itself away by its colour.
        if (x >= 20 || y >= 60) return Color4B{0, 255, 0, 255};
        return y < 30 ? kRed : kBlue;
    });
    // The rectangle gives the upright size, 60 x 20, although the atlas holds the picture as 20 x
    // 60. The last argument says that it is turned, so width and height have to be swapped when
    // the region is read.
    SpriteFrame* frame = SpriteFrame::create(atlas, Rect{0, 0, 60, 20}, true);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(320, 568);
    sprite->setScale(4.0f);
    scene->addChild(sprite);
    render();
    // At four times its size the upright picture is 240 x 80, covering x 200 to 440 and y 528 to
    // 608 with its seam at x 320. Drawn without turning back it would be tall and narrow and miss
    // these regions.
    EXPECT_GT(shareNear({205, 535, 100, 60}, kRed), 0.97);
    EXPECT_GT(shareNear({335, 535, 100, 60}, kBlue), 0.97);
    // The region reaches 20 points past the picture at the sides and 8 above and below, so atlas
    // neighbours leaking in along the edges are counted too.
    EXPECT_LT(shareNear({180, 520, 280, 96}, kGreen), 0.01);  // nothing of the rest of the atlas
}

TEST_F(OffscreenRendererTest, TintAndOpacityCascadeToChildren) {
    Scene* scene = showScene();
    Node* parent = Node::create();
    // Colour and opacity are set on the parent alone, and a plain node draws nothing itself. The
    // white sprite can therefore show them only through the two cascades.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    scene->addChild(parent);
    Sprite* sprite = Sprite::createWithTexture(solidTexture("mem:white", 100, 100, kWhite));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(320, 568);
    parent->addChild(sprite);
    render();
    // White tinted red, half opaque over black.
    EXPECT_GT(shareNear({280, 528, 80, 80}, {128, 0, 0, 255}, 3), 0.99);
}

TEST_F(OffscreenRendererTest, LabelTextIsDrawnInItsColourInsideItsBox) {
    Scene* scene = showScene();
    Label* label = Label::createWithTTF("Quillo", "UTM Cookies.ttf", 60);
    // A label whose font is missing still draws text, so without this check the ink measurements
    // below could pass on a substitute face.
    ASSERT_TRUE(label->isFontResolved());
    label->setTextColor({255, 255, 0, 255});
    label->setPosition(320, 568);
    scene->addChild(label);
    render();
    // The label is a direct child of the scene, so its bounding box is already in the coordinates
    // that the region checks use. It is read after the render.
    const Rect box = label->getBoundingBox();
    // The limits are loose enough for slight colour differences, but the darker pixels of smoothed
    // glyph edges don't count as ink.
    const auto yellow = [](Color4B c) { return c.r > 200 && c.g > 200 && c.b < 60; };
    // Glyphs cover a fair part of the box but not all of it.
    const double ink = share(box, yellow);
    EXPECT_GT(ink, 0.15);
    EXPECT_LT(ink, 0.8);
    // Glyph edges get 6 points of slack beyond the box. Past that not a single yellow pixel is
    // accepted, over the whole width of the screen.
    EXPECT_EQ(share({0, 0, 640, box.minY() - 6}, yellow), 0.0);
    EXPECT_EQ(share({0, box.maxY() + 6, 640, 1136 - box.maxY() - 6}, yellow), 0.0);
}

TEST_F(OffscreenRendererTest, LabelAlignmentPlacesTheLinesInTheWidth) {
    Scene* scene = showScene();
    // Both labels are 600 points wide and start at x 20, so their lines have from x 20 to 620.
    // "Hi" fills little of that: at the left it must lie within x 20 to 120, at the right within x
    // 520 to 620, and the far part of each box must stay empty.
    Label* left = Label::createWithTTF("Hi", "UTM Cookies.ttf", 40, Size{600, 0}, TextHAlignment::Left);
    left->setAnchorPoint({0, 0});
    left->setPosition(20, 800);
    Label* right = Label::createWithTTF("Hi", "UTM Cookies.ttf", 40, Size{600, 0}, TextHAlignment::Right);
    right->setAnchorPoint({0, 0});
    right->setPosition(20, 300);
    scene->addChild(left);
    scene->addChild(right);
    render();
    const auto ink = [](Color4B c) { return c.r > 128; };
    EXPECT_GT(share({20, 800, 100, 50}, ink), 0.05);
    EXPECT_EQ(share({300, 800, 320, 50}, ink), 0.0);
    EXPECT_GT(share({520, 300, 100, 50}, ink), 0.05);
    EXPECT_EQ(share({20, 300, 300, 50}, ink), 0.0);
}

TEST_F(OffscreenRendererTest, LabelWithMissingFontStillShowsItsText) {
    LogCapture quiet;
    Scene* scene = showScene();
    Label* label = Label::createWithSystemFont("Hello", "Arial", 50);
    label->setPosition(320, 568);
    scene->addChild(label);
    render();
    // Joining the label's box with a fixed 140 x 56 region guarantees an area to measure even if
    // the box came out empty. The required share is low because which face gets drawn is left
    // open.
    EXPECT_GT(share(label->getBoundingBox().unionWith({250, 540, 140, 56}), [](Color4B c) { return c.r > 128; }), 0.03);
}

TEST_F(OffscreenRendererTest, GradientLayerRunsFromStartToEnd) {
    Scene* scene = showScene();
    // The direction is a vector with y pointing up, so the first colour starts at the bottom edge.
    // No size is given and the layer fills the screen, as the samples near both edges need.
    LayerGradient* gradient = LayerGradient::create(kRed, kBlue, {0, 1});  // red at the bottom
    scene->addChild(gradient);
    render();
    const Color4B bottom = at(320, 5);
    const Color4B top = at(320, 1130);
    EXPECT_GT(bottom.r, 240);
    EXPECT_LT(bottom.b, 15);
    EXPECT_GT(top.b, 240);
    EXPECT_LT(top.r, 15);
    // 568 is half of 1136, so each colour contributes half of 255, about 128. A gradient that ran
    // in the wrong direction across x would also give this value, which is why both ends are
    // sampled as well.
    const Color4B middle = at(320, 568);
    EXPECT_NEAR(middle.r, 128, 6);
    EXPECT_NEAR(middle.b, 128, 6);
}

TEST_F(OffscreenRendererTest, BarProgressShowsItsShareOfThePicture) {
    Scene* scene = showScene();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solidTexture("mem:bar", 400, 40, kGreen)));
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint is the place the bar grows from, here the middle of the left edge. The change
    // rate of 1 in x and 0 in y lets the percentage cut the width while the height stays whole.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    bar->setPosition(320, 568);
    scene->addChild(bar);
    render();
    // The bar spans x 120 to 520; a quarter is 120 to 220.
    EXPECT_GT(shareNear({122, 550, 95, 36}, kGreen), 0.98);
    // The region starts 5 points after the cut at x 220 and runs almost to the bar's full end at
    // 520, so a bar drawn too long shows up here.
    EXPECT_GT(shareNear({225, 550, 290, 36}, kBlack), 0.99);
}

TEST_F(OffscreenRendererTest, RadialProgressSweepsClockwiseFromTwelve) {
    Scene* scene = showScene();
    ProgressTimer* pie = ProgressTimer::create(Sprite::createWithTexture(solidTexture("mem:pie", 200, 200, kGreen)));
    pie->setType(ProgressTimer::Type::Radial);
    // A quarter is a sweep of 90 degrees. Centred on (320, 568), the 200 x 200 picture then shows
    // only x 320 to 420 and y 568 to 668, and the regions below stay 5 points off the two cut
    // lines.
    pie->setPercentage(25);
    pie->setPosition(320, 568);
    scene->addChild(pie);
    render();
    EXPECT_GT(shareNear({325, 573, 90, 90}, kGreen), 0.97);   // top right quarter
    EXPECT_GT(shareNear({225, 573, 90, 90}, kBlack), 0.99);   // top left
    EXPECT_GT(shareNear({225, 473, 190, 90}, kBlack), 0.99);  // bottom half
}

TEST_F(OffscreenRendererTest, NineSliceKeepsItsCornersWhenStretched) {
    // A 30 x 30 picture: red corners of 10, white elsewhere.
    Texture2D* tile = paintedTexture("mem:nine", 30, 30, [](int x, int y) {
        const bool cornerX = x < 10 || x >= 20, cornerY = y < 10 || y >= 20;
        return cornerX && cornerY ? kRed : kWhite;
    });
    // The sprite below is made from a frame name, so the frame must be in the shared cache under
    // that name first.
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(tile, Rect{0, 0, 30, 30}), "nine.png");
    Scene* scene = showScene();
    // The second rectangle is the stretchable middle. It leaves a border of 10 pixels on each side
    // of the 30 x 30 picture, which matches the red corners.
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("nine.png", Rect{10, 10, 10, 10});
    nine->setContentSize({300, 200});
    nine->setAnchorPoint({0, 0});
    nine->setPosition(100, 400);
    scene->addChild(nine);
    render();
    EXPECT_GT(shareNear({101, 401, 8, 8}, kRed), 0.95);  // corners stay 10 points
    EXPECT_GT(shareNear({391, 591, 8, 8}, kRed), 0.95);
    // Stretching the picture as a whole would scale it by 10 in x and make each red corner 100
    // points wide, which would put red into this strip. With nine slices the lower edge is white
    // from x 110 to 390.
    EXPECT_GT(shareNear({112, 401, 276, 8}, kWhite), 0.95);  // edges stretch
    EXPECT_GT(shareNear({112, 412, 276, 176}, kWhite), 0.99);
}

TEST_F(OffscreenRendererTest, ScrollViewClipsItsContent) {
    Scene* scene = showScene();
    ui::ScrollView* scroll = ui::ScrollView::create();
    scroll->setContentSize({200, 200});
    scroll->setInnerContainerSize({200, 600});
    scroll->setPosition({220, 468});
    scene->addChild(scroll);
    LayerColor* content = LayerColor::create(kRed, 600, 600);
    // Unclipped, the layer would run from x 20 to 620, far past the window of x 220 to 420 on both
    // sides. The black side strips below therefore depend on the clip, not on the content's size.
    content->setPosition(-200, 0);
    scroll->addChild(content);
    render();
    EXPECT_GT(shareNear({222, 470, 196, 196}, kRed), 0.99);
    EXPECT_GT(shareNear({0, 0, 215, 1136}, kBlack), 0.99);
    EXPECT_GT(shareNear({425, 0, 215, 1136}, kBlack), 0.99);
    // The inner container is 600 high in a window that ends at y 668, so the strip above the
    // window is checked as well as the sides.
    EXPECT_GT(shareNear({220, 675, 200, 400}, kBlack), 0.99);
}

TEST_F(OffscreenRendererTest, ClippingPanelsNestByIntersection) {
    Scene* scene = showScene();
    ui::Layout* outer = ui::Layout::create();
    outer->setClippingEnabled(true);
    outer->setContentSize({300, 300});
    outer->setPosition({100, 100});
    scene->addChild(outer);
    ui::Layout* inner = ui::Layout::create();
    inner->setClippingEnabled(true);
    inner->setContentSize({300, 300});
    // The position is relative to the outer panel, so the inner one covers 250 to 550 on both axes
    // while the outer covers 100 to 400.
    inner->setPosition({150, 150});
    outer->addChild(inner);
    inner->addChild(LayerColor::create(kBlue, 1000, 1000));
    render();
    EXPECT_GT(shareNear({252, 252, 146, 146}, kBlue), 0.99);  // the overlap, 250 to 400
    // This region lies inside the inner panel but outside the outer one. It would turn blue if the
    // inner clip replaced the outer instead of being cut down by it.
    EXPECT_GT(shareNear({405, 250, 150, 300}, kBlack), 0.99);
    EXPECT_GT(shareNear({100, 100, 145, 145}, kBlack), 0.99);
}

TEST_F(OffscreenRendererTest, AdditiveBlendBrightensWhatIsBelow) {
    Scene* scene = showScene();
    scene->addChild(LayerColor::create({100, 0, 0, 255}));
    Sprite* glow = Sprite::createWithTexture(solidTexture("mem:glow", 100, 100, {0, 100, 0, 255}));
    glow->setBlendMode(BlendMode::Additive);
    glow->setAnchorPoint({0.5f, 0.5f});
    glow->setPosition(320, 568);
    scene->addChild(glow);
    render();
    // The channels add up: red 100 + 0 and green 0 + 100. Ordinary blending of the opaque glow
    // would have replaced the red and left (0, 100, 0).
    EXPECT_GT(shareNear({280, 528, 80, 80}, {100, 100, 0, 255}, 3), 0.99);
}

TEST_F(OffscreenRendererTest, ParticlesAddUpWhereTheyAreBorn) {
    Scene* scene = showScene();
    ParticleConfig config;
    config.maxParticles = 40;
    config.emissionRate = 400;
    // A life of 10 seconds is far longer than the simulated time, so no particle dies before the
    // picture is taken.
    config.life = 10;
    config.startSize = 40;
    config.sourcePosVar = {100, 0};  // born along a line 200 points long
    // One particle adds about 64 of red (0.25 x 255) and two overlapping ones about 128. The limit
    // of 120 used below is thus met only where at least two lie over each other.
    config.startColor = {0.25f, 0.1f, 0.0f, 1.0f};
    // With equal start and end colours the particles don't fade, so the sums don't depend on their
    // age.
    config.endColor = config.startColor;
    config.blend = BlendMode::Additive;
    ParticleSystemQuad* sparks = ParticleSystemQuad::createWithConfig(config, solidTexture("mem:spark", 8, 8, kWhite));
    ASSERT_NE(sparks, nullptr);
    sparks->setPosition(320, 568);
    scene->addChild(sparks);
    // Twelve steps of 0.01 make 0.12 seconds, in which 400 per second would give 48 births. The
    // maximum of 40 is reached first, so the system is full when it is drawn.
    for (int i = 0; i < 12; ++i) frame(0.01f);
    render();
    // Forty additive quads of a quarter red: where several overlap the red adds up.
    EXPECT_GT(share({230, 558, 180, 20}, [](Color4B c) { return c.r >= 120; }), 0.2);
    // The quads are 40 points high around y 568, so they reach from 548 to 588. Everything below
    // 500 and above 640 must be free of red.
    EXPECT_EQ(share({0, 0, 640, 500}, [](Color4B c) { return c.r > 0; }), 0.0);
    EXPECT_EQ(share({0, 640, 640, 496}, [](Color4B c) { return c.r > 0; }), 0.0);
}

TEST_F(OffscreenRendererTest, OneAtlasRunIsOneDrawCall) {
    // Made after the scene's first frame, which empties the deferred-release pool.
    Scene* scene = showScene();
    Texture2D* atlas = solidTexture("mem:run", 64, 64, kGreen);
    Texture2D* other = solidTexture("mem:other", 64, 64, kBlue);
    // The sprites cycle through four 16-pixel tiles at x 0, 16, 32 and 48 of the atlas. Different
    // regions of one texture must still go out together.
    for (int i = 0; i < 50; ++i) {
        Sprite* s =
            Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect{static_cast<float>(i % 4) * 16, 0, 16, 16}));
        s->setPosition(static_cast<float>(10 + i * 12), 300);
        scene->addChild(s);
    }
    render();
    // The counters cover the last frame, not the renderer's whole life: the upload count after the
    // second render leaves out the atlas, which was uploaded in the first.
    EXPECT_EQ(picture_->renderer().stats().primitives, 50);
    EXPECT_EQ(picture_->renderer().stats().drawCalls, 1);

    // Another picture in between breaks the run in two.
    Sprite* middle = Sprite::createWithTexture(other);
    middle->setPosition(320, 700);
    // Added last at the same level as the fifty, this one is drawn after them, and the next sprite
    // at level 1 comes after it. The order is atlas, other, atlas, which makes three calls. It is
    // the drawing order that breaks the run, as this sprite lies nowhere near the row at y 300.
    scene->addChild(middle, 0);
    Sprite* after = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect{0, 0, 16, 16}));
    scene->addChild(after, 1);
    render();
    EXPECT_EQ(picture_->renderer().stats().drawCalls, 3);
    EXPECT_EQ(picture_->renderer().stats().uploads, 1);  // only the new picture: the atlas stayed uploaded
}

TEST_F(OffscreenRendererTest, HigherDensityDrawsMorePixelsForTheSamePoints) {
    // Twice the design size in both directions: the scene keeps its 640 x 1136 points and each
    // point becomes 2 x 2 pixels.
    Director::getInstance().setFrameSize({1280, 2272});
    Scene* scene = showScene();
    LayerColor* layer = LayerColor::create(kRed, 100, 100);
    layer->setPosition(100, 100);
    scene->addChild(layer);
    sdl::OffscreenRenderer big(1280, 2272);
    big.renderRunningScene();
    // Design (100, 100)-(200, 200) is pixels (200, 1872)-(400, 2072) counted from the top.
    EXPECT_TRUE(near(big.pixel(205, 2065), kRed));
    // The probes lie 5 pixels to either side of the square's left edge at 200 and right edge at
    // 400, so a wrong scale or offset turns at least one of them.
    EXPECT_TRUE(near(big.pixel(395, 1878), kRed));
    EXPECT_TRUE(near(big.pixel(405, 1878), kBlack));
    EXPECT_TRUE(near(big.pixel(195, 2065), kBlack));
}

TEST_F(OffscreenRendererTest, PicturesOutliveTheRendererThatUploadedThem) {
    // The reference keeps the texture alive through the scene's first frame, which empties the
    // deferred-release pool. Locals are destroyed in reverse order, so standing first it is also
    // let go after the second renderer.
    RefPtr<Texture2D> kept = solidTexture("mem:kept", 8, 8, kRed);
    Scene* scene = showScene();
    Sprite* sprite = Sprite::createWithTexture(kept.get());
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(320, 568);
    scene->addChild(sprite);
    {
        // Only the upload matters here, so a tiny target is enough. The braces end this renderer
        // while the texture and the scene live on.
        sdl::OffscreenRenderer first(64, 64);
        first.renderRunningScene();
        EXPECT_NE(kept->rendererHandle(), nullptr);
    }
    // A second renderer uploads again; the texture dies after both renderers (no double free).
    sdl::OffscreenRenderer second(640, 1136);
    second.renderRunningScene();
    // One upload shows that the handle left from the first renderer isn't reused. SDL textures
    // belong to the renderer that made them and go when it is destroyed.
    EXPECT_EQ(second.renderer().stats().uploads, 1);
    EXPECT_TRUE(near(second.pixel(320, 568), kRed));
}

TEST_F(OffscreenRendererTest, ScreenshotIsAPngOfTheFrame) {
    Scene* scene = showScene();
    scene->addChild(LayerColor::create(kBlue));
    TempDir dir;
    const std::string path = (dir / "shot.png").string();
    std::string error;
    // There is no render call before this, so the screenshot has to draw the running scene itself.
    ASSERT_TRUE(sdl::saveScreenshot(path, error)) << error;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 1136);
    SDL_FreeSurface(png);

    // The parent folder doesn't exist, so the file can't be created. The call must return false
    // and give the reason through the string instead of failing silently.
    EXPECT_FALSE(sdl::saveScreenshot((dir / "no-such-dir" / "shot.png").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// A see-through rectangle of one colour (a dialog's dimming layer) is blended into the software
// surface by the renderer itself: the pixels must be exactly those SDL's own blend gives, on a
// background with every channel varying, inside clips, off the edges, and where it falls back to SDL
// (a rectangle off whole pixels, a turned one, one of several colours).
TEST(SoftwareSurfaceBlend, MatchesSdlsOwnBlendPixelForPixel) {
    constexpr int kW = 96, kH = 80;
    // One drawing target with all it owns. The members are initialised in the order they are
    // declared, and each needs the one before it: the SDL renderer draws into the surface, and the
    // engine's renderer works through the SDL renderer.
    struct Target {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        std::unique_ptr<sdl::SdlRenderer> renderer = std::make_unique<sdl::SdlRenderer>(sdl);
        ~Target() {
            // Members are destroyed only after the destructor's body has run. Without this reset
            // the engine's renderer would still exist when the SDL renderer under it is destroyed.
            renderer.reset();
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(surface);
        }
    };
    const Color4B dim{20, 140, 250, 153};
    // An alpha of 1 is the weakest blend that still changes anything, so a difference in rounding
    // shows up here.
    const Color4B faint{255, 255, 255, 1};
    // 0.8 and 0.6 form a pure rotation, as 0.64 + 0.36 = 1. With the shift of (40, 10) the corner
    // (30, 20) lands at (52, 44), and the whole turned rectangle stays on the target.
    const AffineTransform turned{0.8f, 0.6f, -0.6f, 0.8f, 40, 10};
    struct Case {
        const char* name;
        Rect rect;
        AffineTransform transform;
        std::array<Color4B, 4> corners;
        bool clipped;
        bool direct;  // drawn by the renderer, not SDL
    };
    const Case cases[] = {
        {"whole target", {0, 0, kW, kH}, {}, {dim, dim, dim, dim}, false, true},
        {"inside a clip", {0, 0, kW, kH}, {}, {dim, dim, dim, dim}, true, true},
        {"over the edges", {-10, 30, 150, 90}, {}, {dim, dim, dim, dim}, false, true},
        {"faint", {5, 5, 30, 20}, {}, {faint, faint, faint, faint}, false, true},
        {"off whole pixels", {3.5f, 4.25f, 40, 30}, {}, {dim, dim, dim, dim}, false, false},
        {"turned", {0, 0, 30, 20}, turned, {dim, dim, dim, dim}, false, false},
        {"shaded", {0, 0, kW, kH}, {}, {dim, kRed, dim, dim}, false, false},
    };
    sdl::Viewport viewport;
    viewport.winHeight = kH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh targets for each case, so neither pixels nor counters carry over from the one
        // before.
        Target direct, reference;
        ASSERT_TRUE(direct.renderer && reference.renderer);
        // Only this target learns of its surface and may write pixels itself. The other one leaves
        // all drawing to SDL and so supplies the expected picture.
        direct.renderer->setSoftwareSurface(direct.surface);
        for (Target* t : {&direct, &reference}) {
            t->renderer->beginFrame(viewport);
            // Every channel, alpha included, differs from corner to corner.
            t->renderer->drawColorQuad(
                {{0, 0, kW, kH}, {}, {{{0, 0, 255, 255}, {255, 0, 0, 40}, {0, 255, 0, 200}, {255, 255, 255, 0}}}});
            // The clip is set after the background is drawn. The background therefore fills the
            // whole target, and a blend that strays outside the clip changes pixels that are
            // compared.
            if (c.clipped) t->renderer->pushClipRect({17, 9, 50, 41});
            t->renderer->drawColorQuad({c.rect, c.transform, c.corners});
            if (c.clipped) t->renderer->popClipRect();
            t->renderer->endFrame();
            // SDL may queue drawing commands, so the surface is sure to hold the finished pixels
            // only after a flush.
            SDL_RenderFlush(t->sdl);
        }
        // The background has four different corners and goes through SDL, so a direct case counts
        // one blend, not two. Without this check a renderer that left everything to SDL would pass
        // the comparison.
        EXPECT_EQ(direct.renderer->stats().directBlends, c.direct ? 1 : 0);
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto at = [&](const Target& t) {
                    // The pitch is in bytes and may include padding, so it is divided by the 4
                    // bytes of an ARGB8888 pixel to step by rows.
                    return static_cast<const std::uint32_t*>(t.surface->pixels)[y * t.surface->pitch / 4 + x];
                };
                differing += at(direct) != at(reference);
            }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace qe::test
