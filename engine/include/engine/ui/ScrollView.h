#pragma once

// A clipping panel whose content (the inner container) is larger than the panel and moves under
// it. The panel's own size is the visible area (the "view size"); the inner container's size is the
// scrollable content. Children added to a scroll view go into the inner container.
//
// Content offset: the inner container's position in the view, in points. With content taller than
// the view, offset y runs from (view height - content height), the top of the content showing, up
// to 0, the bottom of the content showing; the same across. A new inner size shows the top left.
//
// Movement: dragging moves the content (half as far past an end when bouncing; not past an end
// without); a release with speed keeps it gliding while it slows down; content left past an end
// springs back. The delegate and the event listener hear of every change of the offset, and of the
// end of a movement made by the player (drag, glide, spring back, a page view's page turn) once it
// comes to rest. Offsets set by code report the changes but no end.

#include <functional>

#include "engine/ui/Layout.h"

namespace qe::ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The offset changed.
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // A movement made by the player came to rest.
    virtual void scrollViewDidEndScrolling(ScrollView* view) { (void)view; }
};

class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType { Scrolling, ScrollingEnded };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Drags shorter than this (points) leave a touched button pressed; longer ones let it go.
    static constexpr float kChildFocusCancelOffset = 15.0f;

    static ScrollView* create();
    static ScrollView* create(const Size& viewSize);
    ~ScrollView() override;
    const char* className() const override { return "ScrollView"; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    Size getViewSize() const { return getContentSize(); }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    Layout* getInnerContainer() const { return container_; }

    // Clamped to the content's range. Animated: a steady move over `duration` seconds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    void jumpToTop();
    void jumpToBottom();

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    // A finger is on the content.
    bool isDragging() const { return dragging_; }
    // The content is moving or will move (drag, glide, spring back, animation).
    bool isScrolling() const { return dragging_ || motion_ != Motion::None; }

    // --- children go into the inner container -----------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, std::string name);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren();
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onExit() override;

    ScrollView();

protected:
    enum class Motion { None, Glide, Animate };

    void onSizeChanged() override;
    virtual void handlePress(Touch* touch);
    virtual void handleMove(Touch* touch);
    // The finger left.
    void handleRelease();
    // After a release that moved the content: what the content does next (glide, spring back or
    // rest).
    virtual void releaseMotion();
    // An automatic movement to `target`; `byPlayer` movements report their end.
    void startAnimation(const Vec2& target, float duration, bool easeOut, bool byPlayer);
    // Called when an animation started by startAnimation arrives.
    virtual void onAnimationArrived() {}
    void setOffsetInternal(const Vec2& offset);
    Vec2 clampOffset(const Vec2& offset) const;
    bool isOutOfBounds() const;
    // Fires the end of a movement made by the player (once per movement).
    void finishMovement();

    Layout* container_ = nullptr;  // a real child, created with the view

private:
    void step(float dt);
    void ensureStepping();
    Vec2 releaseVelocity() const;
    Vec2 alongDirection(Vec2 delta) const;

    Direction direction_ = Direction::Vertical;
    Size requestedInner_;
    bool bounce_ = true;
    bool inertia_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    EventCallback eventCallback_;

    bool dragging_ = false;
    bool movedByTouch_ = false;
    bool pendingEnd_ = false;
    Motion motion_ = Motion::None;
    Vec2 velocity_;
    Vec2 animFrom_, animTo_;
    float animDuration_ = 0, animElapsed_ = 0;
    bool animEaseOut_ = false, animByPlayer_ = false;
    struct Sample {
        double time;
        Vec2 offset;
    };
    std::vector<Sample> samples_;
};

}  // namespace qe::ui
