// What the picture nodes draw: nine slices, progress bars and pie slices, loading bars, gradient
// layers and panel backgrounds, checked through the recording renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/RecordingRenderer.h"
#include "engine/ui/LayerGradient.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/support/UiFixture.h"

namespace qe::test {
namespace {

// Draws single nodes into a recording renderer and compares the submitted geometry with numbers
// worked out by hand. The usual path is to register a frame of known pixel size, build and
// configure a node, draw it, then look at the recorded meshes, quads or clip calls. Outline and
// percentage tests query the node directly and skip the renderer. Node coordinates have y growing
// upwards while texture rows grow downwards, so expected texture y values are the picture height
// minus the unstretched node y.
class PictureNodesTest : public UiTest {
protected:
    // Every call starts with an empty renderer, so a second draw of the same node is not mixed
    // with the first. The parent transform is the identity, which leaves the node's own position
    // as the only offset in what is recorded.
    static RecordingRenderer draw(Node* node) {
        RecordingRenderer renderer;
        node->visit(renderer, AffineTransform::identity(), true);
        return renderer;
    }
    // The set folds vertices shared by neighbouring patches into one value per grid line.
    // Comparison is exact, so expected coordinates must be reproduced to the last bit.
    static std::set<float> xs(const TriangleMesh& mesh) {
        std::set<float> out;
        for (const Vertex& v : mesh.vertices) out.insert(v.position.x);
        return out;
    }
    static std::set<float> ys(const TriangleMesh& mesh) {
        std::set<float> out;
        for (const Vertex& v : mesh.vertices) out.insert(v.position.y);
        return out;
    }
    // Returns the first vertex within a thousandth of the point. If none matches, the test is
    // marked failed but carries on with a zero coordinate.
    static Vec2 texCoordAt(const TriangleMesh& mesh, Vec2 p) {
        for (const Vertex& v : mesh.vertices)
            if (v.position.distance(p) < 1e-3f) return v.texCoord;
        ADD_FAILURE() << "no vertex at " << p.x << ", " << p.y;
        return {};
    }
};

TEST_F(PictureNodesTest, NineSlicesKeepTheCornersAndStretchTheRest) {
    addFrame("nine.png", 30, 30);
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("nine.png", Rect{10, 10, 10, 10});
    EXPECT_EQ(nine->getContentSize(), (Size{30, 30}));
    nine->setContentSize({90, 60});
    RecordingRenderer r = draw(nine);
    ASSERT_EQ(r.meshes().size(), 1u);
    const TriangleMesh mesh = r.meshes()[0];
    // Three columns by three rows give nine patches of two triangles each.
    EXPECT_EQ(mesh.triangleCount(), 18u);
    EXPECT_EQ(xs(mesh), (std::set<float>{0, 10, 80, 90}));
    EXPECT_EQ(ys(mesh), (std::set<float>{0, 10, 50, 60}));
    // Texture rows start at the top: the node's top right is the texture's (30, 0).
    EXPECT_EQ(texCoordAt(mesh, {90, 60}), (Vec2{30, 0}));
    EXPECT_EQ(texCoordAt(mesh, {0, 0}), (Vec2{0, 30}));
    // The inner corner of the top right patch lies 10 from the right and 10 from the top, in the
    // node and in the picture alike: 30 - 10 = 20 across, row 10 down.
    EXPECT_EQ(texCoordAt(mesh, {80, 50}), (Vec2{20, 10}));
}

TEST_F(PictureNodesTest, CapInsetsAreMeasuredFromTheTop) {
    addFrame("tile.png", 30, 30);
    // The inset spans the full width, so there are no side caps and only the height is divided.
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("tile.png", Rect{0, 5, 30, 10});
    nine->setContentSize({30, 100});
    // The mesh is copied because the renderer is a temporary that is gone after this statement.
    const TriangleMesh mesh = draw(nine).meshes().at(0);
    // Top cap 5, stretched band of 10, bottom cap 15.
    EXPECT_EQ(ys(mesh), (std::set<float>{0, 15, 95, 100}));
}

TEST_F(PictureNodesTest, NineSlicesOffStretchTheWholePicture) {
    addFrame("plain.png", 30, 30);
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("plain.png");
    nine->setScale9Enabled(false);
    nine->setContentSize({60, 15});
    RecordingRenderer r = draw(nine);
    ASSERT_EQ(r.texturedQuads().size(), 1u);
    EXPECT_EQ(r.texturedQuads()[0].destination, (Rect{0, 0, 60, 15}));
}

struct OutlineCase {
    const char* what;
    bool radial;
    Vec2 midpoint;
    Vec2 rate;
    bool reverse;
    float percent;
    // Corner points in node coordinates of the 40 by 40 picture. They are compared index by index,
    // so the starting point and the winding matter too; an empty list means nothing is shown.
    std::vector<Vec2> outline;
};

class ProgressOutlineTest : public PictureNodesTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(ProgressOutlineTest, ShowsThePartOfThePicture) {
    addFrame("bar.png", 40, 40);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
    const OutlineCase& c = GetParam();
    timer->setType(c.radial ? ProgressTimer::Type::Radial : ProgressTimer::Type::Bar);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percent);
    std::vector<Vec2> outline = timer->shownOutline();
    // Stops here on a size mismatch, since the loop below indexes both lists together.
    ASSERT_EQ(outline.size(), c.outline.size()) << c.what;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_NEAR(outline[i].x, c.outline[i].x, 1e-3f) << c.what << " point " << i;
        EXPECT_NEAR(outline[i].y, c.outline[i].y, 1e-3f) << c.what << " point " << i;
    }
}

// Half of 40 is 20, so the bar growing from the middle covers 10 to 30. Ring outlines begin at the
// centre, go to the top middle and then pass through each picture corner swept: a quarter
// clockwise takes in (40, 40) and stops at (40, 20).
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressOutlineTest,
    ::testing::Values(
        OutlineCase{
            "bar filling upwards, half", false, {0.5f, 0}, {0, 1}, false, 50, {{0, 0}, {40, 0}, {40, 20}, {0, 20}}},
        OutlineCase{
            "bar filling across, quarter", false, {0, 0.5f}, {1, 0}, false, 25, {{0, 0}, {10, 0}, {10, 40}, {0, 40}}},
        OutlineCase{
            "bar from the middle", false, {0.5f, 0.5f}, {1, 0}, false, 50, {{10, 0}, {30, 0}, {30, 40}, {10, 40}}},
        OutlineCase{"empty bar", false, {0.5f, 0}, {0, 1}, false, 0, {}},
        OutlineCase{"ring, quarter clockwise from the top",
                    true,
                    {0.5f, 0.5f},
                    {1, 1},
                    false,
                    25,
                    {{20, 20}, {20, 40}, {40, 40}, {40, 20}}},
        OutlineCase{"ring, quarter the other way",
                    true,
                    {0.5f, 0.5f},
                    {1, 1},
                    true,
                    25,
                    {{20, 20}, {20, 40}, {0, 40}, {0, 20}}},
        OutlineCase{
            "ring, half", true, {0.5f, 0.5f}, {1, 1}, false, 50, {{20, 20}, {20, 40}, {40, 40}, {40, 0}, {20, 0}}}),
    [](const ::testing::TestParamInfo<OutlineCase>& param) {
        // Test names may hold only letters, digits and underscores, so "empty bar" becomes
        // "empty_bar". Labels must still differ after this replacement.
        std::string name;
        for (const char* c = param.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(PictureNodesTest, PercentagesStayBetweenNoneAndAll) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create());
    timer->setPercentage(150);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    // NaN fails every ordering comparison, so a range check can miss it; the expected reading is
    // 0.
    timer->setPercentage(std::nanf(""));
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    ui::LoadingBar* bar = ui::LoadingBar::create();
    bar->setPercent(120);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
}

TEST_F(PictureNodesTest, ABarDrawsItsShownPartWithMatchingTexels) {
    addFrame("fill.png", 40, 40);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("fill.png"));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0.5f, 0});
    timer->setBarChangeRate({0, 1});
    timer->setPercentage(50);
    const TriangleMesh mesh = draw(timer).meshes().at(0);
    EXPECT_EQ(texCoordAt(mesh, {40, 20}), (Vec2{40, 20}));
    EXPECT_EQ(texCoordAt(mesh, {0, 0}), (Vec2{0, 40}));
}

TEST_F(PictureNodesTest, ALoadingBarShowsItsLeftOrRightPart) {
    addFrame("load.png", 40, 10);
    ui::LoadingBar* bar = ui::LoadingBar::create("load.png", 50);
    EXPECT_EQ(bar->getContentSize(), (Size{40, 10}));
    TriangleMesh mesh = draw(bar).meshes().at(0);
    EXPECT_EQ(xs(mesh), (std::set<float>{0, 20}));
    EXPECT_EQ(texCoordAt(mesh, {20, 0}), (Vec2{20, 10}));
    bar->setDirection(ui::LoadingBar::Direction::Right);
    mesh = draw(bar).meshes().at(0);
    // The shown half now hangs on the right edge: 40 - 20 = 20 up to 40.
    EXPECT_EQ(xs(mesh), (std::set<float>{20, 40}));
    bar->setPercent(0);
    // At zero percent no mesh is submitted at all, not even an empty one.
    EXPECT_TRUE(draw(bar).meshes().empty());
}

TEST_F(PictureNodesTest, AGradientRunsAlongItsVector) {
    // The vector points up, so the first colour belongs to the bottom edge and the second, alpha
    // included, to the top.
    LayerGradient* layer = LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 128}, {0, 1});
    layer->setContentSize({100, 50});
    RecordingRenderer r = draw(layer);
    ASSERT_EQ(r.colorQuads().size(), 1u);
    const auto corners = r.colorQuads()[0].corners;  // bottom left, bottom right, top left, top right
    EXPECT_EQ(corners[0], (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(corners[1], (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(corners[2], (Color4B{0, 0, 255, 128}));
    EXPECT_EQ(corners[3], (Color4B{0, 0, 255, 128}));
}

TEST_F(PictureNodesTest, APanelBackgroundTakesItsOpacityAndThePanels) {
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize({10, 10});
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor({0, 0, 0});
    panel->setBackGroundColorOpacity(150);
    panel->setOpacity(102);
    RecordingRenderer r = draw(panel);
    ASSERT_EQ(r.colorQuads().size(), 1u);
    // The two opacities multiply: 150 * 102 / 255 = 60.
    EXPECT_EQ(r.colorQuads()[0].corners[0], (Color4B{0, 0, 0, 60}));
}

TEST_F(PictureNodesTest, AClippingPanelClipsItsChildren) {
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize({50, 60});
    panel->setPosition({5, 7});
    panel->setClippingEnabled(true);
    panel->addChild(ui::Layout::create());
    RecordingRenderer r = draw(panel);
    // A clip left open would show as a depth above zero, a surplus pop in the count below.
    EXPECT_EQ(r.clipDepth(), 0u);
    EXPECT_EQ(r.unbalancedPops(), 0);
    ASSERT_FALSE(r.calls().empty());
    // The clip has to be the first call, ahead of any drawing, and is the panel's size moved by
    // its position.
    EXPECT_EQ(std::get<RecordingRenderer::ClipPush>(r.calls().front()).worldRect, (Rect{5, 7, 50, 60}));
}

}  // namespace
}  // namespace qe::test
