#pragma once

// The base of the touchable controls (qe::ui): buttons, images, texts, text fields, panels,
// scroll and page views, loading bars. Plain drawing nodes that are not touchable (nine-slice
// pictures, progress timers, gradient layers) live in qe.
//
// Touches: the dispatcher does no hit test, so a touch-enabled widget claims a touch itself, and
// only when it is running, visible with all its ancestors, enabled, and the point lies inside its
// rectangle and inside every clipping panel around it. A claimed touch is swallowed by default
// (nothing behind the widget sees it). While a widget holds a touch, the scroll and page views
// around it see the same touch too (interceptTouchEvent), so a drag that starts on a button still
// scrolls; once the drag goes further than a small distance the button is let go and the release
// reports Canceled instead of Ended.
//
// Pictures and captions of a widget are "protected" nodes: drawn with it, not among its children,
// so getChildren(), name look-ups and dumps see only what the layout or the game added.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/LayoutRule.h"

namespace qe {

class EventListenerTouchOneByOne;
class Event;
class Touch;

namespace ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Where a picture name is looked up. Both kinds resolve a sprite frame first and then a file, so
// a wrong kind still finds the picture; the parameter is kept for the game's call sites.
enum class TextureResType { Local, Plist };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    ~Widget() override;
    const char* className() const override { return "Widget"; }

    // --- state ----------------------------------------------------------------------------------
    // A disabled widget takes no touches. Enabling or disabling also makes it bright or dark;
    // setBright afterwards changes only the look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Dark widgets show their disabled look (a button's disabled picture, or its normal picture
    // shaded grey).
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed look; set while a claimed touch is over the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // --- touches --------------------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Whether the widgets around this one (scroll and page views) see its touches.
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }

    // Began, Moved, then Ended (released over the widget) or Canceled.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // After Ended.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }
    bool hasTouchEventListener() const { return static_cast<bool>(touchCallback_); }
    bool hasClickEventListener() const { return static_cast<bool>(clickCallback_); }

    // The handler name the layout file gave this widget ("goClose") and its kind ("Click" or
    // "Touch"); kept even when the owner maps no operation to it, for tools and the simulator.
    const std::string& getCallbackName() const { return callbackName_; }
    void setCallbackName(std::string name) { callbackName_ = std::move(name); }
    const std::string& getCallbackType() const { return callbackType_; }
    void setCallbackType(std::string type) { callbackType_ = std::move(type); }

    // Whether a point in world space is inside the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping panel around the widget contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

    // Touch hooks, called by the widget's listener. Overridable: a dialog's root claims every
    // touch without a hit test so that nothing under it is touched.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant's touch, seen on its way up (scroll and page views act on it).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // --- layout ---------------------------------------------------------------------------------
    // A picture widget takes its picture's size until a size is set; then its picture is
    // stretched (or nine-sliced) to the size. ignoreContentAdaptWithSize(true) goes back to the
    // picture's size.
    void setContentSize(const Size& size) override;
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }

    // --- drawing --------------------------------------------------------------------------------
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    void onEnter() override;
    void onExit() override;

    Widget();

protected:
    // Pictures and captions drawn with the widget (after its own draw, before all its children),
    // in the widget's space, in z-order; they take the widget's displayed colour and opacity.
    void addProtectedChild(Node* node, int z = 0);
    void removeProtectedChild(Node* node);
    // Children drawn inside a clip (panels with clipping on, scroll and page views).
    virtual bool clipsChildren() const { return false; }
    // The look follows highlighted, bright and enabled.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void refreshPressState();
    // The content size changed; lay the pictures out again.
    virtual void onSizeChanged() {}
    // The size the widget takes while it ignores a set size (its picture's or text's size).
    virtual Size getAutoRenderSize() const { return getContentSize(); }
    // Applies the auto size when the widget follows it.
    void updateContentSizeFromRenderer();

    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    void propagateTouchEvent(TouchEventType type, Touch* touch);

    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool ignoreSize_ = false;
    bool hitted_ = false;

private:
    void registerListener();

    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::string callbackName_;
    std::string callbackType_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    std::vector<RefPtr<Node>> protected_;
    bool settingAutoSize_ = false;
};

// Layout helpers.
class Helper {
public:
    // Lays out the subtree again: each child follows the rule its parent keeps for it against the
    // parent's current size, then its own children follow, top down.
    static void doLayout(Node* root);
    // Depth-first search for a widget by name (the root included).
    static Widget* seekWidgetByName(Widget* root, std::string_view name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

}  // namespace ui
}  // namespace qe
