/*
 * Turns frame times into progress from 0 to 1 for update(), or a single update(1) for instant
 * actions, with startWithTarget() resetting the state for each run.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qe {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

// originalTarget_ stays set.
void Action::stop() { target_ = nullptr; }

void ActionInterval::initWithDuration(float duration) {
    // Zero, negative and NaN durations become epsilon, so step() never divides by zero.
    duration_ = duration > 0.0f ? duration : std::numeric_limits<float>::epsilon();
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    // The first step ignores dt: with duration 1 and dt 0.5, progress runs 0, 0.5, 1.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    // A zero-length action (stored as the smallest duration) is done on its first step.
    done_ = duration_ <= std::numeric_limits<float>::epsilon() || timeReached(elapsed_, duration_);
    update(done_ ? 1.0f : std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace qe
