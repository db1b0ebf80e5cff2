// The design resolution the game uses (640 x 1136, fixed height) and the visible size it gives on
// screens of other shapes.

#include <gtest/gtest.h>

#include "engine/scene/Director.h"

using namespace qe;

namespace {

struct Screen {
    float frameWidth, frameHeight;
    float visibleWidth;  // design points; the height is always 1136
    float scale;         // pixels per design point
};

class FixedHeight : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

TEST_P(FixedHeight, VisibleSizeFollowsTheAspectRatio) {
    const Screen& screen = GetParam();
    Director& director = Director::getInstance();
    director.setFrameSize({screen.frameWidth, screen.frameHeight});
    director.setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedHeight);

    EXPECT_EQ(director.getVisibleSize(), Size(screen.visibleWidth, 1136));
    EXPECT_EQ(director.getWinSize(), director.getVisibleSize());
    EXPECT_EQ(director.getVisibleOrigin(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(director.getScaleX(), screen.scale);
    EXPECT_FLOAT_EQ(director.getScaleY(), screen.scale);
}

TEST_P(FixedHeight, OrderOfSettingTheSizesDoesNotMatter) {
    const Screen& screen = GetParam();
    Director& director = Director::getInstance();
    director.setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedHeight);
    director.setFrameSize({screen.frameWidth, screen.frameHeight});
    EXPECT_EQ(director.getVisibleSize(), Size(screen.visibleWidth, 1136));
}

TEST_P(FixedHeight, FrameCornersMapToTheVisibleCorners) {
    const Screen& screen = GetParam();
    Director& director = Director::getInstance();
    director.setFrameSize({screen.frameWidth, screen.frameHeight});
    director.setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedHeight);
    // Frame pixels have their origin top left; design points bottom left.
    Vec2 bottomLeft = director.convertFromFrame({0, screen.frameHeight});
    Vec2 topLeft = director.convertFromFrame({0, 0});
    EXPECT_NEAR(bottomLeft.y, 0.0f, 1e-3);
    EXPECT_NEAR(topLeft.y, 1136.0f, 1e-3);
    // The width is rounded up to whole points, so the frame's edges sit at most a point inside.
    EXPECT_NEAR(bottomLeft.x, 0.0f, 0.5f);
    Vec2 back = director.convertToFrame(director.convertFromFrame({10, 20}));
    EXPECT_NEAR(back.x, 10.0f, 1e-2);
    EXPECT_NEAR(back.y, 20.0f, 1e-2);
}

// The width is the frame's width in design points, rounded up to a whole point.
INSTANTIATE_TEST_SUITE_P(Screens, FixedHeight,
                         ::testing::Values(Screen{640, 1136, 640, 1.0f},             // the design screen
                                           Screen{320, 568, 640, 0.5f},              // same shape, half size
                                           Screen{750, 1334, 639, 1334.0f / 1136},   // 638.68
                                           Screen{1080, 1920, 639, 1920.0f / 1136},  // exactly 639
                                           Screen{1440, 2560, 639, 2560.0f / 1136},  // exactly 639
                                           Screen{1125, 2436, 525, 2436.0f / 1136},  // tall phone, 524.63
                                           Screen{480, 800, 682, 800.0f / 1136},     // 681.6
                                           Screen{1536, 2048, 852, 2048.0f / 1136},  // tablet, exactly 852
                                           Screen{2048, 1536, 1515, 1536.0f / 1136}  // landscape, 1514.67
                                           ));

}  // namespace
