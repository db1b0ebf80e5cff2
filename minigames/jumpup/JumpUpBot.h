#pragma once

// A player for Jump Up that reads the runners' distance: the big runner jumps (the small one could
// not clear it) when the two would meet at the top of its jump. Used by the tests, the score
// benchmark and the monkey soak.

#include <optional>

#include "minigames/jumpup/HeadJump.h"

namespace jumpup {

class Bot {
public:
    // The side to tap now (true: the left half), or nothing.
    std::optional<bool> decide(const HeadJump::View& v) const {
        if (v.collided || v.passed || v.runTime <= 0 || v.jumpTime <= 0) return std::nullopt;
        if (v.bigIsLeft ? v.leftUsed : v.rightUsed) return std::nullopt;
        const float gap = v.rightX - v.leftX;
        const float closing = v.runDistance / v.runTime + v.jumpDistance / v.jumpTime;
        if (gap > closing * v.jumpTime * 0.5f) return std::nullopt;
        return v.bigIsLeft;
    }
};

}  // namespace jumpup
