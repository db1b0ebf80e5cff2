#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "scene/DrawingOrder.h"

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

using scene_detail::drawsBefore;

// Walks the tree under `node` in drawing order (children with negative z, the node, the other
// children) and numbers each node found in `index`, from `counter` up. Returns false once every
// node of `index` is numbered, to stop the walk early.
bool numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& index, std::size_t& counter,
                          std::size_t& left) {
    auto visitSelf = [&] {
        if (auto it = index.find(node); it != index.end()) {
            it->second = counter++;
            if (--left == 0) return false;
        }
        return true;
    };
    const std::vector<Node*>& live = node->getChildren();
    // The children may be waiting for their sort; sort a copy rather than the node's own list,
    // which a caller up the stack may be iterating.
    std::vector<Node*> sortedCopy;
    const std::vector<Node*>* children = &live;
    if (!std::is_sorted(live.begin(), live.end(), drawsBefore)) {
        sortedCopy = live;
        std::sort(sortedCopy.begin(), sortedCopy.end(), drawsBefore);
        children = &sortedCopy;
    }
    std::size_t i = 0;
    for (; i < children->size() && (*children)[i]->getLocalZOrder() < 0; ++i)
        if (!numberInDrawingOrder((*children)[i], index, counter, left)) return false;
    if (!visitSelf()) return false;
    for (; i < children->size(); ++i)
        if (!numberInDrawingOrder((*children)[i], index, counter, left)) return false;
    return true;
}

const Node* rootOf(const Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

struct EventDispatcher::Impl {
    // Every listener in registration order; they are retained here.
    std::vector<RefPtr<EventListener>> listeners;
    // The scene-graph listeners of each node, so that a node's enter, exit and clean-up (which run
    // for every node of a tree) cost no search of every listener.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    // Touch id -> the listeners that claimed it, in the order they claimed.
    std::unordered_map<int, std::vector<RefPtr<EventListener>>> claims;
    std::unordered_map<int, RefPtr<Touch>> touches;

    void add(EventListener* listener) {
        listener->setRegistered(true);
        listeners.emplace_back(listener);
        if (Node* node = listener->getSceneGraphNode()) byNode[node].push_back(listener);
    }

    void forgetNode(EventListener* listener) {
        Node* node = listener->getSceneGraphNode();
        if (!node) return;
        if (auto it = byNode.find(node); it != byNode.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) byNode.erase(it);
        }
        listener->setSceneGraphNode(nullptr);
    }

    // The listeners of `type` that `wanted` accepts, in delivery order, as a snapshot that
    // survives removals: fixed priorities below 0 (lowest first), scene-graph listeners front to
    // back, fixed priorities above 0. Equal places keep registration order (the sorts are stable
    // and `listeners` is in registration order).
    template <typename Wanted>
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type, Wanted wanted) const {
        std::vector<RefPtr<EventListener>> negative, positive;
        std::vector<EventListener*> graph;
        for (const auto& l : listeners) {
            if (l->getType() != type || !l->isRegistered() || !wanted(*l)) continue;
            if (Node* node = l->getSceneGraphNode()) {
                // A node off the stage hears nothing, so it needs no place in the order.
                if (node->isRunning()) graph.push_back(l.get());
            } else if (l->getFixedPriority() < 0) {
                negative.push_back(l);
            } else {
                positive.push_back(l);
            }
        }
        auto byPriority = [](const auto& x, const auto& y) { return x->getFixedPriority() < y->getFixedPriority(); };
        std::stable_sort(negative.begin(), negative.end(), byPriority);
        std::stable_sort(positive.begin(), positive.end(), byPriority);

        if (graph.size() > 1) {
            // Number the listeners' nodes by one walk of each tree in drawing order, then put the
            // node drawn last first. Trees are taken in the order their first listener registered.
            std::unordered_map<const Node*, std::size_t> index;
            std::vector<const Node*> roots;
            for (EventListener* l : graph) {
                if (!index.emplace(l->getSceneGraphNode(), 0).second) continue;
                const Node* root = rootOf(l->getSceneGraphNode());
                if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
            }
            std::size_t counter = 0, left = index.size();
            for (const Node* root : roots)
                if (!numberInDrawingOrder(root, index, counter, left)) break;
            std::unordered_map<const Node*, std::size_t> rootRank;
            for (std::size_t r = 0; r < roots.size(); ++r) rootRank[roots[r]] = r;
            struct Keyed {
                std::size_t tree, drawn;
                EventListener* listener;
            };
            std::vector<Keyed> keyed;
            keyed.reserve(graph.size());
            for (EventListener* l : graph) {
                const Node* node = l->getSceneGraphNode();
                keyed.push_back({rootRank[rootOf(node)], index[node], l});
            }
            std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
                if (x.tree != y.tree) return x.tree < y.tree;
                return x.drawn > y.drawn;
            });
            for (std::size_t k = 0; k < keyed.size(); ++k) graph[k] = keyed[k].listener;
        }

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
    if (!listener || !listener->isRegistered()) return;
    auto& list = impl_->listeners;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end()) return;
    // Hold it: the list may have had the last reference, and the caller may be its own callback.
    RefPtr<EventListener> keep = *it;
    listener->setRegistered(false);
    impl_->forgetNode(listener);
    for (auto& [id, claimants] : impl_->claims) std::erase(claimants, listener);
    list.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<EventListener*> doomed;
    if (recursive) {
        for (const auto& l : impl_->listeners)
            if (Node* n = l->getSceneGraphNode(); n && n->isInSubtreeOf(target)) doomed.push_back(l.get());
    } else if (auto it = impl_->byNode.find(target); it != impl_->byNode.end()) {
        doomed = it->second;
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
    impl_->byNode.clear();
    impl_->claims.clear();
    impl_->touches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (recursive) {
        for (const auto& l : impl_->listeners)
            if (Node* n = l->getSceneGraphNode(); n && n->isInSubtreeOf(target)) l->setPaused(true);
    } else if (auto it = impl_->byNode.find(target); it != impl_->byNode.end()) {
        for (EventListener* l : it->second) l->setPaused(true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (recursive) {
        for (const auto& l : impl_->listeners)
            if (Node* n = l->getSceneGraphNode(); n && n->isInSubtreeOf(target)) l->setPaused(false);
    } else if (auto it = impl_->byNode.find(target); it != impl_->byNode.end()) {
        for (EventListener* l : it->second) l->setPaused(false);
    }
}

std::size_t EventDispatcher::listenerCount() const { return impl_->listeners.size(); }

namespace {

// A listener can be called when it is still registered, enabled, not paused, and (for a
// scene-graph listener) its node is running. Visibility is the listener's own business: widgets
// check it in their own hit test.
bool isLive(const EventListener& l) {
    if (!l.isRegistered() || !l.isEnabled() || l.isPaused()) return false;
    if (Node* n = l.getSceneGraphNode()) return n->isRunning();
    return true;
}

}  // namespace

bool EventDispatcher::hasLiveTouchListener(const Node* node) const {
    auto it = impl_->byNode.find(node);
    if (it == impl_->byNode.end()) return false;
    for (const EventListener* l : it->second)
        if (l->getType() == EventListener::Type::TouchOneByOne && isLive(*l)) return true;
    return false;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    // Switching input off (during a transition) holds back keys and touches, not custom events.
    if (!enabled_ && event->getType() != Event::Type::Custom) return;
    switch (event->getType()) {
        case Event::Type::Custom: {
            auto* custom = static_cast<EventCustom*>(event);
            auto sameName = [custom](const EventListener& l) {
                return static_cast<const EventListenerCustom&>(l).getEventName() == custom->getEventName();
            };
            for (auto& l : impl_->ordered(EventListener::Type::Custom, sameName)) {
                auto* listener = static_cast<EventListenerCustom*>(l.get());
                if (!isLive(*listener)) continue;
                event->setCurrentTarget(listener->getSceneGraphNode());
                if (listener->onEvent) listener->onEvent(custom);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::Keyboard: {
            auto* key = static_cast<EventKeyboard*>(event);
            for (auto& l : impl_->ordered(EventListener::Type::Keyboard, [](const EventListener&) { return true; })) {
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
    dispatchEvent(&event);
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    if (impl_->touches.count(id)) {
        // A begin for a finger that never ended: its claimants let go of the old touch first.
        logWarning("touch %d began again without ending; the earlier one is cancelled", id);
        touchCancelled(id, impl_->touches[id]->getLocation());
    }
    RefPtr<Touch> touch = makeAutoreleased<Touch>(id, location);
    impl_->touches[id] = touch;
    impl_->claims.erase(id);
    EventTouch event(EventTouch::Phase::Began);
    auto hasBegan = [](const EventListener& l) {
        return static_cast<bool>(static_cast<const EventListenerTouchOneByOne&>(l).onTouchBegan);
    };
    for (auto& l : impl_->ordered(EventListener::Type::TouchOneByOne, hasBegan)) {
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

void EventDispatcher::deliverClaimed(int id, Vec2 location, EventTouch::Phase phase) {
    auto t = impl_->touches.find(id);
    if (t == impl_->touches.end()) return;
    RefPtr<Touch> touch = t->second;
    touch->moveTo(location);
    bool finished = phase != EventTouch::Phase::Moved;
    std::vector<RefPtr<EventListener>> claimants;
    if (auto c = impl_->claims.find(id); c != impl_->claims.end()) {
        claimants = c->second;
        if (finished) impl_->claims.erase(c);
    }
    if (finished) impl_->touches.erase(id);
    if (!enabled_) {
        // While input is off, moves are dropped and a finished touch reaches its claimants as a
        // cancel: they must not act on it, but must not be left holding it either.
        if (!finished) return;
        phase = EventTouch::Phase::Cancelled;
    }
    TouchCallback member = phase == EventTouch::Phase::Moved   ? &EventListenerTouchOneByOne::onTouchMoved
                           : phase == EventTouch::Phase::Ended ? &EventListenerTouchOneByOne::onTouchEnded
                                                               : &EventListenerTouchOneByOne::onTouchCancelled;
    EventTouch event(phase);
    for (auto& l : claimants) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!isLive(*listener) || !(listener->*member)) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        (listener->*member)(touch.get(), &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location) { deliverClaimed(id, location, EventTouch::Phase::Moved); }

void EventDispatcher::touchEnded(int id, Vec2 location) { deliverClaimed(id, location, EventTouch::Phase::Ended); }

void EventDispatcher::touchCancelled(int id, Vec2 location) {
    deliverClaimed(id, location, EventTouch::Phase::Cancelled);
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
