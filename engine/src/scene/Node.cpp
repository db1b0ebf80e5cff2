/*
 * Keeps a tree of reference-counted nodes in which each parent holds one reference per child and
 * the child points back without one. Position, opacity, colour, running state and drawing all pass
 * from parent to child: transforms are cached per node and multiplied on the way down, while
 * opacity and colour are pushed down when they change. Adding to or removing from a running parent
 * fires the enter or exit callbacks at once, and these resume or pause the node. Actions, timers
 * and listeners live in the director's managers, keyed by the node's address, so clean-up or
 * destruction has to take them out there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "scene/DrawingOrder.h"

namespace qe {
namespace {

using scene_detail::drawsBefore;

// Global arrival counter: siblings with equal z keep the order in which they were added or
// reordered, and the event dispatcher can compare any two nodes' drawing order.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

Node* Node::create() { return createWithInit<Node>(); }

Node::Node() : orderOfArrival_(nextArrival()) {}

Node::~Node() {
    // A node that dies without clean-up (never added anywhere) must not leave timers or listeners
    // pointing at it.
    if (Director* director = Director::instanceIfAlive()) {
        director->getScheduler().unscheduleAllForTarget(this);
        director->getEventDispatcher().removeEventListenersForTarget(this);
    }
    // Children that others still hold outlive this node, so the back pointer is cleared before the
    // reference is given up; release may destroy the child.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree -----------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

// A null child gets insertChild's log line like any other refused one.
void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before insertion, so that the child's onEnter, which insertChild may call, already sees
    // the tag.
    if (child) child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, std::string name) {
    if (child) child->setName(std::move(name));
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!child) {
        logWarning("addChild: no child; ignored");
        return;
    }
    if (child->parent_) {
        logWarning("addChild: \"%s\" already has a parent; ignored", child->name_.c_str());
        return;
    }
    // A node under itself would make the tree a loop that every walk follows for ever.
    if (isInSubtreeOf(child)) {
        logWarning("addChild: \"%s\" is this node or one of its ancestors; ignored", child->name_.c_str());
        return;
    }
    // This is the tree's own reference; detachChild or the parent's destructor gives it back.
    child->retain();
    children_.push_back(child);
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextArrival();
    child->setParent(this);
    reorderDirty_ = true;
    // Inherited values are pushed before onEnter, so that callback sees the child as it will be
    // drawn.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (running_) {
        child->onEnter();
        // A child added while the scene is already fully on screen has no transition to wait for.
        child->onEnterTransitionDidFinish();
    }
}

// Exit callbacks and clean-up run while the child is still linked, so they can reach the parent
// and the scene. Without clean-up the child's timers stay registered, paused by onExit, and go on
// when it enters a tree again. The index must be below the size of the list.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    // Keep the child alive to the end of the frame: it may be the one running this code.
    child->retain();
    child->autorelease();
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have run code that changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->setParent(nullptr);
        // Out of the tree, its displayed colour and opacity are its own again.
        if (cascadeOpacity_) child->updateDisplayedOpacity(255);
        if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(std::string_view name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

// Taking the last child each time normally spares the erase any shifting, and the loop also
// removes children that an exit callback adds.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Tags need not be unique: the first match in the current list order wins, and a later sort can
// change which one that is.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// Searches depth first: a child's whole subtree is tried before its next sibling, and this node's
// own name is not tested. Sorting first makes the winner among equal names follow the drawing
// order, not the order of adding.
Node* Node::findChildRecursive(std::string_view name) const {
    const_cast<Node*>(this)->sortAllChildren();
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->findChildRecursive(name)) return found;
    }
    return nullptr;
}

// A node counts as part of its own subtree, which is how insertChild refuses a node added to
// itself. A null root gives false.
bool Node::isInSubtreeOf(const Node* root) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == root) return true;
    return false;
}

// Gives null when the topmost node is not a Scene, as in a tree that has not been put on one yet.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- ordering -------------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // Setting the same z again keeps the node's place among its equals.
    if (z == localZOrder_) return;
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // No arrival number is needed without a parent, since insertChild hands out a new one.
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        logWarning("reorderChild: not a child of this node; ignored");
        return;
    }
    child->localZOrder_ = localZOrder;
    // The new number puts the child after its equals. With A, B and C all at z 0, moving A to 1
    // and back to 0 gives the order B, C, A.
    child->orderOfArrival_ = nextArrival();
    // Sorting waits until the next visit or recursive search, so many changes in one frame cost
    // one sort.
    reorderDirty_ = true;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), drawsBefore);
    reorderDirty_ = false;
}

// --- geometry -------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformDirty_ = true;
}

// The fraction is turned into points once and not kept: 0.5 of a parent 200 wide gives x = 100,
// and resizing the parent later does not move the node. Call it after adding the node.
void Node::setNormalizedPosition(const Vec2& fraction) {
    Size parent = parent_ ? parent_->contentSize_ : Size{};
    setPosition({fraction.x * parent.width, fraction.y * parent.height});
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}

// The result is cached and rebuilt only when a setter has raised transformDirty_. The cache holds
// nothing of the ancestors, so moving a parent leaves it valid.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // Translate to the position, rotate and skew around the anchor, scale, then move the anchor
    // point to the origin: p' = T(pos) * R * K * S * T(-anchor) * p. A node that ignores its anchor
    // for positioning puts its corner (not its anchor) at the position.
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = position_;
    // This cancels the shift by -anchor at the end of the chain. With an anchor of (50, 25) points
    // and position (10, 10), pos becomes (60, 35), and the corner of an unrotated, unscaled node
    // lands on (10, 10).
    if (ignoreAnchor_) pos += anchor;

    // The matrix below turns counter-clockwise for positive angles, hence the minus sign: a
    // rotation of 90 sends (1, 0) to (0, -1).
    float rad = -rotation_ * kDegToRad;  // clockwise degrees
    float cr = std::cos(rad), sr = std::sin(rad);
    AffineTransform rotation{cr, sr, -sr, cr, 0, 0};
    // Each skew shifts one axis in proportion to the other: with skewX at 45 degrees the point (0,
    // 10) moves to (10, 10).
    AffineTransform skew{1, std::tan(skewY_ * kDegToRad), std::tan(skewX_ * kDegToRad), 1, 0, 0};
    AffineTransform scale{scaleX_, 0, 0, scaleY_, 0, 0};
    AffineTransform toPos{1, 0, 0, 1, pos.x, pos.y};
    AffineTransform fromAnchor{1, 0, 0, 1, -anchor.x, -anchor.y};
    // The rightmost factor acts on a point first, so the order cannot be changed without moving
    // the pivot.
    transform_ = toPos * rotation * skew * scale * fromAnchor;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left because its transform applies after those below it.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

// The box is in the parent's coordinates and covers this node's content size only, not its
// children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- appearance -----------------------------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) {
    realOpacity_ = opacity;
    updateCascadeOpacity();
}

// Starts again from the parent's displayed value, or from 255 when there is no parent or it does
// not cascade.
void Node::updateCascadeOpacity() {
    std::uint8_t parentOpacity = 255;
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // The product is computed as int, so 255 * 255 does not overflow, and the division rounds
    // down: 128 under a parent at 128 gives 16384 / 255 = 64. The own value stays in realOpacity_,
    // so repeated updates do not add up.
    displayedOpacity_ = static_cast<std::uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // The switch decides what the children inherit; this node's own displayed opacity depends on
    // its parent and stays as it is.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateCascadeColor();
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled on its own; white leaves it unchanged, and 200 under a parent's 100
    // gives 78.
    displayedColor_ = {static_cast<std::uint8_t>(realColor_.r * parentColor.r / 255),
                       static_cast<std::uint8_t>(realColor_.g * parentColor.g / 255),
                       static_cast<std::uint8_t>(realColor_.b * parentColor.b / 255)};
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- life cycle -----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered by
    // insertChild at once. The running_ test below then keeps it from entering twice.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so that a child added by an exit callback is not entered
    // into a tree that is leaving.
    running_ = false;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    // Stopping the actions drops the action manager's hold, which may have been the last one.
    RefPtr<Node> keepAlive(this);
    // Only registrations are dropped here; the children stay attached and are cleaned up in turn.
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) child->cleanup();
}

// --- actions --------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and the resume in onEnter starts
    // it.
    Director::getInstance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance().getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { Director::getInstance().getActionManager().removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers ---------------------------------------------------------------------------------------

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, std::string key) {
    // The paused flag counts only for a target the scheduler has no timer entry for; otherwise the
    // entry's own state holds. Reusing a live key changes just the interval: the old callback,
    // repeat count and delay stay. The repeat count is of extra calls, so 2 means three calls.
    Director::getInstance().getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_,
                                                    std::move(key));
}

void Node::schedule(TimerCallback callback, float interval, std::string key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, std::move(key));
}

void Node::schedule(TimerCallback callback, std::string key) {
    // An interval of 0 means one call per frame, with the frame's time as argument.
    schedule(std::move(callback), 0.0f, kRepeatForever, 0.0f, std::move(key));
}

void Node::scheduleOnce(TimerCallback callback, float delay, std::string key) {
    // With repeat 0 the first call is also the last. The scheduler removes the timer before making
    // it, so the callback can schedule the same key again.
    schedule(std::move(callback), 0.0f, 0, delay, std::move(key));
}

void Node::unschedule(std::string_view key) { Director::getInstance().getScheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(std::string_view key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to this node, so it must be unscheduled before the node
    // goes; the destructor sees to that. A second call while one is scheduled changes nothing.
    Director::getInstance().getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_);
}

void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }

void Node::update(float) {}

// Acts on this node alone; children keep running unless they are paused themselves.
void Node::pause() {
    Director& director = Director::getInstance();
    director.getScheduler().pauseTarget(this);
    director.getActionManager().pauseTarget(this);
    director.getEventDispatcher().pauseEventListenersForTarget(this);
}

// Does not look at running_, and since onEnter calls it, a pause set by hand before entering is
// lifted then.
void Node::resume() {
    Director& director = Director::getInstance();
    director.getScheduler().resumeTarget(this);
    director.getActionManager().resumeTarget(this);
    director.getEventDispatcher().resumeEventListenersForTarget(this);
}

// --- drawing --------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) return;
    (void)parentDirty;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    // The two loops below rely on negative z coming first. Children at -1, 0 and 2 are drawn as
    // -1, this node, 0, 2.
    sortAllChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world, true);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, true);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::describe(NodeDescription&) const {}

// --- layout ---------------------------------------------------------------------------------------

void Node::setChildLayoutRule(Node* child, const ui::LayoutRule& rule) {
    if (!child) return;
    // Removing a child leaves its rule in the list, so rules of children that have left are
    // dropped here, before the search.
    std::erase_if(childRules_, [this](const auto& entry) { return entry.first->getParent() != this; });
    for (auto& entry : childRules_) {
        if (entry.first.get() == child) {
            entry.second = rule;
            return;
        }
    }
    if (child->getParent() == this) childRules_.emplace_back(child, rule);
}

// The parent is checked again because a departed child's rule stays until the next set. The
// pointer leads into the list, so do not keep it across setChildLayoutRule.
const ui::LayoutRule* Node::getChildLayoutRule(const Node* child) const {
    for (const auto& entry : childRules_)
        if (entry.first.get() == child && child->getParent() == this) return &entry.second;
    return nullptr;
}

}  // namespace qe
