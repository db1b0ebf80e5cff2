// The scene transitions as they reach the screen: fades, the cross-fade through an offscreen
// layer, the wipes cut to their shape, the flips' narrowing. A red scene gives way to a blue one.

#include "desktop/support/OffscreenFixture.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Transitions.h"

namespace qe::test {
namespace {

// Each test runs a one-second transition from a red scene to a blue one, stops it partway and
// checks what is shown. runTo sets up that moment; render then draws it offscreen, and shareNear
// measures how much of a rectangle has the expected colour. shareNear reads the last picture
// drawn, so render must follow every frame whose result is checked. Two tests instead visit the
// transition with a RecordingRenderer and inspect the recorded calls. Rectangles have their origin
// at the bottom left and stop a few points short of moving edges.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class TransitionRenderTest : public OffscreenTest {
protected:
    // One plain layer per scene, so the colour of a pixel or recorded quad tells which scene it
    // came from.
    static Scene* filled(Color4B colour) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(colour));
        return scene;
    }
    // Starts `transition` (made over the running red scene) and runs it to `fraction` of its
    // one-second duration.
    template <typename T, typename... Extra>
    T* runTo(float fraction, Extra... extra) {
        // The red scene must already be running, because the transition is given only the incoming
        // scene.
        showScene(filled(kRed));
        T* transition = T::create(1.0f, filled(kBlue), extra...);
        Director::getInstance().replaceScene(transition);
        frame(0.0f);  // swapped in: progress 0
        // With a duration of one second, the time step equals the progress; later frames add to
        // it.
        frame(fraction);
        return transition;
    }
};

TEST_F(TransitionRenderTest, FadeGoesThroughItsColour) {
    // Each half of the fade takes 0.5 s, so 0.25 is halfway to white: red's green and blue rise
    // from 0 to about 128.
    runTo<TransitionFade>(0.25f, Color3B::WHITE);
    render();
    EXPECT_GT(shareNear({0, 0, 640, 1136}, {255, 128, 128, 255}, 4), 0.99) << "the red scene half faded to white";
    // Progress is now 0.75, halfway through the second half.
    frame(0.5f);
    render();
    EXPECT_GT(shareNear({0, 0, 640, 1136}, {128, 128, 255, 255}, 4), 0.99) << "the blue scene half out of white";
}

TEST_F(TransitionRenderTest, CrossFadeMixesTheTwoScenes) {
    runTo<TransitionCrossFade>(0.5f);
    render();
    EXPECT_GT(shareNear({0, 0, 640, 1136}, {128, 0, 127, 255}, 4), 0.99);
}

TEST_F(TransitionRenderTest, CrossFadeWithoutLayersCutsAtTheMiddle) {
    auto* transition = runTo<TransitionCrossFade>(0.25f);
    RecordingRenderer recorder;
    transition->visit(recorder, AffineTransform::identity(), false);
    EXPECT_EQ(recorder.colorQuads().size(), 2u) << "both scenes while the out scene is mostly there";
    frame(0.5f);
    // Drops the first visit's quads so that the count below covers only progress 0.75.
    recorder.clear();
    transition->visit(recorder, AffineTransform::identity(), false);
    ASSERT_EQ(recorder.colorQuads().size(), 1u);
    EXPECT_EQ(recorder.colorQuads()[0].corners[0], kBlue);
}

TEST_F(TransitionRenderTest, HorizontalWipeShrinksTheOutSceneToItsLeftEdge) {
    runTo<TransitionProgressHorizontal>(0.5f);
    render();
    EXPECT_GT(shareNear({0, 0, 315, 1136}, kRed), 0.99);
    EXPECT_GT(shareNear({325, 0, 315, 1136}, kBlue), 0.99);
}

TEST_F(TransitionRenderTest, VerticalWipeShrinksTheOutSceneToItsBottomEdge) {
    // A quarter gone leaves 0.75 * 1136 = 852 points of red; the checks skip 846 to 860 around
    // that edge.
    runTo<TransitionProgressVertical>(0.25f);
    render();
    EXPECT_GT(shareNear({0, 0, 640, 846}, kRed), 0.99);
    EXPECT_GT(shareNear({0, 860, 640, 276}, kBlue), 0.99);
}

TEST_F(TransitionRenderTest, InOutWipeGrowsTheInSceneFromTheCentre) {
    runTo<TransitionProgressInOut>(0.5f);
    render();
    EXPECT_GT(shareNear({165, 289, 310, 558}, kBlue), 0.99);  // the middle half of each side
    EXPECT_GT(shareNear({0, 0, 155, 1136}, kRed), 0.99);
    EXPECT_GT(shareNear({0, 0, 640, 279}, kRed), 0.99);
}

TEST_F(TransitionRenderTest, ClockwiseRadialWipeUncoversFromTwelveClockwise) {
    // A quarter turn about the centre (320, 568) clears one quadrant; the rectangles keep 10
    // points from its edges.
    runTo<TransitionProgressRadialCW>(0.25f);
    render();
    EXPECT_GT(shareNear({330, 578, 300, 550}, kBlue), 0.97) << "the top right quarter is uncovered";
    EXPECT_GT(shareNear({10, 578, 300, 550}, kRed), 0.97);
    EXPECT_GT(shareNear({10, 10, 620, 548}, kRed), 0.99);
}

TEST_F(TransitionRenderTest, CounterClockwiseRadialWipeUncoversTheOtherWay) {
    runTo<TransitionProgressRadialCCW>(0.25f);
    render();
    EXPECT_GT(shareNear({10, 578, 300, 550}, kBlue), 0.97) << "the top left quarter is uncovered";
    EXPECT_GT(shareNear({330, 578, 300, 550}, kRed), 0.97);
}

TEST_F(TransitionRenderTest, BarWipeWithoutLayersClipsTheMaskedScene) {
    auto* transition = runTo<TransitionProgressHorizontal>(0.5f);
    RecordingRenderer recorder;
    transition->visit(recorder, AffineTransform::identity(), false);
    // The order matters: the clip must enclose red alone, with blue drawn whole beneath it.
    ASSERT_EQ(recorder.calls().size(), 4u);  // blue, clip, red, pop
    const auto* clip = std::get_if<RecordingRenderer::ClipPush>(&recorder.calls()[1]);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->worldRect.size.width, 320.0f);
    EXPECT_FLOAT_EQ(clip->worldRect.size.height, 1136.0f);
}

TEST_F(TransitionRenderTest, FlipNarrowsTheOutSceneAboutTheMiddle) {
    // 640 * cos(30 degrees) is about 554, so red spans roughly x = 43 to 597, with black on both
    // sides.
    runTo<TransitionFlipX>(1.0f / 6.0f);  // a sixtieth of a turn: cos(30 degrees) of the width shows
    render();
    EXPECT_GT(shareNear({60, 0, 520, 1136}, kRed), 0.99);
    EXPECT_GT(shareNear({0, 0, 35, 1136}, kBlack), 0.99);
    EXPECT_GT(shareNear({605, 0, 35, 1136}, kBlack), 0.99);
}

}  // namespace
}  // namespace qe::test
