/*
 * Animates the percentage of a node that is also a ProgressTarget. The cast is made once in
 * startWithTarget and the result kept in progress_ for the updates; on any other node the action
 * warns once per start and then runs its time without effect. ProgressTo begins at the percentage
 * found on the node, while ProgressFromTo brings its own start.
 */
#include "engine/action/ProgressActions.h"

#include "action/ActionMath.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace qe {
namespace {

ProgressTarget* progressOf(Node* target, const char* action) {
    auto* progress = dynamic_cast<ProgressTarget*>(target);
    if (!progress && target) logWarning("%s: a %s shows no percentage; nothing to do", action, target->className());
    return progress;
}

}  // namespace

using action_detail::lerp;

ProgressTo::ProgressTo(float duration, float percentage) : to_(percentage) { initWithDuration(duration); }

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return makeAutoreleased<ProgressTo>(duration, percentage);
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    progress_ = progressOf(target, "ProgressTo");
    // Read at each start, so a repeated or cloned action begins at the percentage then shown.
    from_ = progress_ ? progress_->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    if (target_ && progress_) progress_->setPercentage(lerp(from_, to_, t));
}

ProgressFromTo::ProgressFromTo(float duration, float fromPercentage, float toPercentage)
    : from_(fromPercentage), to_(toPercentage) {
    initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return makeAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

// Both ends are known from creation, so swapping them is enough; nothing captured from a node is
// involved.
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike ProgressTo, the node's current percentage is not read; the first update jumps to the
    // blend from from_.
    progress_ = progressOf(target, "ProgressFromTo");
}

void ProgressFromTo::update(float t) {
    if (target_ && progress_) progress_->setPercentage(lerp(from_, to_, t));
}

}  // namespace qe
