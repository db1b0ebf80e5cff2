#pragma once

// Contact callbacks, registered with the event dispatcher like any listener:
//
//     auto* listener = qe::EventListenerPhysicsContact::create(
//         [this](qe::PhysicsContact& contact) { return onContactBegin(contact); });
//     director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
//
// With a scene-graph priority the listener hears the world of its node's scene only, and like
// other listeners it is paused while its node is off stage and removed when the node is cleaned
// up. With a fixed priority it hears every world.
//
// The world delivers contacts after its step, never from inside the simulation, so a callback may
// change anything (remove bodies, nodes, scenes). The begin callback's answer decides whether the
// contact is solved: false lets the two pass through each other for as long as they touch. The
// answer comes after the step in which they met, so solving starts one step (1/120 s) late.

#include <functional>

#include "engine/event/Event.h"
#include "engine/physics/PhysicsContact.h"

namespace qe {

class EventListenerPhysicsContact {
public:
    using BeginCallback = std::function<bool(PhysicsContact&)>;
    using SeparateCallback = std::function<void(PhysicsContact&)>;

    // A listener for EventDispatcher::addEventListenerWith...Priority.
    static EventListenerCustom* create(BeginCallback onBegin, SeparateCallback onSeparate = {});

    EventListenerPhysicsContact() = delete;
};

}  // namespace qe
