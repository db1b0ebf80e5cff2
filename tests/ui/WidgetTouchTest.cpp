// Widgets claim touches themselves: only when running, visible with all their ancestors, enabled,
// and hit (inside their rectangle and inside every clipping panel around them). Buttons report
// Ended and a click when released over them, Canceled otherwise; touch-enabled panels swallow.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "ui/support/UiFixture.h"

namespace qe::test {
namespace {

// Puts one button on a running scene and records its touch events and its clicks separately, since
// a press can end without a click.
class WidgetTouchTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = startScene();
        button = ui::Button::create();
        button->setContentSize({100, 50});
        button->setPosition({200, 300});  // centred there: spans x 150..250, y 275..325
        button->addTouchEventListener([this](Ref*, ui::TouchEventType t) { events.push_back(t); });
        button->addClickEventListener([this](Ref*) { ++clicks; });
        scene->addChild(button);
    }

    Scene* scene = nullptr;
    ui::Button* button = nullptr;
    std::vector<ui::TouchEventType> events;
    int clicks = 0;
};

using T = ui::TouchEventType;

TEST_F(WidgetTouchTest, AReleaseOverTheButtonEndsAndClicks) {
    tap({200, 300});
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Ended}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, AReleaseElsewhereCancels) {
    input().touchBegan(1, {200, 300});
    EXPECT_TRUE(button->isHighlighted());
    // x = 400 is well past the right edge at 250. The button keeps the touch it claimed and still
    // reports the move, but loses its highlight, and the release there gives Canceled.
    input().touchMoved(1, {400, 300});
    EXPECT_FALSE(button->isHighlighted());
    input().touchEnded(1, {400, 300});
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Canceled}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTouchTest, TouchesOutsideAreNotClaimed) {
    TouchProbe behind(scene);
    // Just past the right edge (260 against 250), then just above the top one (330 against 325);
    // the probe must see both.
    tap({260, 300});
    tap({200, 330});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(behind.began, 2);
}

// The change is a plain function pointer, which only a lambda without captures converts to, so the
// button and its parent come in as arguments.
struct ClaimCase {
    const char* what;
    void (*change)(ui::Button* button, Node* parent);
};

// Takes WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test, and a second such base would be ambiguous.
class WidgetClaimTest : public WidgetTouchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(WidgetClaimTest, AButtonThatCannotBePressedLetsTheTouchThrough) {
    TouchProbe behind(scene);
    Node* holder = Node::create();
    // Holds the button while it has no parent; the release below comes once the holder has taken
    // it.
    button->retain();
    button->removeFromParent();
    holder->addChild(button);
    button->release();
    scene->addChild(holder);
    // Runs after the holder is on the scene, as the "off stage" case takes it off again. That may
    // free the button, so the checks below read only the recorded values.
    GetParam().change(button, holder);
    tap({200, 300});
    EXPECT_TRUE(events.empty()) << GetParam().what;
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind.began, 1) << "the touch goes to what is behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetClaimTest,
    ::testing::Values(ClaimCase{"disabled", [](ui::Button* b, Node*) { b->setEnabled(false); }},
                      ClaimCase{"hidden", [](ui::Button* b, Node*) { b->setVisible(false); }},
                      ClaimCase{"parent hidden", [](ui::Button*, Node* p) { p->setVisible(false); }},
                      ClaimCase{"touch off", [](ui::Button* b, Node*) { b->setTouchEnabled(false); }},
                      ClaimCase{"off stage", [](ui::Button*, Node* p) { p->removeFromParent(); }},
                      ClaimCase{"shrunk to nothing", [](ui::Button* b, Node*) { b->setScale(0); }}),
    [](const ::testing::TestParamInfo<ClaimCase>& param) {
        // Test names may hold only letters, digits and underscores, so "parent hidden" becomes
        // "parent_hidden". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name;
        for (const char* c = param.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(WidgetTouchTest, ATouchEnabledPanelSwallowsWhatItClaims) {
    TouchProbe behind(scene);
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize({640, 1136});
    panel->setTouchEnabled(true);
    // Order 10 puts the panel above the button, which was added with the default order.
    scene->addChild(panel, 10);
    tap({200, 300});
    EXPECT_TRUE(events.empty()) << "the button under the panel is not reached";
    EXPECT_EQ(behind.began, 0);
    // A panel that does not swallow passes the touch on.
    panel->setSwallowTouches(false);
    // The count of 1 comes from this tap alone, as the first one never reached the button.
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
}

// A dialog's root claims every touch without a hit test.
class ClaimEverything : public ui::Layout {
public:
    static ClaimEverything* create() { return createWithInit<ClaimEverything>(); }
    bool onTouchBegan(Touch*, Event*) override { return true; }
};

TEST_F(WidgetTouchTest, ADialogRootThatClaimsEveryTouchBlocksWhatIsUnder) {
    ClaimEverything* dialog = ClaimEverything::create();
    dialog->setContentSize({10, 10});  // far smaller than the screen: no hit test is made
    dialog->setTouchEnabled(true);
    // The tap at (200, 300) is far outside the 10 by 10 root, so only its unconditional claim can
    // keep the button from clicking.
    scene->addChild(dialog, 42);
    tap({200, 300});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTouchTest, AButtonRemovedByItsOwnHandlerIsSafe) {
    button->addClickEventListener([this](Ref* sender) {
        // Counts before the removal, which may free the button and this lambda with it, along with
        // the captured pointer the count goes through.
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent();
    });
    tap({200, 300});
    // One, not two: the handler set here replaces the one from SetUp.
    EXPECT_EQ(clicks, 1);
    frame();
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, AWidgetAddedAgainStillTakesTouches) {
    button->retain();
    button->removeFromParent();  // clean-up drops its listener
    // Entering the scene again has to register the touch listener anew.
    scene->addChild(button);
    button->release();
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, ClippingPanelsHideTheirChildrenOutsideFromTouches) {
    ui::Layout* clip = ui::Layout::create();
    clip->setContentSize({100, 100});
    clip->setPosition({100, 100});
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    ui::Button* inner = ui::Button::create();
    inner->setContentSize({100, 100});
    // The button spans 50 to 150 across the panel, which is 150 to 250 on the screen, while the
    // panel ends at 200. So x = 180 is in both and x = 220 only in the button.
    inner->setPosition({100, 50});  // half of it sticks out to the right
    int innerClicks = 0;
    inner->addClickEventListener([&](Ref*) { ++innerClicks; });
    clip->addChild(inner);
    tap({180, 150});  // inside both
    tap({220, 150});  // inside the button, outside the clip
    EXPECT_EQ(innerClicks, 1);
}

TEST_F(WidgetTouchTest, ButtonLooksFollowPressBrightAndEnabled) {
    addFrame("n.png", 10, 10);
    addFrame("p.png", 10, 10);
    addFrame("d.png", 10, 10);
    button->loadTextures("n.png", "p.png", "d.png", ui::TextureResType::Plist);
    EXPECT_STREQ(button->currentLook(), "normal");
    input().touchBegan(1, {200, 300});
    EXPECT_STREQ(button->currentLook(), "pressed");
    input().touchEnded(1, {200, 300});
    EXPECT_STREQ(button->currentLook(), "normal");
    button->setBright(false);
    EXPECT_STREQ(button->currentLook(), "disabled");
    // The button was never disabled, only darkened, yet enabling it brightens it: setEnabled sets
    // the bright state both ways.
    button->setEnabled(true);
    EXPECT_TRUE(button->isBright());
    button->setEnabled(false);
    EXPECT_FALSE(button->isBright()) << "disabling also darkens";
    EXPECT_STREQ(button->currentLook(), "disabled");
}

TEST_F(WidgetTouchTest, AButtonTakesItsPicturesSizeUntilGivenOne) {
    addFrame("wide.png", 80, 20);
    ui::Button* b = ui::Button::create("wide.png");
    EXPECT_EQ(b->getContentSize(), (Size{80, 20}));
    // A size given by hand ends the following of the picture, so loading the 80 by 20 picture
    // again leaves 40 by 40 in place.
    b->setContentSize({40, 40});
    b->loadTextureNormal("wide.png");
    EXPECT_EQ(b->getContentSize(), (Size{40, 40}));
    // Takes the picture's size back at once, without another load.
    b->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(b->getContentSize(), (Size{80, 20}));
}

TEST_F(WidgetTouchTest, OpacityCascadesThroughPanelsToPictures) {
    ui::Layout* panel = ui::Layout::create();
    ui::ImageView* image = ui::ImageView::create();
    panel->addChild(image);
    scene->addChild(panel);
    // The image's own opacity stays 255; what it displays is scaled by the panel's, 255 * 100 /
    // 255 = 100. With the cascade off it shows its own 255 again.
    panel->setOpacity(100);
    EXPECT_EQ(image->getDisplayedOpacity(), 100);
    panel->setCascadeOpacityEnabled(false);
    EXPECT_EQ(image->getDisplayedOpacity(), 255);
}

}  // namespace
}  // namespace qe::test
