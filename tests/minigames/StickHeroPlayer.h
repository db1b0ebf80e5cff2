#pragma once

// A Stick Hero player for the tests: it reads the game's own state (the gap, the next ledge, the
// coin, the stick as it grows) and chooses its input a frame at a time, as a good human would. It
// aims the stick at the middle of the next ledge with a seeded aiming error (its own generator,
// never the game's), and flips under the stick for a coin when there is time to flip back. Not
// part of the game.
//
// stateHash condenses what the rules decide (score, shurikens, every ledge, stick and coin of the
// scrolling world, the ninja) into one number, so that a golden replay shows any change in them.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/scene/Node.h"
#include "minigames/stickhero/StickHero.h"
#include "minigames/stickhero/StickHeroGame.h"

namespace stickhero {

enum class Move { Wait, Down, Up, Tap };

class Bot {
public:
    // `aimError`: the standard deviation of the aim, in units (0 aims perfectly).
    explicit Bot(std::uint32_t seed, float aimError = 10.0f) : random_(seed), aim_(0.0f, aimError) {}

    Move decide(const StickHeroGame::View& v) {
        if (v.over) return Move::Wait;
        constexpr float kStep = StickHeroGame::kRunSpeed / 120.0f;
        if (holding_) {
            if (v.state != StickHero::kGrowing) {
                holding_ = false;
                return Move::Wait;
            }
            // Let go when one more growth would take the tip further from the aim.
            if (v.stickLength + StickHeroGame::kStickGrowth - wanted_ > wanted_ - v.stickLength) {
                holding_ = false;
                return Move::Up;
            }
            return Move::Wait;
        }
        if (v.state == StickHero::kStanding && !v.scrolling) {
            const float lo = v.targetX + StickHeroGame::kLandingInset;
            const float hi = v.targetX + v.targetWidth;
            const float stickX = v.ninjaX + 18.0f;
            wanted_ = (lo + hi) * 0.5f - stickX + aim_(random_);
            holding_ = true;
            return Move::Down;
        }
        if (v.state != StickHero::kRunning && v.state != StickHero::kUpsideDown) return Move::Wait;
        const float heroWidth = v.ninjaWidth * StickHero::kScale;
        const bool overGap = v.ninjaX >= v.currentX + v.currentWidth + heroWidth - 20.0f && v.ninjaX <= v.targetX;
        if (!overGap) return Move::Wait;
        if (v.state == StickHero::kRunning) {
            // Under the stick for a coin still ahead, when it can be reached well before the ledge.
            const bool coinAhead = v.hasCoin && v.ninjaX - heroWidth + 10.0f <= v.coinX + v.coinWidth / 2;
            const bool time = v.coinX - v.coinWidth / 2 + 6 * kStep < v.targetX;
            return coinAhead && time ? Move::Tap : Move::Wait;
        }
        // Upside down: back on top once the coin is taken, or before the ledge whatever happens.
        return !v.hasCoin || v.ninjaX + 4 * kStep >= v.targetX ? Move::Tap : Move::Wait;
    }

private:
    std::mt19937 random_;
    std::normal_distribution<float> aim_;
    bool holding_ = false;
    float wanted_ = 0.0f;
};

// FNV-1a over the rules' state, positions rounded to a thousandth.
inline std::uint64_t stateHash(const StickHeroGame& game) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto number = [&mix](double value) {
        const auto rounded = static_cast<std::int64_t>(std::llround(value * 1000.0));
        mix(&rounded, sizeof rounded);
    };
    const StickHeroGame::View v = game.view();
    number(v.score);
    number(v.shurikens);
    number(v.state);
    for (const qe::Node* child : game.container()->getChildren()) {
        mix(child->getName().data(), child->getName().size());
        number(child->getPositionX());
        number(child->getPositionY());
        number(child->getContentSize().width);
        number(child->getContentSize().height);
        number(child->getRotation());
    }
    number(game.container()->getPositionX());
    return h;
}

}  // namespace stickhero
