#pragma once

// A player for Jump Up that reads the runners' distance: the big runner jumps (the small one could
// not clear it) so that the two meet at the top of its jump. Used by the tests, the score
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
        if (gap > closing * (v.jumpTime * 0.5f + kLateFrames / 120)) return std::nullopt;
        return v.bigIsLeft;
    }

private:
    // A tap decided after a frame is taken at the start of the next, and the jump moves the runner
    // from the frame after: one frame late, which the tight box bodies (without the shape file) do
    // not forgive.
    static constexpr float kLateFrames = 1;
};

}  // namespace jumpup
