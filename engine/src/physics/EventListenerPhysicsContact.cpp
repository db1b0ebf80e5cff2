/*
 * Wraps a begin and a separate callback into one listener for the world's contact event and picks
 * between them by the event code.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "physics/PhysicsInternal.h"

namespace qe {

EventListenerCustom* EventListenerPhysicsContact::create(BeginCallback onBegin, SeparateCallback onSeparate) {
    auto deliver = [onBegin = std::move(onBegin), onSeparate = std::move(onSeparate)](EventCustom* event) {
        auto* contact = static_cast<PhysicsContact*>(event->getUserData());
        // Compares the pointer before anything is read through it, so a foreign payload is not
        // touched.
        if (!contact || contact != physics::currentContact()) return;
        // A scene-graph listener hears its own scene's world only.
        if (const Node* node = event->getCurrentTarget()) {
            const PhysicsWorld* world = contact->getWorld();
            if (!world || !node->isInSubtreeOf(world->getScene())) return;
        }
        if (contact->getEventCode() == PhysicsContact::EventCode::Begin) {
            // Only a begin callback that returns false refuses the contact; without one, the
            // contact goes ahead.
            if (onBegin && !onBegin(*contact)) contact->refuseSolve();
        } else if (onSeparate) {
            onSeparate(*contact);
        }
    };
    return EventListenerCustom::create(PhysicsWorld::kContactEventName, std::move(deliver));
}

}  // namespace qe
