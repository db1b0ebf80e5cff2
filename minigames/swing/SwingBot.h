#pragma once

// A player for Swing chicken that reads the game's view: it keeps the chick halfway between the
// next row's two hammer heads (which swing together, so the way between them moves with them),
// reversing the pull whenever the pull would carry the chick past that
// point (its stopping distance counted). Used by the tests, the score benchmark and the monkey soak.

#include <cmath>

#include "minigames/swing/SW_ChickenGameLayer.h"

namespace swing {

class Bot {
public:
    // `band` is how far (points) the chick may drift past the target before the pull is reversed.
    explicit Bot(float band = 6.0f) : band_(band) {}

    // Whether to tap now.
    bool decide(const SW_ChickenGameLayer::View& v) const {
        if (v.over) return false;
        if (!v.started) return true;
        if (!v.active) return false;
        const float target = v.hasRow ? (v.headLeftX + v.headRightX) / 2 : v.width / 2;
        const float steer = SW_ChickenGameLayer::kPull * 32.0f;
        const float ahead = v.chickX - target + v.chickVx * std::fabs(v.chickVx) / (2 * steer);
        if (std::fabs(ahead) < band_) return false;
        const bool pullsRight = v.pull > 0;
        const bool wantsRight = ahead < 0;
        return pullsRight != wantsRight;
    }

private:
    float band_;
};

}  // namespace swing
