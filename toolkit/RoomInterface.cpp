/*
 * Climbs parent links, cross-casting each node, since RoomInterface is not itself a scene node.
 */
#include "toolkit/RoomInterface.h"

#include "engine/scene/Node.h"

namespace toolkit {

RoomInterface* roomBelow(qe::Node* node) {
    for (qe::Node* at = node; at; at = at->getParent())
        if (auto* room = dynamic_cast<RoomInterface*>(at)) return room;
    return nullptr;
}

}  // namespace toolkit
