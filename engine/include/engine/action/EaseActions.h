/*
 * Bends the pace of an interval action by wrapping it in another one. The wrapper is what gets
 * run: its time passes through the virtual ease() and the result drives the inner action.
 * Intermediate classes hold a rate or a period, while the concrete classes choose a curve and
 * supply create, clone and reverse. The wrapper keeps a reference to its inner action, so the two
 * live and run together.
 */
#pragma once

// Eases: an interval action run along a curve of its time. Every curve starts at 0 and ends at 1
// exactly; back and elastic curves leave [0, 1] on the way, bounce curves stay inside it.

#include "engine/action/Action.h"
#include "engine/core/Ref.h"

namespace qe {

// The curves themselves, t in [0, 1].
namespace easing {
// For t = 0.5 and rate 2, in gives 0.25 and out about 0.71. With the same rate the two undo each
// other: (t^rate)^(1/rate) = t. The rate must not be 0, since out divides by it.
float in(float t, float rate);     // t^rate
float out(float t, float rate);    // t^(1/rate)
// The halves mirror each other, so t = 0.5 gives 0.5 whatever the positive rate.
float inOut(float t, float rate);  // t^rate on the way in, mirrored on the way out
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// Results may be below 0 or above 1, so an inner action's update must cope with both.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// A period of 0.3 in an action of 2 s means swings of 0.6 s.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
}  // namespace easing

// The frame of every ease: runs the inner action with an eased time.
class ActionEase : public ActionInterval {
public:
    // Pure again with a narrower return type, so cloning or reversing an ease yields an ease
    // without a cast.
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    // The action manager knows just the wrapper, so starting and stopping have to be passed on to
    // the inner action from here.
    void startWithTarget(Node* target) override;
    void stop() override;
    // Gets the even time from ActionInterval's step, which isn't overridden here. Halfway through
    // an EaseIn of rate 2 the inner action is updated with 0.25.
    void update(float t) override;

    // The ease keeps ownership. Don't run the returned action on its own while the ease runs it;
    // the manager refuses that.
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* inner);
    // Must return 1 for t = 1, or the inner action would stop short of its end on the last update.
    // It is const, so the curve depends on t and the fixed parameters and not on earlier steps.
    virtual float ease(float t) const = 0;

    // Counted reference: an inner action fresh from create would otherwise go with the
    // deferred-release pool at the end of the frame.
    RefPtr<ActionInterval> inner_;
};

// An ease with a rate (the exponent of the power curves).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    EaseRateAction(ActionInterval* inner, float rate);
    float rate_ = 2.0f;
};

// Slow start for a rate above 1: rate 3 has covered 0.125 of the way at half time. Rate 1 leaves
// the pace even, and a rate below 1 makes the start fast instead.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    // Rate 2 reverses to 0.5, so the way back starts fast, as the way there ended fast; reversing
    // again gives 2.
    EaseIn* reverse() const override;  // EaseIn of the reverse with 1/rate
    EaseIn(ActionInterval* action, float rate) : EaseRateAction(action, rate) {}

protected:
    float ease(float t) const override { return easing::in(t, rate_); }
};

// Fast start and slow end for a rate above 1. It follows the same curve as an EaseIn with 1/rate.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;  // EaseOut of the reverse with 1/rate
    EaseOut(ActionInterval* action, float rate) : EaseRateAction(action, rate) {}

protected:
    float ease(float t) const override { return easing::out(t, rate_); }
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
    EaseInOut(ActionInterval* action, float rate) : EaseRateAction(action, rate) {}

protected:
    float ease(float t) const override { return easing::inOut(t, rate_); }
};

// Eases without parameters. Each In reverses to its Out and back; an InOut to itself.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    // Typed as the base class because the reverse is of another class, the matching Out.
    ActionEase* reverse() const override;
    explicit EaseSineIn(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::sineIn(t); }
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseSineOut(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::sineOut(t); }
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseSineInOut(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::sineInOut(t); }
};

// The time first dips below 0, so a move backs away from its goal before it sets off.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseBackIn(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::backIn(t); }
};

// The time runs past 1 and then settles, so a move overshoots its goal and comes back to it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseBackOut(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::backOut(t); }
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseBackInOut(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::backInOut(t); }
};

// The time returns towards 0 several times before the final run to 1, so the inner action sees
// progress that goes backwards.
class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseBounceIn(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::bounceIn(t); }
};

// Reaches the end early and falls back from it in shrinking bounces, without passing it.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseBounceOut(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::bounceOut(t); }
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    explicit EaseBounceInOut(ActionInterval* action) : ActionEase(action) {}

protected:
    float ease(float t) const override { return easing::bounceInOut(t); }
};

// Elastic eases with a period (in units of the action's time; 0.3 is the usual spring).
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return period_; }

protected:
    EaseElastic(ActionInterval* inner, float period);
    // A share of the duration, not seconds: the same period swings more slowly in a longer action.
    float period_ = 0.3f;
};

class EaseElasticIn : public EaseElastic {
public:
    // The default period belongs to create alone; the constructor has to be given one.
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    // Returns EaseElastic, so getPeriod stays available on the reverse.
    EaseElastic* reverse() const override;
    EaseElasticIn(ActionInterval* action, float period) : EaseElastic(action, period) {}

protected:
    float ease(float t) const override { return easing::elasticIn(t, period_); }
};

// Swings around the end value with shrinking amplitude, so the inner action gets times on both
// sides of 1 before it rests there.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    EaseElastic* reverse() const override;
    EaseElasticOut(ActionInterval* action, float period) : EaseElastic(action, period) {}

protected:
    float ease(float t) const override { return easing::elasticOut(t, period_); }
};

// Swings on both sides of the range: below 0 in the first half and above 1 in the second.
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticInOut* clone() const override;
    EaseElastic* reverse() const override;
    EaseElasticInOut(ActionInterval* action, float period) : EaseElastic(action, period) {}

protected:
    float ease(float t) const override { return easing::elasticInOut(t, period_); }
};

}  // namespace qe
