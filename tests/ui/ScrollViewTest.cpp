// The scroll view: the content offset and its range, drags, glides, springing back past an end,
// animated offset changes, and what the delegate hears (every change; the end of a movement made
// by the player, once). Also the page view's page turns with a custom threshold.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "ui/support/UiFixture.h"

namespace qe::test {
namespace {

struct RecordingDelegate : ui::ScrollViewDelegate {
    void scrollViewDidScroll(ui::ScrollView*) override { ++scrolls; }
    void scrollViewDidEndScrolling(ui::ScrollView* view) override {
        ++ends;
        if (onEnd) onEnd(view);
    }
    int scrolls = 0;
    int ends = 0;
    std::function<void(ui::ScrollView*)> onEnd;
};

class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = startScene();
        view = ui::ScrollView::create({200, 300});
        view->setPosition({100, 100});  // the window spans x 100..300, y 100..400
        view->setInnerContainerSize({200, 1500});
        view->setDelegate(&delegate);
        scene->addChild(view);
    }

    float offsetY() const { return view->getContentOffset().y; }

    Scene* scene = nullptr;
    ui::ScrollView* view = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, ANewContentShowsItsTopAndTheOffsetStaysInRange) {
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -1200}));
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, -1200}));
    view->setContentOffset({0, -500});
    EXPECT_FLOAT_EQ(offsetY(), -500);
    view->setContentOffset({0, 300});
    EXPECT_FLOAT_EQ(offsetY(), 0) << "clamped at the bottom of the content";
    view->setContentOffset({0, -5000});
    EXPECT_FLOAT_EQ(offsetY(), -1200);
    EXPECT_EQ(delegate.scrolls, 3);
    EXPECT_EQ(delegate.ends, 0) << "offsets set by code report no end";
}

TEST_F(ScrollViewTest, ADragMovesTheContentAlongItsDirectionAndEndsOnce) {
    input().touchBegan(1, {200, 200});
    for (int i = 1; i <= 10; ++i) {
        input().touchMoved(1, {200.0f + 3.0f * i, 200.0f + 10.0f * i});  // sideways moves do not count
        frame();
    }
    EXPECT_FLOAT_EQ(offsetY(), -1100);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_TRUE(view->isDragging());
    frames(12);  // the finger rests: no speed left when it lifts
    input().touchEnded(1, {230, 300});
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(delegate.ends, 1);
    frames(30);
    EXPECT_FLOAT_EQ(offsetY(), -1100);
    EXPECT_EQ(delegate.ends, 1);
}

TEST_F(ScrollViewTest, AFlingGlidesOnAndEndsWhenItStops) {
    drag({200, 150}, {200, 250}, 4);  // 100 points in 4 frames: 1500 points a second
    float atRelease = offsetY();
    EXPECT_EQ(delegate.ends, 0);
    frames(5);
    EXPECT_GT(offsetY(), atRelease) << "the content glides on";
    for (int i = 0; i < 600 && delegate.ends == 0; ++i) frame();
    EXPECT_EQ(delegate.ends, 1);
    float rest = offsetY();
    frames(60);
    EXPECT_FLOAT_EQ(offsetY(), rest);
    EXPECT_EQ(delegate.ends, 1);
}

TEST_F(ScrollViewTest, PastAnEndTheContentSpringsBackThenEnds) {
    // Dragging down at the top pulls the content past its end, at half the finger's speed.
    input().touchBegan(1, {200, 300});
    input().touchMoved(1, {200, 200});
    EXPECT_FLOAT_EQ(offsetY(), -1250);
    frames(12);
    input().touchEnded(1, {200, 200});
    EXPECT_EQ(delegate.ends, 0);
    frames(19);  // the spring back takes 0.3 s
    EXPECT_EQ(delegate.ends, 1);
    EXPECT_FLOAT_EQ(offsetY(), -1200);
}

TEST_F(ScrollViewTest, WithoutBounceADragStopsAtTheEnd) {
    view->setBounceEnabled(false);
    input().touchBegan(1, {200, 300});
    input().touchMoved(1, {200, 200});
    EXPECT_FLOAT_EQ(offsetY(), -1200);
    input().touchEnded(1, {200, 200});
}

TEST_F(ScrollViewTest, AnAnimatedOffsetArrivesOnTimeWithoutAnEnd) {
    view->setContentOffsetInDuration({0, -1000}, 0.2f);
    frames(6);  // 0.1 s
    EXPECT_NEAR(offsetY(), -1100, 0.01f);
    frames(6);
    EXPECT_FLOAT_EQ(offsetY(), -1000);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(delegate.ends, 0);
    EXPECT_GE(delegate.scrolls, 12);
}

// The year picker's snapping: at the end of a movement it animates to the nearest row; that
// animation is the code's, so it reports no second end.
TEST_F(ScrollViewTest, SnappingFromTheEndNotificationEndsOnce) {
    delegate.onEnd = [](ui::ScrollView* v) {
        float row = 100;
        float k = std::round(-v->getContentOffset().y / row);
        v->setContentOffsetInDuration({0, -k * row}, 0.25f);
    };
    input().touchBegan(1, {200, 200});
    input().touchMoved(1, {200, 230});
    frames(12);
    input().touchEnded(1, {200, 230});
    EXPECT_EQ(delegate.ends, 1);
    frames(30);
    EXPECT_FLOAT_EQ(offsetY(), -1200);
    EXPECT_EQ(delegate.ends, 1);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContentAndMoveWithIt) {
    ui::Button* row = ui::Button::create();
    row->setContentSize({200, 100});
    row->setPosition({100, 1450});  // the top row of the content
    int clicks = 0;
    row->addClickEventListener([&](Ref*) { ++clicks; });
    view->addChild(row);
    EXPECT_EQ(row->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName(""), row);
    tap({200, 350});
    EXPECT_EQ(clicks, 1);

    // A drag that starts on the button scrolls the content and lets the button go.
    input().touchBegan(1, {200, 350});
    input().touchMoved(1, {200, 360});
    EXPECT_TRUE(row->isHighlighted()) << "a small wobble keeps the press";
    EXPECT_FLOAT_EQ(offsetY(), -1200) << "and does not scroll";
    input().touchMoved(1, {200, 390});
    EXPECT_FALSE(row->isHighlighted());
    input().touchMoved(1, {200, 400});
    frames(12);
    input().touchEnded(1, {200, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(offsetY(), -1160) << "the moves past the small distance scrolled";
    EXPECT_EQ(delegate.ends, 1);

    // Scrolled out of the window, the row cannot be tapped through the clip.
    view->setContentOffset({0, -500});
    tap({200, 350});
    EXPECT_EQ(clicks, 1);
}

class PageViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = startScene();
        pages = ui::PageView::create();
        pages->setContentSize({300, 200});
        pages->setPosition({0, 400});
        pages->setCustomScrollThreshold(70);
        for (int i = 0; i < 3; ++i) pages->addPage(ui::Layout::create());
        pages->addEventListener([this](Ref*, ui::PageView::EventType) { ++turns; });
        scene->addChild(pages);
    }

    Scene* scene = nullptr;
    ui::PageView* pages = nullptr;
    int turns = 0;
};

TEST_F(PageViewTest, PagesStandSideBySide) {
    EXPECT_EQ(pages->getInnerContainerSize(), (Size{900, 200}));
    EXPECT_EQ(pages->getPage(1)->getPosition(), (Vec2{300, 0}));
    EXPECT_EQ(pages->getPage(2)->getContentSize(), (Size{300, 200}));
    EXPECT_TRUE(pages->isUsingCustomScrollThreshold());
}

TEST_F(PageViewTest, ADragPastTheThresholdTurnsThePage) {
    drag({250, 500}, {170, 500}, 4);
    frames(19);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_FLOAT_EQ(pages->getContentOffset().x, -300);
    EXPECT_EQ(turns, 1);
}

TEST_F(PageViewTest, AShortDragSlidesBack) {
    drag({250, 500}, {190, 500}, 4);  // 60 points, under the threshold of 70
    frames(19);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
    EXPECT_FLOAT_EQ(pages->getContentOffset().x, 0);
    EXPECT_EQ(turns, 0);
}

TEST_F(PageViewTest, NoPageBeforeTheFirst) {
    drag({100, 500}, {250, 500}, 4);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
    EXPECT_FLOAT_EQ(pages->getContentOffset().x, 0);
}

TEST_F(PageViewTest, AButtonOnAPageIsNotPressedByATurningDrag) {
    ui::Button* item = ui::Button::create();
    item->setContentSize({100, 100});
    item->setPosition({150, 100});
    std::vector<ui::TouchEventType> events;
    item->addTouchEventListener([&](Ref*, ui::TouchEventType t) { events.push_back(t); });
    pages->getPage(0)->addChild(item);
    drag({150, 500}, {60, 500}, 4);
    frames(19);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), ui::TouchEventType::Canceled);
    tap({150, 500});  // now the second page shows there
    EXPECT_EQ(events.back(), ui::TouchEventType::Canceled);
}

TEST_F(PageViewTest, PagesTurnByCode) {
    pages->scrollToPage(2);
    frames(19);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2u);
    EXPECT_FLOAT_EQ(pages->getContentOffset().x, -600);
    EXPECT_EQ(turns, 1);
    pages->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(pages->getContentOffset().x, 0);
}

}  // namespace
}  // namespace qe::test
