#pragma once

// The scene-graph node: a transform, a colour and opacity that can cascade to children, a sorted
// list of retained children, and the node's share of the scheduler, the action manager and the
// event dispatcher.
//
// Life cycle: a node is "running" between onEnter and onExit, which the director calls down the
// tree when a scene starts or stops and a parent calls when a child is added to or removed from a
// running tree. A node that is not running keeps its actions, timers and listeners paused. Removal
// with clean-up stops them for good.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/LayoutRule.h"

namespace qe {

class Action;
class Scene;
class Renderer;

// What `dump tree` and tests read off a node beyond its generic properties.
struct NodeDescription {
    std::string text;       // a label's or text widget's string
    std::string picture;    // a sprite's frame or file name
    std::string animation;  // the file of an animation object
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // --- identity -------------------------------------------------------------------------------
    virtual const char* className() const { return "Node"; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // --- tree -----------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, std::string name);
    // Removal during the child's own callback or an action is safe: the child is kept alive until
    // the end of the frame by the deferred-release pool.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <typename T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Depth-first search of the whole subtree (this node excluded), children in drawing order.
    Node* findChildRecursive(std::string_view name) const;
    // The scene this node is in, or null.
    Scene* getScene() const;
    // Whether `root` is this node or one of its ancestors.
    bool isInSubtreeOf(const Node* root) const;

    // --- layout ---------------------------------------------------------------------------------
    // The rule a child follows when this node is laid out again (ui::Helper::doLayout), kept while
    // it is this node's child.
    void setChildLayoutRule(Node* child, const ui::LayoutRule& rule);
    const ui::LayoutRule* getChildLayoutRule(const Node* child) const;

    // --- ordering -------------------------------------------------------------------------------
    // Children are drawn (and touch listeners of the scene graph ordered) by local z-order;
    // equal z-orders keep the order in which they were added or last reordered.
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    void reorderChild(Node* child, int localZOrder);
    // Sorts the children if an add or a reorder left them unsorted.
    void sortAllChildren();

    // --- geometry -------------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    // Position given as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& fraction);

    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // Scenes and layers ignore their anchor for positioning: their origin is their corner.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchor_ = ignore;
        transformDirty_ = true;
    }

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float s) {
        scaleX_ = s;
        transformDirty_ = true;
    }
    virtual void setScaleY(float s) {
        scaleY_ = s;
        transformDirty_ = true;
    }

    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees) {
        rotation_ = degrees;
        transformDirty_ = true;
    }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setSkewX(float degrees) {
        skewX_ = degrees;
        transformDirty_ = true;
    }
    void setSkewY(float degrees) {
        skewY_ = degrees;
        transformDirty_ = true;
    }

    // Parent space <- node space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(const Vec2& local) const {
        return convertToWorldSpace(local + getAnchorPointInPoints());
    }
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance -----------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }

    std::uint8_t getOpacity() const { return realOpacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setOpacity(std::uint8_t opacity);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    // Called by the parent with its displayed opacity (when it cascades).
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);

    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setColor(const Color3B& color);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Whether this node and every ancestor is visible.
    bool isVisibleInTree() const;
    // `color` times the displayed colour and `alpha` times the displayed opacity (255 is one): how
    // a node that draws colours of its own (a gradient, a background, a text) shades them.
    Color4B displayedTint(const Color3B& color, std::uint8_t alpha) const {
        return {static_cast<std::uint8_t>(color.r * displayedColor_.r / 255),
                static_cast<std::uint8_t>(color.g * displayedColor_.g / 255),
                static_cast<std::uint8_t>(color.b * displayedColor_.b / 255),
                static_cast<std::uint8_t>(alpha * displayedOpacity_ / 255)};
    }

    // --- life cycle -----------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action, timer and listener of this node and its subtree for good.
    virtual void cleanup();

    // --- actions --------------------------------------------------------------------------------
    // Starts the action on this node and returns it. It is stepped only while the node runs.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers ---------------------------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    // `interval` 0 runs every frame; `repeat` r fires r + 1 times (kRepeatForever for always);
    // `delay` postpones the first call. Scheduling a key again only changes its interval.
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, std::string key);
    void schedule(TimerCallback callback, float interval, std::string key);
    void schedule(TimerCallback callback, std::string key);  // every frame
    void scheduleOnce(TimerCallback callback, float delay, std::string key);
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;
    // The per-frame update(dt), stepped after actions.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses or resumes this node's actions, timers and listeners (not its children's).
    void pause();
    void resume();

    // --- drawing --------------------------------------------------------------------------------
    // Visits the subtree in drawing order: children with negative z, this node, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    virtual void describe(NodeDescription& out) const;

    // Order of arrival among siblings, for a stable sort; exposed for the event dispatcher.
    std::uint64_t orderOfArrival() const { return orderOfArrival_; }

    // Constructors are public so that the shared factory can reach every subclass; game code
    // creates nodes through their static create functions.
    Node();
    virtual bool init() { return true; }

protected:
    template <typename T, typename... Args>
    static T* createWithInit(Args&&... args) {
        T* node = new T(std::forward<Args>(args)...);
        if (!node->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

private:
    // What every addChild comes down to: refuses a null child, one with a parent or an ancestor of
    // this node (one log line), else retains it and enters it when this node runs.
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void setParent(Node* parent) { parent_ = parent; }
    void updateCascadeOpacity();
    void updateCascadeColor();

    std::string name_;
    int tag_ = kInvalidTag;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained
    std::vector<std::pair<RefPtr<Node>, ui::LayoutRule>> childRules_;
    bool reorderDirty_ = false;
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f, skewX_ = 0.0f, skewY_ = 0.0f;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    std::uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool running_ = false;
};

// Repeat count meaning "forever" for timers.
inline constexpr unsigned kRepeatForever = 0xfffffffeu;

}  // namespace qe
