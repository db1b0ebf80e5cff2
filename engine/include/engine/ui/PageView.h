#pragma once

// Pages side by side, each the size of the view, turned by dragging. A release turns to the next
// or previous page when the drag went further than the scroll threshold (half a page unless a
// custom threshold is set), else the page slides back. The page view reports Turning when a turn
// has arrived at its new page.

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace qe::ui {

class PageView : public ScrollView {
public:
    enum class EventType { Turning };
    using PageEventCallback = std::function<void(Ref* sender, EventType type)>;

    // A page turn slides for this long (seconds).
    static constexpr float kTurnDuration = 0.3f;

    static PageView* create();
    const char* className() const override { return "PageView"; }

    void addPage(Widget* page);
    void insertPage(Widget* page, std::size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(std::size_t index);
    void removeAllPages();
    const std::vector<RefPtr<Widget>>& getPages() const { return pages_; }
    Widget* getPage(std::size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }

    std::size_t getCurrentPageIndex() const { return current_; }
    // At once, or sliding.
    void setCurrentPageIndex(std::size_t index);
    void scrollToPage(std::size_t index);

    // Setting a threshold also turns it on.
    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return customThreshold_; }
    void setUsingCustomScrollThreshold(bool use) { useCustomThreshold_ = use; }
    bool isUsingCustomScrollThreshold() const { return useCustomThreshold_; }

    using ScrollView::addEventListener;
    void addEventListener(PageEventCallback callback) { pageCallback_ = std::move(callback); }

    PageView();

protected:
    void onSizeChanged() override;
    void releaseMotion() override;
    void onAnimationArrived() override;

private:
    void layoutPages();
    Vec2 offsetOfPage(std::size_t index) const;

    std::vector<RefPtr<Widget>> pages_;
    std::size_t current_ = 0;
    std::size_t turningFrom_ = 0;
    float customThreshold_ = 0;
    bool useCustomThreshold_ = false;
    PageEventCallback pageCallback_;
};

}  // namespace qe::ui
