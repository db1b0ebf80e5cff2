#pragma once

// A player for Shooter that reads the game's view: once the monster swings at its height it works
// out where the monster will be when a bullet fired now reaches it (the gun's turn, then the
// bullet's flight), and taps there, unless the monster turns back before then. Used by the tests,
// the score benchmark and the monkey soak.

#include <cmath>
#include <optional>

#include "engine/core/Types.h"
#include "minigames/shooter/Shootermini.h"

namespace shooter {

class Bot {
public:
    // Where to tap now, or nothing.
    std::optional<qe::Vec2> decide(const Shootermini::View& v) const {
        if (!v.canShoot || v.over || !v.hasMonster) return std::nullopt;
        if (std::fabs(v.monsterY - v.restY) > 0.5f) return std::nullopt;  // still coming in
        const float y = v.monsterY;
        const float rise = y - v.gunY;
        if (rise <= 1.0f) return std::nullopt;
        float x = v.monsterX, t = 0;
        for (int i = 0; i < 5; ++i) {
            const float angle = std::atan((x - v.width * 0.5f) / rise) * 57.2957795f;
            const float turn = std::fabs(v.gunRotation - angle) / 360.0f;
            const float dx = x - v.gunX;
            t = turn + std::sqrt(dx * dx + rise * rise) / v.bulletSpeed + kSlack;
            x = v.monsterX + v.monsterVx * t;
        }
        if (t > v.legLeft - kSlack) return std::nullopt;  // it turns back before the bullet is there
        return qe::Vec2{x, y};
    }

private:
    static constexpr float kSlack = 1.0f / 60;
};

}  // namespace shooter
