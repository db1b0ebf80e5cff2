#pragma once

// Actions change a node over time. An action is started on a target by the action manager
// (Node::runAction), stepped once a frame with the frame's dt, and removed when done.
//
// Timing: the step in which an interval action starts counts as time 0; from then on each step
// adds its dt, and the action is done on the step where the elapsed time reaches its duration
// (update(1) is then called exactly once). A one-second move started before frame 1 at 120 frames
// a second therefore finishes in frame 121, and a sequence hands over to its next action in the
// same step that finishes the previous one.
//
// Elapsed time is summed in double precision, and "reaches" allows a millionth of the duration
// for the rounding of the frame's dt to float, so 100 frames of 0.01f finish a one-second action
// on the hundredth step and not one step late.
//
// `create`, `clone` and `reverse` all hand out objects owned by the deferred-release pool (see
// Ref.h): run them, or keep them with a RefPtr, before the frame ends.

#include <memory>

#include "engine/core/Ref.h"

namespace qe {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A copy that can run on another node (the same parameters, fresh state).
    virtual Action* clone() const = 0;
    // The action that undoes this one, where that makes sense; else a clone.
    virtual Action* reverse() const { return clone(); }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called when the action is removed before or after it finished. Leaves the target null, which
    // is how composite actions notice that a callback of theirs stopped them.
    virtual void stop();
    virtual void step(float dt) = 0;
    // t in [0, 1] (an ease may go slightly outside).
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* originalTarget_ = nullptr;
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known length (instant actions have 0). Only these can be parts of a sequence,
// a spawn or a repeat.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return clone(); }

    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    float duration_ = 0.0f;
};

// An action spread over a duration.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return clone(); }

    float getElapsed() const { return static_cast<float>(elapsed_); }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // The step that finishes the action may carry more time than it needed.
    float overshoot() const { return elapsed_ > duration_ ? static_cast<float>(elapsed_ - duration_) : 0.0f; }

    // Whether `time` has reached `end`, allowing for the float rounding of frame times (seconds):
    // 1/100 s is stored a little short, so a hundred of them sum to just under one second. A
    // millionth of the span is far below any frame and far above that rounding.
    static bool timeReached(double time, double end) {
        return time >= end - 1e-6 * (end > 1.0 ? end : (end < -1.0 ? -end : 1.0));
    }

protected:
    // A duration of 0 is treated as one tiny step so that update(1) still runs.
    void initWithDuration(float duration);

    double elapsed_ = 0.0;
    bool firstTick_ = true;
    bool done_ = false;
};

// An action done at once: update(1) on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return clone(); }

    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

}  // namespace qe
