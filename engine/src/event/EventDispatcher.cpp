#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace qe {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return static_cast<EventListenerTouchOneByOne*>((new EventListenerTouchOneByOne)->autorelease());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return static_cast<EventListenerKeyboard*>((new EventListenerKeyboard)->autorelease());
}

EventListenerCustom* EventListenerCustom::create(std::string eventName, std::function<void(EventCustom*)> callback) {
    return static_cast<EventListenerCustom*>(
        (new EventListenerCustom(std::move(eventName), std::move(callback)))->autorelease());
}

namespace {

// Drawing order of two nodes in one tree: true when `a` is drawn after `b` (so is in front).
// Compares the paths from the root: at the first differing ancestor the sibling order decides;
// an ancestor is drawn before its descendants with z >= 0 and after those with z < 0.
bool isInFront(const Node* a, const Node* b) {
    std::vector<const Node*> pa, pb;
    for (const Node* n = a; n; n = n->getParent()) pa.push_back(n);
    for (const Node* n = b; n; n = n->getParent()) pb.push_back(n);
    std::reverse(pa.begin(), pa.end());
    std::reverse(pb.begin(), pb.end());
    if (pa.front() != pb.front()) return false;  // different trees: keep registration order
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return pb[i]->getLocalZOrder() < 0;  // a is an ancestor of b
    if (i == pb.size()) return pa[i]->getLocalZOrder() >= 0;  // b is an ancestor of a
    const Node* x = pa[i];
    const Node* y = pb[i];
    if (x->getLocalZOrder() != y->getLocalZOrder()) return x->getLocalZOrder() > y->getLocalZOrder();
    return x->orderOfArrival() > y->orderOfArrival();
}

}  // namespace

struct EventDispatcher::Impl {
    // Every listener in registration order; they are retained here.
    std::vector<RefPtr<EventListener>> listeners;
    // Touch id -> the listeners that claimed it, in the order they claimed.
    std::unordered_map<int, std::vector<RefPtr<EventListener>>> claims;
    std::unordered_map<int, RefPtr<Touch>> touches;
    std::uint64_t registrationCounter = 0;
    std::unordered_map<const EventListener*, std::uint64_t> registrationOrder;

    void add(EventListener* listener) {
        listener->setRegistered(true);
        listeners.emplace_back(listener);
        registrationOrder[listener] = registrationCounter++;
    }

    // The listeners of `type` in delivery order, as a snapshot that survives removals.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const {
        std::vector<RefPtr<EventListener>> negative, graph, positive;
        for (const auto& l : listeners) {
            if (l->getType() != type || !l->isRegistered()) continue;
            if (l->getSceneGraphNode())
                graph.push_back(l);
            else if (l->getFixedPriority() < 0)
                negative.push_back(l);
            else
                positive.push_back(l);
        }
        auto byPriority = [this](const auto& x, const auto& y) {
            if (x->getFixedPriority() != y->getFixedPriority()) return x->getFixedPriority() < y->getFixedPriority();
            return registrationOrder.at(x.get()) < registrationOrder.at(y.get());
        };
        std::stable_sort(negative.begin(), negative.end(), byPriority);
        std::stable_sort(positive.begin(), positive.end(), byPriority);
        std::stable_sort(graph.begin(), graph.end(), [](const auto& x, const auto& y) {
            return isInFront(x->getSceneGraphNode(), y->getSceneGraphNode());
        });
        negative.insert(negative.end(), graph.begin(), graph.end());
        negative.insert(negative.end(), positive.begin(), positive.end());
        return negative;
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->isRegistered()) {
        logWarning("event listener added twice; ignored");
        return;
    }
    listener->setSceneGraphNode(node);
    listener->setFixedPriority(0);
    listener->setPaused(!node->isRunning());
    impl_->add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->isRegistered()) {
        logWarning("event listener added twice; ignored");
        return;
    }
    if (fixedPriority == 0) {
        logWarning("fixed priority 0 is reserved for scene-graph listeners; using 1");
        fixedPriority = 1;
    }
    listener->setSceneGraphNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    impl_->add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto& list = impl_->listeners;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end()) return;
    listener->setRegistered(false);
    listener->setSceneGraphNode(nullptr);
    impl_->registrationOrder.erase(listener);
    for (auto& [id, claimants] : impl_->claims) std::erase(claimants, listener);
    list.erase(it);
}

namespace {

bool isInSubtree(const Node* node, const Node* root) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<EventListener*> doomed;
    for (const auto& l : impl_->listeners) {
        Node* n = l->getSceneGraphNode();
        if (n && (n == target || (recursive && isInSubtree(n, target)))) doomed.push_back(l.get());
    }
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    for (const auto& l : impl_->listeners)
        if (l->getType() == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName)
            doomed.push_back(l.get());
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> all;
    all.swap(impl_->listeners);
    for (auto& l : all) {
        l->setRegistered(false);
        l->setSceneGraphNode(nullptr);
    }
    impl_->claims.clear();
    impl_->touches.clear();
    impl_->registrationOrder.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    for (const auto& l : impl_->listeners) {
        Node* n = l->getSceneGraphNode();
        if (n && (n == target || (recursive && isInSubtree(n, target)))) l->setPaused(true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    for (const auto& l : impl_->listeners) {
        Node* n = l->getSceneGraphNode();
        if (n && (n == target || (recursive && isInSubtree(n, target)))) l->setPaused(false);
    }
}

std::size_t EventDispatcher::listenerCount() const { return impl_->listeners.size(); }

namespace {

// A listener can be called when it is still registered, enabled, not paused, and (for a
// scene-graph listener) its node is visible in a running tree.
bool isLive(const EventListener& l) {
    if (!l.isRegistered() || !l.isEnabled() || l.isPaused()) return false;
    if (Node* n = l.getSceneGraphNode()) return n->isRunning();
    return true;
}

}  // namespace

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    switch (event->getType()) {
        case Event::Type::Custom: {
            auto* custom = static_cast<EventCustom*>(event);
            for (auto& l : impl_->ordered(EventListener::Type::Custom)) {
                auto* listener = static_cast<EventListenerCustom*>(l.get());
                if (!isLive(*listener) || listener->getEventName() != custom->getEventName()) continue;
                event->setCurrentTarget(listener->getSceneGraphNode());
                if (listener->onEvent) listener->onEvent(custom);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::Keyboard: {
            auto* key = static_cast<EventKeyboard*>(event);
            for (auto& l : impl_->ordered(EventListener::Type::Keyboard)) {
                auto* listener = static_cast<EventListenerKeyboard*>(l.get());
                if (!isLive(*listener)) continue;
                event->setCurrentTarget(listener->getSceneGraphNode());
                auto& cb = key->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
                if (cb) cb(key->getKeyCode(), event);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::Touch:
            logWarning("touch events are delivered through touchBegan/Moved/Ended");
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    // Custom events go through even while touches are disabled by a transition.
    bool wasEnabled = enabled_;
    enabled_ = true;
    dispatchEvent(&event);
    enabled_ = wasEnabled;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    RefPtr<Touch> touch = makeAutoreleased<Touch>(id, location);
    impl_->touches[id] = touch;
    impl_->claims.erase(id);
    EventTouch event(EventTouch::Phase::Began);
    for (auto& l : impl_->ordered(EventListener::Type::TouchOneByOne)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!isLive(*listener) || !listener->onTouchBegan) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        bool claimed = listener->onTouchBegan(touch.get(), &event);
        if (claimed && listener->isRegistered()) {
            impl_->claims[id].push_back(l);
            if (listener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
}

namespace {

using TouchCallback = std::function<void(Touch*, Event*)> EventListenerTouchOneByOne::*;

}  // namespace

void EventDispatcher::deliverClaimed(int id, Vec2 location, int phase) {
    auto t = impl_->touches.find(id);
    if (t == impl_->touches.end()) return;
    RefPtr<Touch> touch = t->second;
    touch->moveTo(location);
    auto ph = static_cast<EventTouch::Phase>(phase);
    bool finished = ph != EventTouch::Phase::Moved;
    std::vector<RefPtr<EventListener>> claimants;
    if (auto c = impl_->claims.find(id); c != impl_->claims.end()) {
        claimants = c->second;
        if (finished) impl_->claims.erase(c);
    }
    if (finished) impl_->touches.erase(id);
    // A cancel always reaches the claimants (the touch is gone); moves and ends wait for touches
    // to be enabled again.
    if (!enabled_ && ph != EventTouch::Phase::Cancelled) return;
    TouchCallback member = ph == EventTouch::Phase::Moved   ? &EventListenerTouchOneByOne::onTouchMoved
                           : ph == EventTouch::Phase::Ended ? &EventListenerTouchOneByOne::onTouchEnded
                                                            : &EventListenerTouchOneByOne::onTouchCancelled;
    EventTouch event(ph);
    for (auto& l : claimants) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!isLive(*listener) || !(listener->*member)) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        (listener->*member)(touch.get(), &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    deliverClaimed(id, location, static_cast<int>(EventTouch::Phase::Moved));
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    deliverClaimed(id, location, static_cast<int>(EventTouch::Phase::Ended));
}

void EventDispatcher::touchCancelled(int id, Vec2 location) {
    deliverClaimed(id, location, static_cast<int>(EventTouch::Phase::Cancelled));
}

void EventDispatcher::keyPressed(KeyCode code) {
    EventKeyboard event(code, true);
    dispatchEvent(&event);
}

void EventDispatcher::keyReleased(KeyCode code) {
    EventKeyboard event(code, false);
    dispatchEvent(&event);
}

}  // namespace qe
