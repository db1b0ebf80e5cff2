/*
 * Gives nodes touch handling, press states, size rules and hidden inner parts. A touch accepted by
 * onTouchBegan drives the highlight while it moves, and the highlight at release decides between a
 * click and a cancel; parents hear of each step through interceptTouchEvent if propagateTouches_
 * is set. Sizes come either from a caller or from the widget's own content, with ignoreSize_
 * telling which. Protected children live in a list apart from the ordinary ones, so drawing,
 * opacity and colour must be passed to them here. Helper lays out and searches the ordinary tree
 * only.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace qe::ui {

// --- layout rule ----------------------------------------------------------------------------------

void LayoutRule::apply(Node* node, const Size& parentSize) const {
    if (!node) return;
    Size size = node->getContentSize();
    if (usePercentWidth) size.width = parentSize.width * sizePercent.x;
    if (usePercentHeight) size.height = parentSize.height * sizePercent.y;
    // Stretching overrides a percentage size. In a parent 200 wide with margins 10 and 30 the
    // width becomes 160; margins wider than the parent give 0, not a negative size.
    if (stretchWidth) size.width = std::max(0.0f, parentSize.width - leftMargin - rightMargin);
    if (stretchHeight) size.height = std::max(0.0f, parentSize.height - topMargin - bottomMargin);
    // An unchanged size is not set again: on a widget that would switch off automatic sizing and
    // run onSizeChanged for nothing.
    if (!(size == node->getContentSize())) node->setContentSize(size);

    Vec2 pos = node->getPosition();
    // Percent positions are only a starting value; an edge chosen below replaces them on its axis.
    if (usePercentX) pos.x = parentSize.width * positionPercent.x;
    if (usePercentY) pos.y = parentSize.height * positionPercent.y;
    // Edges work on the bounding box, so the anchor and the scale count.
    Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2{} : node->getAnchorPoint();
    // A node flipped by a negative scale still counts with a positive width.
    float w = size.width * std::fabs(node->getScaleX());
    float h = size.height * std::fabs(node->getScaleY());
    switch (horizontalEdge) {
        case HorizontalEdge::Left:
            pos.x = leftMargin + anchor.x * w;
            break;
        case HorizontalEdge::Right:
            // Example: parent 400, right margin 10, anchor 0.25 and w 100 give x = 400 - 10 - 75 =
            // 315, so the box spans 290 to 390 and ends at the margin.
            pos.x = parentSize.width - rightMargin - (1.0f - anchor.x) * w;
            break;
        case HorizontalEdge::Center:
            pos.x = parentSize.width * 0.5f + (anchor.x - 0.5f) * w;
            break;
        case HorizontalEdge::None:
            break;
    }
    switch (verticalEdge) {
        case VerticalEdge::Bottom:
            pos.y = bottomMargin + anchor.y * h;
            break;
        case VerticalEdge::Top:
            pos.y = parentSize.height - topMargin - (1.0f - anchor.y) * h;
            break;
        case VerticalEdge::Center:
            pos.y = parentSize.height * 0.5f + (anchor.y - 0.5f) * h;
            break;
        case VerticalEdge::None:
            break;
    }
    // A stretched node with no edge still needs its near side on the margin, or the width computed
    // from both margins would sit in the wrong place.
    if (stretchWidth && horizontalEdge == HorizontalEdge::None) pos.x = leftMargin + anchor.x * w;
    if (stretchHeight && verticalEdge == VerticalEdge::None) pos.y = bottomMargin + anchor.y * h;
    if (!(pos == node->getPosition())) node->setPosition(pos);
}

// --- widget ---------------------------------------------------------------------------------------

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Widget::~Widget() {
    // The listener's callbacks hold a bare `this`, so it must not stay registered after the widget
    // is gone. With no director alive there is no dispatcher to remove it from.
    if (listener_ && listener_->isRegistered())
        if (Director* director = Director::instanceIfAlive())
            director->getEventDispatcher().removeEventListener(listener_.get());
}

Widget* Widget::create() { return createWithInit<Widget>(); }

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // enabled_ decides whether a new touch is accepted, while bright_ only picks the look;
    // setBright alone leaves touch handling as it was.
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    refreshPressState();
}

void Widget::refreshPressState() {
    // Disabled wins over pressed. The highlight is still recorded meanwhile, so a widget made
    // bright again during a press shows as pressed.
    if (!bright_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else if (listener_) {
        if (listener_->isRegistered())
            Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
        listener_.reset();
    }
}

// Called from both setTouchEnabled and onEnter, so it must bear repetition: the listener is built
// once and added only while unregistered. The swallow flag is copied each time because it may have
// been set before a listener existed.
void Widget::registerListener() {
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        // The listener is removed with this widget (clean-up or destructor), so `this` outlives it.
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    listener_->setSwallowTouches(swallowTouches_);
    if (!listener_->isRegistered())
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up (removal from an earlier parent) drops the listener; a widget added again still
    // takes touches.
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    // A touch held when the widget leaves the stage is forgotten; the widget comes back unpressed.
    setHighlighted(false);
    Node::onExit();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // The point is brought into the widget's own space, so the box is compared unscaled: at scale
    // 2 a widget 100 wide covers 200 outside, yet the test still runs from 0 to 100.
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return Rect{0, 0, s.width, s.height}.containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Every ancestor is checked, not just the nearest clipping one, since an outer clip can hide
    // what an inner one shows. With no clipping ancestor the answer is true.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->clipsChildren() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    hitted_ = false;
    touchBegan_ = touch->getLocation();
    if (isRunning() && isVisibleInTree() && enabled_ && hitTest(touchBegan_) &&
        isClippingParentContainsPoint(touchBegan_))
        hitted_ = true;
    if (!hitted_) return false;
    // Parents and callbacks run below and may drop the last outside reference; this one keeps the
    // widget alive until the method returns. The other touch handlers do the same.
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    if (propagateTouches_) propagateTouchEvent(TouchEventType::Began, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    // Recomputed on each move, so sliding off the widget releases the look and sliding back
    // presses it again. A highlight that a parent cleared can therefore return with the next move.
    setHighlighted(hitTest(touchMoved_) && isClippingParentContainsPoint(touchMoved_));
    if (propagateTouches_) propagateTouchEvent(TouchEventType::Moved, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    if (propagateTouches_) propagateTouchEvent(TouchEventType::Ended, touch);
    // Read after the parents were told: one that clears the highlight in its interceptTouchEvent
    // turns this release into a cancel. The release point itself is not tested again; the last
    // move decides.
    bool wasHighlighted = highlighted_;
    setHighlighted(false);
    if (wasHighlighted)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    setHighlighted(false);
    if (propagateTouches_) propagateTouchEvent(TouchEventType::Canceled, touch);
    cancelUpEvent();
}

// The base version only hands the event upwards with the original sender, and a widget with
// propagateTouches_ off ends the chain. An override can act on the touches of widgets below it.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagateTouches_) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

// The callbacks are copied before the call: a handler may replace them (or remove this widget).
void Widget::pushDownEvent() {
    if (TouchCallback cb = touchCallback_) cb(this, TouchEventType::Began);
}

void Widget::moveEvent() {
    if (TouchCallback cb = touchCallback_) cb(this, TouchEventType::Moved);
}

void Widget::releaseUpEvent() {
    RefPtr<Widget> keep(this);
    if (TouchCallback cb = touchCallback_) cb(this, TouchEventType::Ended);
    // The click follows the Ended callback and is read only now, so a click handler replaced by
    // that callback already applies to this release.
    if (ClickCallback cb = clickCallback_) cb(this);
}

void Widget::cancelUpEvent() {
    if (TouchCallback cb = touchCallback_) cb(this, TouchEventType::Canceled);
}

// --- layout ---------------------------------------------------------------------------------------

void Widget::setContentSize(const Size& size) {
    // A size from a caller ends automatic sizing; only updateContentSizeFromRenderer sets the flag
    // that lets its own call keep ignoreSize_.
    if (!settingAutoSize_) ignoreSize_ = false;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    updateContentSizeFromRenderer();
}

void Widget::updateContentSizeFromRenderer() {
    if (!ignoreSize_) return;
    settingAutoSize_ = true;
    setContentSize(getAutoRenderSize());
    settingAutoSize_ = false;
}

// --- drawing --------------------------------------------------------------------------------------

void Widget::addProtectedChild(Node* node, int z) {
    if (!node) return;
    node->setLocalZOrder(z);
    // Runs it now because a newcomer would otherwise keep its old opacity until the widget's next
    // changed.
    node->updateDisplayedOpacity(getDisplayedOpacity());
    node->updateDisplayedColor(getDisplayedColor());
    // Finds the place after all parts of equal z, so equals draw in the order added: with 0, 0, 2
    // present, a new 0 goes to index 2. The list is not sorted again elsewhere, so a part's z
    // order must not change after this.
    auto at = std::upper_bound(protected_.begin(), protected_.end(), z,
                               [](int zz, const RefPtr<Node>& n) { return zz < n->getLocalZOrder(); });
    protected_.insert(at, RefPtr<Node>(node));
}

void Widget::removeProtectedChild(Node* node) {
    std::erase_if(protected_, [node](const RefPtr<Node>& n) { return n.get() == node; });
}

void Widget::visit(Renderer& renderer, const AffineTransform& parentTransform, bool) {
    if (!isVisible()) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    draw(renderer, world);
    // Protected parts draw after the widget itself and before all ordinary children, whatever z
    // order those have.
    for (const auto& p : protected_) p->visit(renderer, world, true);
    sortAllChildren();
    const auto& children = getChildren();
    if (children.empty()) return;
    bool clip = clipsChildren();
    // The clip covers ordinary children only. The return for an empty list comes before the push,
    // which keeps push and pop paired.
    if (clip) {
        const Size& s = getContentSize();
        renderer.pushClipRect(world.applyToRect({0, 0, s.width, s.height}));
    }
    // By index, as Node::visit does: no copy of the list every frame, and still safe should a
    // child's drawing add to it.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->visit(renderer, world, true);
    if (clip) renderer.popClipRect();
}

void Widget::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // Protected parts are not among the node's children, so the base call does not reach them; it
    // runs first to settle the value passed on here.
    for (const auto& p : protected_) p->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (const auto& p : protected_) p->updateDisplayedColor(getDisplayedColor());
}

// --- helper ---------------------------------------------------------------------------------------

void Helper::doLayout(Node* root) {
    if (!root) return;
    // Applying a rule can run onSizeChanged code that adds or removes children. The copy keeps the
    // loop valid and the nodes alive, and the parent check skips those that have moved away.
    std::vector<RefPtr<Node>> children(root->getChildren().begin(), root->getChildren().end());
    for (auto& child : children) {
        if (child->getParent() != root) continue;
        // The parent's size may change while its children follow their rules; read it each time.
        if (const LayoutRule* rule = root->getChildLayoutRule(child.get()))
            rule->apply(child.get(), root->getContentSize());
        // Going down after the child's own rule lets its children measure against its new size.
        doLayout(child.get());
    }
}

// Searches depth first and returns the first match, the root included. The descent passes only
// through widgets, so one below a plain node is not found; seekWidgetByTag works the same way.
Widget* Helper::seekWidgetByName(Widget* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* found = seekWidgetByName(w, name)) return found;
    return nullptr;
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* found = seekWidgetByTag(w, tag)) return found;
    return nullptr;
}

}  // namespace qe::ui
