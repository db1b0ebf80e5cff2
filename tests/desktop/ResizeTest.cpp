// A change of the window's size while a scene runs: a scene that lays itself out again takes the
// new visible size (and the director tells the layers inside it); a scene that does not keeps the
// size it was built at, drawn centred, and the mouse lands on it where it is drawn, until a scene
// that takes the new size replaces it.

#include <string>
#include <vector>

#include "desktop/support/OffscreenFixture.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/event/EventDispatcher.h"

namespace qe::test {
namespace {

// A screen with layout steps: it records every size it is given and takes it.
class FollowingScene : public Scene {
public:
    static FollowingScene* create() { return createWithInit<FollowingScene>(); }
    bool visibleSizeChanged(const Size& visible) override {
        offered.push_back(visible);
        setContentSize(visible);
        return true;
    }
    std::vector<Size> offered;
};

class ResizeTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        Director::getInstance().getEventDispatcher().addCustomEventListener(Director::kEventVisibleSizeChanged,
                                                                            [this](EventCustom*) { ++notices_; });
    }
    int notices_ = 0;
};

TEST_F(ResizeTest, AScreenWithLayoutStepsTakesTheNewWidthAndItsLayersAreTold) {
    auto* scene = FollowingScene::create();
    showScene(scene);
    Director& d = Director::getInstance();
    d.setFrameSize({1080, 1136});
    ASSERT_EQ(scene->offered.size(), 1u);
    EXPECT_EQ(scene->offered[0], Size(1080, 1136));
    EXPECT_EQ(d.getVisibleSize(), Size(1080, 1136));
    EXPECT_EQ(notices_, 1);
    // The mouse is mapped with the new size: the frame's middle is the new design middle.
    const Vec2 middle = d.convertFromFrame({540, 568});
    EXPECT_NEAR(middle.x, 540.0f, 0.5f);
    EXPECT_NEAR(middle.y, 568.0f, 0.5f);
    // The same size again is no change.
    d.setFrameSize({1080, 1136});
    EXPECT_EQ(scene->offered.size(), 1u);
    EXPECT_EQ(notices_, 1);
}

TEST_F(ResizeTest, AScreenWithFixedSizesKeepsItsSizeCentredUntilItIsLeft) {
    Scene* game = showScene();  // a plain scene has no layout steps
    Director& d = Director::getInstance();
    // Twice as tall and wider than the design's shape: the scale follows, the size stays.
    d.setFrameSize({1600, 2272});
    EXPECT_EQ(d.getVisibleSize(), Size(640, 1136));
    EXPECT_EQ(d.getFittedVisibleSize(), Size(800, 1136));
    EXPECT_FLOAT_EQ(d.getScaleY(), 2.0f);
    EXPECT_EQ(game->getContentSize(), Size(640, 1136));
    EXPECT_EQ(notices_, 0);
    // Drawn centred: 160 pixels of border each side, and the mouse maps onto it there.
    const sdl::Viewport viewport = sdl::Viewport::current();
    EXPECT_FLOAT_EQ(viewport.offsetX, 160.0f);
    const Vec2 left = d.convertFromFrame({160, 2272});
    EXPECT_NEAR(left.x, 0.0f, 0.5f);
    EXPECT_NEAR(left.y, 0.0f, 0.5f);
    EXPECT_NEAR(d.convertFromFrame({800, 1136}).x, 320.0f, 0.5f);

    // Leaving it: the next screen is offered the size of the window as it is now.
    auto* room = FollowingScene::create();
    d.replaceScene(room);
    frame();
    ASSERT_EQ(room->offered.size(), 1u);
    EXPECT_EQ(room->offered[0], Size(800, 1136));
    EXPECT_EQ(d.getVisibleSize(), Size(800, 1136));
    EXPECT_FLOAT_EQ(sdl::Viewport::current().offsetX, 0.0f);
    EXPECT_EQ(notices_, 1);
}

TEST_F(ResizeTest, ASizeSetBeforeAnySceneRunsIsSimplyInForce) {
    Director& d = Director::getInstance();
    d.setFrameSize({720, 1136});
    EXPECT_EQ(d.getVisibleSize(), Size(720, 1136));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(720, 1136));
    EXPECT_EQ(notices_, 0);
}

}  // namespace
}  // namespace qe::test
