#pragma once

// A player for Flappy chicken that reads the game's view: it taps while the chick falls below a
// line just over the bottom of the next gap, unless the climb that tap gives would reach the gap's
// top. Used by the tests, the score benchmark and the monkey soak.

#include "minigames/flappy/ChickenGameLayer.h"

namespace flappy {

class Bot {
public:
    // `margin` is how far above the gap's bottom the chick is kept (points).
    explicit Bot(float margin = 16.0f) : margin_(margin) {}

    // Whether to tap now.
    bool decide(const ChickenGameLayer::View& v) const {
        if (v.dead) return false;
        if (!v.started) return true;
        const float half = v.chickHalfHeight;
        float bottom = v.groundTop, top = v.worldTop;
        if (v.hasGap) {
            bottom = v.gapBottom;
            top = v.gapTop;
        } else {
            bottom = v.worldTop * 0.35f;
            top = bottom + 300.0f;
        }
        const float low = bottom + half + margin_;
        if (v.chickVy > 0 || v.chickY >= low) return false;
        const float climb = v.nextFlapSpeed * v.nextFlapSpeed / (2.0f * -v.gravity);
        const bool reachesTop = v.chickY + climb + half > top - 3.0f;
        const bool aboutToHitBottom = v.chickY - half < bottom + 4.0f;
        return !reachesTop || aboutToHitBottom;
    }

private:
    float margin_;
};

}  // namespace flappy
