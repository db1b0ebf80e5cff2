/*
 * Animates a node's position, scale, rotation and skew. startWithTarget captures the node's value
 * and works out the goal where it depends on that value, and update writes the blend for time t.
 * The relative actions keep their delta or factor apart from the goal, so a clone or a new start
 * works from the node as it then stands. Moves and jumps also take in position changes made by
 * others while they run; scale, rotation and skew overwrite such changes.
 */
#include "engine/action/TransformActions.h"

#include <algorithm>
#include <cmath>

#include "action/ActionMath.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace qe {

using action_detail::lerp;

namespace {

// Moves and jumps stack: whatever moved the node since the action's last step (another move, a
// direct set) first shifts the action's start; `place` then says where the node goes from there.
template <typename Place>
void stackedStep(Node* node, Vec2& start, Vec2& previous, Place place) {
    // If the last step left the node at x = 30 and it is now at 35, the start moves by 5, and with
    // it the rest of the path.
    start += node->getPosition() - previous;
    const Vec2 next = place(start);
    node->setPosition(next);
    previous = next;
}

}  // namespace

// --- MoveBy / MoveTo ------------------------------------------------------------------------------

MoveBy::MoveBy(float duration, const Vec2& delta) : delta_(delta) { initWithDuration(duration); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return makeAutoreleased<MoveBy>(duration, delta); }

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // initialPosition_ stays as captured, startPosition_ moves with what others do, and
    // previousPosition_ is the position last written. The difference of the first two is the total
    // shift from outside.
    startPosition_ = previousPosition_ = initialPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    stackedStep(target_, startPosition_, previousPosition_, [&](Vec2 start) { return start + delta_ * t; });
}

MoveTo::MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2{}), endPosition_(position) {}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return makeAutoreleased<MoveTo>(duration, position); }

MoveTo* MoveTo::clone() const { return create(duration_, endPosition_); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is known only now, and is worked out anew at each start. The base call has to
    // come first, since it fills startPosition_.
    delta_ = endPosition_ - startPosition_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // Short of the end this is a plain MoveBy over the delta found at the start.
    if (t < 1.0f) {
        MoveBy::update(t);
        return;
    }
    // start + (end - start) can miss end by a rounding step; land on it, shifted only by what
    // others moved.
    stackedStep(target_, startPosition_, previousPosition_,
                [&](Vec2 start) { return endPosition_ + (start - initialPosition_); });
}

// --- JumpBy / JumpTo ------------------------------------------------------------------------------

JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : delta_(delta), height_(height), jumps_(jumps) {
    initWithDuration(duration);
    // With 0 jumps the lift in update is 0 throughout, and the node moves in a straight line.
    if (jumps_ < 0) {
        logWarning("JumpBy: %d jumps; moving without jumping", jumps_);
        jumps_ = 0;
    }
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

// Only the way is reversed; the height keeps its sign, so the node still jumps to the same side.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = initialPosition_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each jump is a parabola of the given height over its share of the time.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // Zero at both ends of a jump and equal to height_ in the middle, where 4 * 0.5 * 0.5 is 1.
    // With 2 jumps, t = 0.25 is the top of the first; at t = 1 frac is 0 and the lift is gone.
    float lift = height_ * 4.0f * frac * (1.0f - frac);
    stackedStep(target_, startPosition_, previousPosition_, [&](Vec2 start) {
        return start + Vec2{delta_.x * t, delta_.y * t + lift};
    });
}

JumpTo::JumpTo(float duration, const Vec2& position, float height, int jumps)
    : JumpBy(duration, Vec2{}, height, jumps), endPosition_(position) {}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

JumpTo* JumpTo::clone() const { return create(duration_, endPosition_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, the delta depends on where the node stands, so it is set after the base has
    // captured the start.
    delta_ = endPosition_ - startPosition_;
}

void JumpTo::update(float t) {
    if (!target_) return;
    if (t < 1.0f) {
        JumpBy::update(t);
        return;
    }
    // Lands on the goal itself, without rounding from the delta: with a goal of x = 100 and 5
    // added by others on the way, the node ends at 105.
    stackedStep(target_, startPosition_, previousPosition_,
                [&](Vec2 start) { return endPosition_ + (start - initialPosition_); });
}

// --- ScaleTo / ScaleBy ----------------------------------------------------------------------------

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : endX_(scaleX), endY_(scaleY) {
    initWithDuration(duration);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return makeAutoreleased<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The axes are captured and blended separately, so a node scaled unevenly can be brought to an
    // even scale.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, 1.0f, 1.0f), factorX_(factorX), factorY_(factorY) {}

ScaleBy* ScaleBy::create(float duration, float factor) { return makeAutoreleased<ScaleBy>(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

// Copies the factors and not endX_ and endY_, which belong to the node of the current run.
ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A scale by 0 cannot be undone by a factor; its reverse leaves the scale alone.
    return create(duration_, factorX_ != 0.0f ? 1.0f / factorX_ : 1.0f, factorY_ != 0.0f ? 1.0f / factorY_ : 1.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factor applies to the scale found at the start: 2 with a factor of 1.5 ends at 3, and
    // the reverse, with a factor of 2/3, goes back to 2.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- RotateTo / RotateBy --------------------------------------------------------------------------

RotateTo::RotateTo(float duration, float angle) : angle_(angle) { initWithDuration(duration); }

RotateTo* RotateTo::create(float duration, float angle) { return makeAutoreleased<RotateTo>(duration, angle); }

RotateTo* RotateTo::clone() const { return create(duration_, angle_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is brought into (-360, 360) so that turns from a wound-up node stay short.
    start_ = std::fmod(target->getRotation(), 360.0f);
    float direct = angle_ - start_;
    // Up to half a turn the given angle is the goal as it stands, so the node ends on exactly that
    // number.
    if (std::fabs(direct) <= 180.0f) {
        end_ = angle_;
    } else {
        // Replaces a longer way with the shorter one to the same direction: from 350 to 10 the
        // direct way is -340, the remainder is 20, and the node ends at 370. Full turns drop out,
        // so going from 0 to 720 does not turn the node at all.
        end_ = start_ + std::remainder(direct, 360.0f);
    }
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateBy::RotateBy(float duration, float deltaAngle) : delta_(deltaAngle) { initWithDuration(duration); }

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return makeAutoreleased<RotateBy>(duration, deltaAngle);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The rotation is taken as it is, without reducing it, so a delta of 720 makes two full turns
    // and the node keeps the larger number.
    start_ = target->getRotation();
    end_ = start_ + delta_;
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

// --- SkewTo / SkewBy ------------------------------------------------------------------------------

SkewTo::SkewTo(float duration, float skewX, float skewY) : endX_(skewX), endY_(skewY) { initWithDuration(duration); }

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return makeAutoreleased<SkewTo>(duration, skewX, skewY);
}

SkewTo* SkewTo::clone() const { return create(duration_, endX_, endY_); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read from the node, so the same action can run again from another skew.
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(lerp(startX_, endX_, t));
    target_->setSkewY(lerp(startY_, endY_, t));
}

SkewBy::SkewBy(float duration, float deltaX, float deltaY)
    : SkewTo(duration, 0.0f, 0.0f), deltaX_(deltaX), deltaY_(deltaY) {}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return makeAutoreleased<SkewBy>(duration, deltaX, deltaY);
}

// Uses the deltas, as endX_ and endY_ hold the goal of the current run only.
SkewBy* SkewBy::clone() const { return create(duration_, deltaX_, deltaY_); }

SkewBy* SkewBy::reverse() const { return create(duration_, -deltaX_, -deltaY_); }

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Needs the start values that the base call above has just captured; the blend in
    // SkewTo::update then runs to these goals.
    endX_ = startX_ + deltaX_;
    endY_ = startY_ + deltaY_;
}

}  // namespace qe
