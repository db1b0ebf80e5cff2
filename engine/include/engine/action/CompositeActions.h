#pragma once

// Actions made of other actions: a pause, a sequence, parallel actions, repeats and a change of
// speed.
//
// Time passes through a sequence or a repeat without loss: the step that finishes one part starts
// the next with the time left over, so two 0.5 s moves in a sequence end exactly when one 1 s move
// would. A repeat catches up on as many cycles as the step's time covers; a repeat forever
// completes at most one cycle per step, whatever the cycle's length.
//
// Under an ease, a composite follows the eased time forwards only: a part once finished is not
// run again when a bounce or an elastic swing takes the time back, and a swing past the end (back,
// elastic) finishes every part at that point. Ease the parts instead where that matters.
//
// Parts that are null are left out with one log line; a composite with no usable part is not made
// (create returns null, which runAction ignores). A part's callback may stop or remove the node
// that runs the composite: the composite then does nothing more in that step.

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"

namespace qe {

// Waits; its update does nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
    void update(float) override {}

    explicit DelayTime(float duration) { initWithDuration(duration); }
};

// The parts one after another: Sequence::create(a, b, c) or Sequence::create({a, b, c}).
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(sizeof...(Actions) > 0 &&
             (std::is_convertible_v<Actions*, FiniteTimeAction*> && ...)) static Sequence* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    Sequence* clone() const override;
    // The parts reversed, in reverse order.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return parts_.size(); }

    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> parts);

private:
    bool interrupted(std::uint32_t run) const { return !target_ || run != run_; }

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<double> ends_;  // seconds from the start at which each part ends
    std::size_t current_ = 0;   // the part being run; parts before it are finished
    bool currentStarted_ = false;
    std::uint32_t run_ = 0;  // counts starts, so a restart from a callback is noticed
};

// The parts together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    requires(sizeof...(Actions) > 0 &&
             (std::is_convertible_v<Actions*, FiniteTimeAction*> && ...)) static Spawn* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> parts);

private:
    bool interrupted(std::uint32_t run) const { return !target_ || run != run_; }

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<char> finished_;
    std::uint32_t run_ = 0;
};

// `times` runs of an action, each restarted from where the last one left the node.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }
    // Cycles finished since the start.
    unsigned getCompletedCycles() const { return completed_; }

    Repeat(FiniteTimeAction* action, unsigned times);

private:
    bool interrupted(std::uint32_t run) const { return !target_ || run != run_; }

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    std::uint32_t run_ = 0;
};

// Runs an action again and again; never done. Each step completes at most one cycle: the time
// left over after a finished cycle carries into the next one, less any whole cycles.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    std::uint64_t getCompletedCycles() const { return completed_; }

    explicit RepeatForever(FiniteTimeAction* action);

private:
    bool interrupted(std::uint32_t run) const { return !target_ || run != run_; }

    RefPtr<FiniteTimeAction> inner_;
    double innerTime_ = 0.0;  // seconds into the current cycle
    bool firstTick_ = true;
    std::uint64_t completed_ = 0;
    std::uint32_t run_ = 0;
};

// Runs an action at `speed` times its pace (2 = twice as fast). Any action fits, also a repeat
// forever.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override { return inner_->isDone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    float getSpeed() const { return speed_; }
    // A speed that is not a finite number is refused (one log line).
    void setSpeed(float speed);
    Action* getInnerAction() const { return inner_.get(); }

    Speed(Action* action, float speed);

private:
    RefPtr<Action> inner_;
    float speed_ = 1.0f;
};

}  // namespace qe
