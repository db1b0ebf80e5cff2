/*
 * Places pages side by side in the scroll view's container, each as large as the view, and keeps
 * the content resting on the one at current_. Every change to the list or the view size goes
 * through layoutPages(), which snaps back to that page. A finished drag or scrollToPage() stores
 * the old index in turningFrom_, picks the new one and lets the base class animate; on arrival the
 * two are compared to decide whether a turn is reported.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace qe::ui {

PageView::PageView() {
    setDirection(Direction::Horizontal);
    setInertiaScrollEnabled(false);
}

PageView* PageView::create() { return createWithInit<PageView>(); }

void PageView::addPage(Widget* page) { insertPage(page, pages_.size()); }

void PageView::insertPage(Widget* page, std::size_t index) {
    if (!page || page->getParent()) return;
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(page));
    container_->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    // Erasing the entry drops the list's reference, so this one keeps the page valid for
    // removeChild().
    RefPtr<Widget> keep = *it;
    pages_.erase(it);
    container_->removeChild(page);
    current_ = pages_.empty() ? 0 : std::min(current_, pages_.size() - 1);
    layoutPages();
}

void PageView::removePageAtIndex(std::size_t index) {
    if (index < pages_.size()) removePage(pages_[index].get());
}

void PageView::removeAllPages() {
    for (auto& page : pages_) container_->removeChild(page.get());
    pages_.clear();
    current_ = 0;
    layoutPages();
}

// Later pages lie at more negative offsets: page 2 in a view 300 wide gives -600. The clamp relies
// on the container already having its full width.
Vec2 PageView::offsetOfPage(std::size_t index) const {
    return clampOffset({-static_cast<float>(index) * getContentSize().width, 0});
}

void PageView::layoutPages() {
    const Size& view = getContentSize();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i].get();
        page->setContentSize(view);
        Vec2 anchor = page->isIgnoreAnchorPointForPosition() ? Vec2{} : page->getAnchorPoint();
        page->setPosition({(static_cast<float>(i) + anchor.x) * view.width, anchor.y * view.height});
    }
    setInnerContainerSize({view.width * static_cast<float>(std::max<std::size_t>(pages_.size(), 1)), view.height});
    // setInnerContainerSize() moves the content back to x = 0, so the current page's offset must
    // be set after it.
    setContentOffset(offsetOfPage(current_));
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (container_) layoutPages();
}

void PageView::setCurrentPageIndex(std::size_t index) {
    if (pages_.empty()) return;
    current_ = std::min(index, pages_.size() - 1);
    setContentOffset(offsetOfPage(current_));
}

void PageView::scrollToPage(std::size_t index) {
    if (pages_.empty()) return;
    turningFrom_ = current_;
    current_ = std::min(index, pages_.size() - 1);
    startAnimation(offsetOfPage(current_), kTurnDuration, true, false);
}

void PageView::setCustomScrollThreshold(float threshold) {
    customThreshold_ = std::isfinite(threshold) ? std::max(threshold, 0.0f) : 0.0f;
    useCustomThreshold_ = true;
}

void PageView::releaseMotion() {
    if (pages_.empty()) {
        ScrollView::releaseMotion();
        return;
    }
    // With a width of 300 and page 1 at -300, releasing at -460 gives dragged = -160, past the
    // threshold of 150, so page 2 follows. One release turns at most one page.
    float threshold = useCustomThreshold_ ? customThreshold_ : getContentSize().width * 0.5f;
    float dragged = getContentOffset().x - offsetOfPage(current_).x;  // > 0: dragged to the right
    turningFrom_ = current_;
    if (dragged < -threshold && current_ + 1 < pages_.size())
        ++current_;
    else if (dragged > threshold && current_ > 0)
        --current_;
    startAnimation(offsetOfPage(current_), kTurnDuration, true, true);
}

void PageView::onAnimationArrived() {
    if (current_ == turningFrom_) return;
    turningFrom_ = current_;
    RefPtr<PageView> keep(this);
    if (PageEventCallback cb = pageCallback_) cb(this, EventType::Turning);
}

}  // namespace qe::ui
