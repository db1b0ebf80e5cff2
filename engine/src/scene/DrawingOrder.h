#pragma once

// The order siblings are drawn in, shared by the node's sort and the event dispatcher's ordering
// of scene-graph listeners, so that touches reach nodes front to back exactly as they are drawn.

#include "engine/scene/Node.h"

namespace qe::scene_detail {

// By local z-order; equal z-orders in order of arrival (added or last reordered).
inline bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->orderOfArrival() < b->orderOfArrival();
}

}  // namespace qe::scene_detail
