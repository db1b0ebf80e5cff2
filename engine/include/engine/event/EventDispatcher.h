#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/Event.h"

namespace qe {

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Ordered with the scene graph by the node's drawing order; paused while the node is not
    // running, removed when it is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed priority: must not be 0 (0 is the scene graph's place in the order).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Entry points for backends: one touch at a time, in design points.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);

    // Input on or off (off while a transition runs): keys and touches are held back, custom events
    // still go through. A claimed touch that finishes while input is off is cancelled.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Listeners currently registered (any type); for tests and the soak's invariants.
    std::size_t listenerCount() const;
    // Whether a touch listener that would be called now is bound to `node` (scene-graph priority);
    // the simulator lists what a player could drag from it.
    bool hasLiveTouchListener(const Node* node) const;

private:
    void deliverClaimed(int id, Vec2 location, EventTouch::Phase phase);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace qe
