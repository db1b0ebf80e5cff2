/*
 * Shows a window onto a larger container and moves it by drag, glide, spring-back or timed
 * animation. The container's position is the content offset: 0 at the left and bottom ends,
 * negative towards the right and top. Touches on the view and those passed on from children meet
 * in handlePress(), handleMove() and handleRelease(); the release picks a motion, which step()
 * advances until the view is idle and the timer is dropped. Offsets change through
 * setOffsetInternal(), which tells the listeners, while pendingEnd_ records that a movement by the
 * player still owes them an end event.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Event.h"
#include "engine/scene/Director.h"

namespace qe::ui {
namespace {

constexpr const char* kStepKey = "qe.scrollview.step";
// Glide: the speed left after one second (95 % is lost), much less past an end.
constexpr float kGlideKeepPerSecond = 0.05f;
constexpr float kOverKeepPerSecond = 0.00001f;
// Releases slower than this (points a second) do not glide; a glide slower than the stop speed
// has come to rest.
constexpr float kMinGlideSpeed = 60.0f;
constexpr float kStopSpeed = 12.0f;
// Only the last part of a drag tells the release speed (seconds).
constexpr double kVelocityWindow = 0.1;
constexpr float kSpringBackDuration = 0.3f;
// Past an end a drag moves the content half as far as the finger.
constexpr float kOverDragResistance = 0.5f;

double now() { return Director::getInstance().getTotalTime(); }

}  // namespace

ScrollView::ScrollView() {
    setClippingEnabled(true);
    setTouchEnabled(true);
    container_ = Layout::create();
    // The class's own addChild() forwards to the container, so the container itself has to be
    // attached through Node.
    Node::addChild(container_, 0);
}

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() { return createWithInit<ScrollView>(); }

ScrollView* ScrollView::create(const Size& viewSize) {
    ScrollView* view = create();
    view->setContentSize(viewSize);
    return view;
}

// --- sizes and offsets ----------------------------------------------------------------------------

void ScrollView::setInnerContainerSize(const Size& size) {
    // The size is kept as asked for, before it is raised to the view's. Asking for 200 in a view
    // of 300 gives 300, and if the view later shrinks to 100 the container returns to 200.
    requestedInner_ = size;
    const Size& view = getContentSize();
    container_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // A new content shows its top left.
    setOffsetInternal({0, view.height - container_->getContentSize().height});
}

Size ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!container_) return;
    const Size& view = getContentSize();
    container_->setContentSize(
        {std::max(requestedInner_.width, view.width), std::max(requestedInner_.height, view.height)});
    setOffsetInternal(clampOffset(getContentOffset()));
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

// The container is never made smaller than the view, so this limit is at most 0: a view 400 high
// over 1000 of content gives -600, which shows the top.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset();
    // NaN would pass through std::clamp unchanged, so values that are not finite become 0 first.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    return {std::clamp(finite(offset.x), lo.x, 0.0f), std::clamp(finite(offset.y), lo.y, 0.0f)};
}

bool ScrollView::isOutOfBounds() const { return !(clampOffset(getContentOffset()) == getContentOffset()); }

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, 0.15f);
        return;
    }
    // Code takes over: a movement of the player it interrupts reports no end.
    motion_ = Motion::None;
    pendingEnd_ = false;
    setOffsetInternal(clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // Written as a negation so that NaN also takes the immediate path.
    if (!(duration > 0)) {
        setContentOffset(offset, false);
        return;
    }
    startAnimation(clampOffset(offset), duration, false, false);
}

void ScrollView::jumpToTop() { setContentOffset({getContentOffset().x, minContainerOffset().y}); }

void ScrollView::jumpToBottom() { setContentOffset({getContentOffset().x, 0}); }

void ScrollView::setOffsetInternal(const Vec2& offset) {
    // An unchanged offset returns here, so listeners hear only of real movement.
    if (offset == container_->getPosition()) return;
    container_->setPosition(offset);
    // A listener may drop the last outside reference to the view, so this one keeps it alive until
    // both calls are done.
    RefPtr<ScrollView> keep(this);
    if (delegate_) delegate_->scrollViewDidScroll(this);
    if (EventCallback cb = eventCallback_) cb(this, EventType::Scrolling);
}

void ScrollView::finishMovement() {
    if (!pendingEnd_) return;
    // Cleared before the listeners run, so a listener that leads back here cannot report the same
    // end twice.
    pendingEnd_ = false;
    RefPtr<ScrollView> keep(this);
    if (delegate_) delegate_->scrollViewDidEndScrolling(this);
    if (EventCallback cb = eventCallback_) cb(this, EventType::ScrollingEnded);
}

// --- children -------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { container_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { container_->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, std::string name) {
    container_->addChild(child, localZOrder, std::move(name));
}
void ScrollView::removeChild(Node* child, bool cleanup) { container_->removeChild(child, cleanup); }
void ScrollView::removeAllChildren() { container_->removeAllChildren(); }
Node* ScrollView::getChildByName(std::string_view name) const { return container_->getChildByName(name); }
Node* ScrollView::getChildByTag(int tag) const { return container_->getChildByTag(tag); }

// --- touches --------------------------------------------------------------------------------------

Vec2 ScrollView::alongDirection(Vec2 d) const {
    switch (direction_) {
        case Direction::Vertical:
            return {0, d.y};
        case Direction::Horizontal:
            return {d.x, 0};
        case Direction::Both:
            return d;
        case Direction::None:
            break;
    }
    return {};
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool claimed = Layout::onTouchBegan(touch, event);
    if (claimed) handlePress(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    // Does nothing unless a press has started a drag.
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleRelease();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began:
            handlePress(touch);
            break;
        case TouchEventType::Moved:
            // Small wobbles of a finger pressing a button do not scroll.
            if (touch->getLocation().distance(touch->getStartLocation()) > kChildFocusCancelOffset) {
                // The touch now counts as scrolling, so the child stops looking pressed. Only this
                // event's delta is applied; the distance covered within the wobble range is not
                // caught up.
                sender->setHighlighted(false);
                handleMove(touch);
            }
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            handleRelease();
            break;
    }
}

void ScrollView::handlePress(Touch*) {
    // A finger stops whatever the content was doing; the movement it makes is a new one.
    finishMovement();
    dragging_ = true;
    movedByTouch_ = false;
    motion_ = Motion::None;
    velocity_ = {};
    samples_.clear();
    samples_.push_back({now(), getContentOffset()});
    ensureStepping();
}

void ScrollView::handleMove(Touch* touch) {
    if (!dragging_ || direction_ == Direction::None) return;
    Vec2 delta = alongDirection(touch->getDelta());
    if (delta == Vec2{}) return;
    Vec2 offset = getContentOffset();
    Vec2 target = offset + delta;
    Vec2 clamped = clampOffset(target);
    // Each axis is checked by itself. With the offset at the end value 0, a delta of 10 aims at
    // 10, which clamps to 0, so the content moves by 5. Without bounce it stays at 0.
    if (bounce_) {
        // Past an end the content follows the finger at half speed.
        if (target.x != clamped.x) target.x = offset.x + delta.x * kOverDragResistance;
        if (target.y != clamped.y) target.y = offset.y + delta.y * kOverDragResistance;
    } else {
        target = clamped;
    }
    // A drag that cannot move the content leaves both flags alone, so its release starts no motion
    // and reports no end.
    if (!(target == offset)) {
        movedByTouch_ = true;
        pendingEnd_ = true;
    }
    setOffsetInternal(target);
}

Vec2 ScrollView::releaseVelocity() const {
    if (samples_.empty()) return {};
    double t = now();
    Vec2 offset = getContentOffset();
    // Samples are in time order, so the first one inside the window is the oldest usable one: 30
    // points over 0.08 s give 375 points a second. A sample taken at this very moment is skipped
    // to avoid dividing by zero.
    for (const Sample& s : samples_) {
        if (t - s.time <= kVelocityWindow && t > s.time) return (offset - s.offset) / static_cast<float>(t - s.time);
    }
    return {};
}

void ScrollView::handleRelease() {
    if (!dragging_) return;
    dragging_ = false;
    // PageView puts its own releaseMotion() in here to turn pages instead of gliding.
    if (movedByTouch_) releaseMotion();
}

void ScrollView::releaseMotion() {
    velocity_ = alongDirection(releaseVelocity());
    // Speed is tested before the bounds, so a fast release past an end still glides; step()
    // springs the content back once it has slowed down.
    if (inertia_ && velocity_.length() >= kMinGlideSpeed) {
        motion_ = Motion::Glide;
        ensureStepping();
    } else if (isOutOfBounds()) {
        startAnimation(clampOffset(getContentOffset()), kSpringBackDuration, true, true);
    } else {
        finishMovement();
    }
}

// The target is taken as it is, so callers clamp it beforehand. A duration that is not finite
// becomes 0, which means arrival at the next step.
void ScrollView::startAnimation(const Vec2& target, float duration, bool easeOut, bool byPlayer) {
    motion_ = Motion::Animate;
    animFrom_ = getContentOffset();
    animTo_ = target;
    animDuration_ = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    animElapsed_ = 0;
    animEaseOut_ = easeOut;
    animByPlayer_ = byPlayer;
    // An animation started by code also cancels an end event still owed to an interrupted movement
    // of the player.
    pendingEnd_ = byPlayer;
    ensureStepping();
}

void ScrollView::ensureStepping() {
    // Asked again rather than remembered: a clean-up drops the timer.
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

void ScrollView::onExit() {
    // Leaving the stage ends a drag; the content stays where it is.
    dragging_ = false;
    Layout::onExit();
}

void ScrollView::step(float dt) {
    RefPtr<ScrollView> keep(this);
    if (dragging_) {
        // Sampled at each step rather than at each move, so a finger that rests before lifting
        // adds equal offsets and the release speed falls to zero.
        samples_.push_back({now(), getContentOffset()});
        while (samples_.size() > 16) samples_.erase(samples_.begin());
        return;
    }
    switch (motion_) {
        case Motion::None:
            break;
        case Motion::Glide: {
            float keepRate = isOutOfBounds() ? kOverKeepPerSecond : kGlideKeepPerSecond;
            // Raising the rate to the power dt makes the slowdown independent of the frame rate:
            // two steps of 0.05 s keep the same share as one of 0.1 s, about 74 % inside the
            // bounds.
            velocity_ = velocity_ * std::pow(keepRate, dt);
            Vec2 target = getContentOffset() + velocity_ * dt;
            if (!bounce_) {
                Vec2 clamped = clampOffset(target);
                // Without bounce, reaching an end clears the speed, so the stop test below ends
                // the glide in this same step.
                if (!(clamped == target)) velocity_ = {};
                target = clamped;
            }
            setOffsetInternal(target);
            if (velocity_.length() < kStopSpeed) {
                motion_ = Motion::None;
                if (isOutOfBounds())
                    startAnimation(clampOffset(getContentOffset()), kSpringBackDuration, true, true);
                else
                    finishMovement();
            }
            break;
        }
        case Motion::Animate: {
            animElapsed_ += dt;
            float t = animDuration_ > 0 ? std::min(animElapsed_ / animDuration_, 1.0f) : 1.0f;
            // Ease-out covers most of the way early: at half the time, 1 - 0.5 * 0.5 = 0.75 of the
            // distance is done.
            float eased = animEaseOut_ ? 1.0f - (1.0f - t) * (1.0f - t) : t;
            bool arrived = t >= 1.0f;
            // Copied before any listener runs, because a listener that starts another animation
            // overwrites animByPlayer_.
            bool byPlayer = animByPlayer_;
            // Set before the listeners are told, so a movement they start is not wiped out
            // afterwards.
            if (arrived) motion_ = Motion::None;
            // The last step uses the target itself, so rounding in the blend cannot leave the
            // content slightly off.
            setOffsetInternal(arrived ? animTo_ : Vec2::lerp(animFrom_, animTo_, eased));
            if (arrived) {
                // Runs before the end event, so a page turn is reported ahead of the end of
                // scrolling.
                onAnimationArrived();
                // The listeners may start a new movement; only an idle view reports the end.
                if (byPlayer && motion_ == Motion::None && !dragging_) finishMovement();
            }
            break;
        }
    }
    // An idle view needs no timer; handlePress(), startAnimation() and a new glide ask for it
    // again.
    if (!dragging_ && motion_ == Motion::None) unschedule(kStepKey);
}

}  // namespace qe::ui
