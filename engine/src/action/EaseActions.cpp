/*
 * Bends the pace of an action without changing its length. The free functions in easing map linear
 * time to eased time; an ActionEase starts and stops its inner action along with itself and passes
 * each update on with the time sent through ease(). The create functions refuse a null action
 * before the constructor reads its duration, and unusable rates and periods are replaced when the
 * action is built. reverse() pairs the reversed inner action with the matching curve, which for
 * the sine, back, bounce and elastic eases is the mirrored one.
 */
#include "engine/action/EaseActions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace qe {

// --- curves ---------------------------------------------------------------------------------------

namespace easing {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;  // the classic 10% overshoot of the back curves

// The ends are returned exactly as they came, since the formulas can miss them: elasticIn at 0
// with a period of 0.3 would give about -0.0005.
bool isEnd(float t) { return t == 0.0f || t == 1.0f; }

}  // namespace

// The power curves clamp their input: a fractional power of a negative time is not a number.
float in(float t, float rate) { return std::pow(std::clamp(t, 0.0f, 1.0f), rate); }

// The inverse function of in() for the same rate: with rate 2, in(0.5) is 0.25 and out(0.25) is
// 0.5. The rate is a divisor here and must not be 0.
float out(float t, float rate) { return std::pow(std::clamp(t, 0.0f, 1.0f), 1.0f / rate); }

// Each half is a power curve over a doubled time. With rate 2, 0.25 becomes 0.5 and gives 0.125,
// while 0.75 becomes 1.5 and gives 0.875.
float inOut(float t, float rate) {
    t = std::clamp(t, 0.0f, 1.0f) * 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float sineIn(float t) { return isEnd(t) ? t : 1.0f - std::cos(t * kPi / 2.0f); }

float sineOut(float t) { return isEnd(t) ? t : std::sin(t * kPi / 2.0f); }

float sineInOut(float t) { return isEnd(t) ? t : -0.5f * (std::cos(kPi * t) - 1.0f); }

// Goes below 0 before it rises, about -0.088 at t = 0.5, so the inner action is briefly driven
// backwards past its start.
float backIn(float t) {
    if (isEnd(t)) return t;
    const float s = kBackOvershoot;
    return t * t * ((s + 1.0f) * t - s);
}

// backIn mirrored in time and value, 1 - backIn(1 - t): it passes 1 and comes back, with about
// 1.088 at t = 0.5.
float backOut(float t) {
    if (isEnd(t)) return t;
    const float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float backInOut(float t) {
    if (isEnd(t)) return t;
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    // The first half dips below 0 and the second rises above 1. Both formulas give 0.5 at the
    // middle, so there is no jump between them.
    if (t < 1.0f) return t * t * ((s + 1.0f) * t - s) / 2.0f;
    t -= 2.0f;
    return t * t * ((s + 1.0f) * t + s) / 2.0f + 1.0f;
}

float bounceOut(float t) {
    if (isEnd(t)) return t;
    // Four parabolas, each bounce a quarter as high as the last; they meet at 1 between bounces.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    // This arc spans t from about 0.364 to 0.727 and is lowest at its centre, 1.5 / 2.75, where it
    // gives 0.75. The gap to 1 then shrinks to 1/16 and 1/64 in the arcs below.
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return isEnd(t) ? t : 1.0f - bounceOut(1.0f - t); }

float bounceInOut(float t) {
    if (isEnd(t)) return t;
    // The first half is bounceIn and the second bounceOut, each at half size. At t = 0.25,
    // bounceOut(0.5) is 0.765625, which gives about 0.117.
    if (t < 0.5f) return (1.0f - bounceOut(1.0f - 2.0f * t)) * 0.5f;
    return bounceOut(2.0f * t - 1.0f) * 0.5f + 0.5f;
}

float elasticIn(float t, float period) {
    if (isEnd(t)) return t;
    // A quarter period of shift puts the sine at -1 when the shifted time is 0, so the curve
    // arrives at 1 just where the growing swing is widest.
    float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

float elasticOut(float t, float period) {
    if (isEnd(t)) return t;
    float s = period / 4.0f;
    // The same shift makes the swing start at -1, which with the 1 added begins the curve at 0.
    // The swing then dies away by a factor of 1024 over the whole time.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float elasticInOut(float t, float period) {
    if (isEnd(t)) return t;
    float s = period / 4.0f;
    // Time now runs from -1 to 1, with the swing growing before 0 and fading after it; both
    // branches come to 0.5 at 0.
    t = t * 2.0f - 1.0f;
    float wave = std::sin((t - s) * 2.0f * kPi / period);
    if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * wave;
    return std::pow(2.0f, -10.0f * t) * wave * 0.5f + 1.0f;
}

}  // namespace easing

// --- frame ----------------------------------------------------------------------------------------

namespace {

// Since a null action gives null, clone() and reverse() also give null when the inner action has
// no copy or reverse to offer.
template <typename T, typename... Args>
T* createEase(const char* name, ActionInterval* action, Args... args) {
    if (!action) {
        logWarning("%s: no action to ease", name);
        return nullptr;
    }
    return makeAutoreleased<T>(action, args...);
}

// The rate is used as an exponent and as a divisor, so 0, negative and non-finite values are
// replaced. A rate of 1 makes the power curves a straight line.
float usableRate(float rate, const char* name) {
    if (std::isfinite(rate) && rate > 0.0f) return rate;
    logWarning("%s: rate %g is not positive; using 1", name, static_cast<double>(rate));
    return 1.0f;
}

// The period divides inside the sine of the elastic curves, so it has to be positive and finite.
float usablePeriod(float period, const char* name) {
    if (std::isfinite(period) && period > 0.0f) return period;
    logWarning("%s: period %g is not positive; using 0.3", name, static_cast<double>(period));
    return 0.3f;
}

}  // namespace

// The inner action must not be null, as its duration is read at once. It is copied here, so both
// run over the same length.
ActionEase::ActionEase(ActionInterval* inner) : inner_(inner) { initWithDuration(inner->getDuration()); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The eased time goes on unclamped, so with the back and elastic curves the inner action sees
    // values below 0 or above 1.
    if (target_) inner_->update(ease(t));
}

EaseRateAction::EaseRateAction(ActionInterval* inner, float rate)
    : ActionEase(inner), rate_(usableRate(rate, "Ease")) {}

EaseElastic::EaseElastic(ActionInterval* inner, float period)
    : ActionEase(inner), period_(usablePeriod(period, "EaseElastic")) {}

// --- rate eases -----------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createEase<EaseIn>("EaseIn", action, rate); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// Raising to 1/rate swaps the slow and the fast end: rate 2 becomes 0.5, and in(t, 0.5) is the
// same curve as out(t, 2).
EaseIn* EaseIn::reverse() const { return create(inner_->reverse(), 1.0f / rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createEase<EaseOut>("EaseOut", action, rate); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
EaseOut* EaseOut::reverse() const { return create(inner_->reverse(), 1.0f / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createEase<EaseInOut>("EaseInOut", action, rate);
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
// The curve is symmetric about its middle, so the same rate serves in both directions.
EaseInOut* EaseInOut::reverse() const { return create(inner_->reverse(), rate_); }

// --- simple eases ---------------------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createEase<EaseSineIn>("EaseSineIn", action); }
EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }
// sineOut(t) equals 1 - sineIn(1 - t), so the reversed action retraces the same path: sineIn(1/3)
// is about 0.134 and sineOut(2/3) about 0.866.
ActionEase* EaseSineIn::reverse() const { return EaseSineOut::create(inner_->reverse()); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createEase<EaseSineOut>("EaseSineOut", action); }
EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseSineOut::reverse() const { return EaseSineIn::create(inner_->reverse()); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createEase<EaseSineInOut>("EaseSineInOut", action);
}
EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }
// Being its own mirror, this curve needs no partner for the way back; the same holds for the other
// in-out eases.
ActionEase* EaseSineInOut::reverse() const { return create(inner_->reverse()); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createEase<EaseBackIn>("EaseBackIn", action); }
EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(inner_->reverse()); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createEase<EaseBackOut>("EaseBackOut", action); }
EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(inner_->reverse()); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return createEase<EaseBackInOut>("EaseBackInOut", action);
}
EaseBackInOut* EaseBackInOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackInOut::reverse() const { return create(inner_->reverse()); }

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) { return createEase<EaseBounceIn>("EaseBounceIn", action); }
EaseBounceIn* EaseBounceIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseBounceIn::reverse() const { return EaseBounceOut::create(inner_->reverse()); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createEase<EaseBounceOut>("EaseBounceOut", action);
}
EaseBounceOut* EaseBounceOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseBounceOut::reverse() const { return EaseBounceIn::create(inner_->reverse()); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return createEase<EaseBounceInOut>("EaseBounceInOut", action);
}
EaseBounceInOut* EaseBounceInOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseBounceInOut::reverse() const { return create(inner_->reverse()); }

// --- elastic eases --------------------------------------------------------------------------------

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return createEase<EaseElasticIn>("EaseElasticIn", action, period);
}
EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
// The period goes along, so the swings on the way back have the same width.
EaseElastic* EaseElasticIn::reverse() const { return EaseElasticOut::create(inner_->reverse(), period_); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createEase<EaseElasticOut>("EaseElasticOut", action, period);
}
EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
EaseElastic* EaseElasticOut::reverse() const { return EaseElasticIn::create(inner_->reverse(), period_); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return createEase<EaseElasticInOut>("EaseElasticInOut", action, period);
}
EaseElasticInOut* EaseElasticInOut::clone() const { return create(inner_->clone(), period_); }
EaseElastic* EaseElasticInOut::reverse() const { return create(inner_->reverse(), period_); }

}  // namespace qe
