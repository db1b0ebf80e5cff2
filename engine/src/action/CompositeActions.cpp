/*
 * Combines actions into larger ones: one after another, side by side, a number of times, without
 * end, or at another speed. The timed ones turn the fraction given to update into seconds, find
 * where each part stands, pass it a local time in [0, 1], and finish it with update(1) and then
 * stop(). A part's update may run code that stops or restarts the composite, so startWithTarget
 * raises run_ and the loops compare it after calling into a part. RepeatForever and Speed have no
 * end of their own to divide by and work on step(dt) instead.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace qe {
namespace {

// Keeps the order of the parts and takes a reference to each. Null entries are skipped, and the
// warning gives their index in the caller's list, not in the result.
std::vector<RefPtr<FiniteTimeAction>> usableParts(FiniteTimeAction* const* begin, FiniteTimeAction* const* end,
                                                  const char* what) {
    std::vector<RefPtr<FiniteTimeAction>> parts;
    parts.reserve(static_cast<std::size_t>(end - begin));
    for (auto it = begin; it != end; ++it) {
        if (*it) {
            parts.emplace_back(*it);
        } else {
            logWarning("%s: part %d is null; left out", what, static_cast<int>(it - begin));
        }
    }
    return parts;
}

// Gives null when no part is left, whether the list was empty or held only nulls, so the
// constructors can rely on at least one part and on none being null.
template <typename T>
T* createFrom(FiniteTimeAction* const* begin, FiniteTimeAction* const* end, const char* what) {
    auto parts = usableParts(begin, end, what);
    if (parts.empty()) {
        logWarning("%s: no actions; nothing to run", what);
        return nullptr;
    }
    return makeAutoreleased<T>(std::move(parts));
}

// The copies are held by raw pointer only until create() wraps them in RefPtrs. Parts are cloned
// and not shared because each carries the state of its own run.
template <typename T>
std::vector<FiniteTimeAction*> clonedParts(const std::vector<RefPtr<T>>& parts) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(parts.size());
    for (const auto& p : parts) out.push_back(p->clone());
    return out;
}

// The order stays as it was; Sequence turns it round itself and Spawn has no need to. A part whose
// reverse() gives null is dropped later by usableParts, with a warning.
template <typename T>
std::vector<FiniteTimeAction*> reversedParts(const std::vector<RefPtr<T>>& parts) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(parts.size());
    for (const auto& p : parts) out.push_back(p->reverse());
    return out;
}

// A part's local time in [0, 1] for `time` seconds after the composite started.
float localTime(double time, double start, double length) {
    // A part of no length is over as soon as it starts; this also keeps the division below from
    // dividing by zero.
    if (length <= 0.0) return 1.0f;
    return std::clamp(static_cast<float>((time - start) / length), 0.0f, 1.0f);
}

// Cycles no longer than this count as having no length in RepeatForever, which then neither
// divides by them nor takes a remainder.
constexpr double kTinyDuration = std::numeric_limits<float>::epsilon();

}  // namespace

// --- DelayTime ------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }

DelayTime* DelayTime::clone() const { return create(duration_); }

// --- Sequence -------------------------------------------------------------------------------------

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> parts) : parts_(std::move(parts)) {
    // ends_[i] is the second at which part i ends: lengths 1, 2 and 0.5 give 1, 3 and 3.5. The sum
    // is kept in double and rounded to float only for the duration as a whole.
    double total = 0.0;
    ends_.reserve(parts_.size());
    for (const auto& part : parts_) {
        total += part->getDuration();
        ends_.push_back(total);
    }
    initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createFrom<Sequence>(actions.begin(), actions.end(), "Sequence");
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom<Sequence>(actions.data(), actions.data() + actions.size(), "Sequence");
}

Sequence* Sequence::clone() const { return create(clonedParts(parts_)); }

Sequence* Sequence::reverse() const {
    auto parts = reversedParts(parts_);
    // Both the parts and their order are reversed: A, B, C becomes C', B', A'.
    std::reverse(parts.begin(), parts.end());
    return create(parts);
}

// No part is started here; the first update does that. A new run number makes an update of an
// earlier run that is still on the call stack give up.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the part under way needs stopping. Finished ones were stopped by update, and later ones
    // never started in this run.
    if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!target_) return;
    Node* target = target_;
    const std::uint32_t run = run_;
    // At the end all remaining parts are finished whatever the comparison of times says, since the
    // rounded float duration may fall short of the last entry in ends_.
    const bool last = t >= 1.0f;
    const double time = static_cast<double>(t) * duration_;
    // Finish every part that ends by `time` (each gets update(1) once), starting each in turn, and
    // leave the one that is under way at its local time. A part starts when the one before ends,
    // so it captures the node as that one left it.
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        // With ends at 1 and 3, time 2 falls in the second part, which starts at 1 and gets (2 -
        // 1) / 2 = 0.5.
        double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        double end = ends_[current_];
        if (!last && !timeReached(time, end)) {
            part->update(localTime(time, start, end - start));
            return;
        }
        part->update(1.0f);
        // Must come before stop() and the step to the next part: if the update restarted the
        // sequence, current_ and currentStarted_ already belong to the new run.
        if (interrupted(run)) return;
        part->stop();
        ++current_;
        currentStarted_ = false;
    }
}

// --- Spawn ----------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> parts) : parts_(std::move(parts)), finished_(parts_.size(), 0) {
    float longest = 0.0f;
    for (const auto& part : parts_) longest = std::max(longest, part->getDuration());
    initWithDuration(longest);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createFrom<Spawn>(actions.begin(), actions.end(), "Spawn");
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom<Spawn>(actions.data(), actions.data() + actions.size(), "Spawn");
}

Spawn* Spawn::clone() const { return create(clonedParts(parts_)); }

Spawn* Spawn::reverse() const { return create(reversedParts(parts_)); }

// All parts start together, before any of them is updated. The flags are cleared first, as a
// second run, for instance inside a Repeat, would otherwise skip every part finished in the first.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    const std::uint32_t run = run_;
    std::fill(finished_.begin(), finished_.end(), 0);
    for (auto& part : parts_) {
        part->startWithTarget(target);
        // If starting a part restarted this spawn, the inner call has seen to the parts and this
        // one must not start them again.
        if (run != run_) return;
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) {
            // Marked before the call, so that a stop() arriving from within the part's own stop
            // does not stop it twice.
            finished_[i] = 1;
            parts_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Parts shorter than the whole finish early and are passed over from then on. With lengths 1 and
// 4, t = 0.5 is time 2: the first part gets update(1) and stop() once, the second gets 0.5.
void Spawn::update(float t) {
    if (!target_) return;
    const std::uint32_t run = run_;
    const bool last = t >= 1.0f;
    const double time = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = parts_[i].get();
        double length = part->getDuration();
        if (last || timeReached(time, length)) {
            part->update(1.0f);
            if (interrupted(run)) return;
            finished_[i] = 1;
            part->stop();
        } else {
            part->update(localTime(time, 0.0, length));
            if (interrupted(run)) return;
        }
    }
}

// --- Repeat ---------------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    // Multiplied in double and rounded once. With times 0 the duration is 0, and the inner action
    // is neither started nor stopped.
    initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logWarning("Repeat: no action to repeat");
        return nullptr;
    }
    return makeAutoreleased<Repeat>(action, times);
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const { return create(inner_->reverse(), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // Once the last cycle is complete, update has already stopped the inner action; completed_
    // below times_ means it is still running.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

// Several cycles can complete in one call. With a cycle of 2 and 3 times, t = 0.75 is time 4.5:
// cycles from 0 and 2 are finished, and the one from 4 gets 0.25.
void Repeat::update(float t) {
    if (!target_) return;
    Node* target = target_;
    const std::uint32_t run = run_;
    const bool last = t >= 1.0f;
    const double time = static_cast<double>(t) * duration_;
    const double cycle = inner_->getDuration();
    while (completed_ < times_) {
        double cycleStart = cycle * completed_;
        if (!last && !timeReached(time, cycleStart + cycle)) {
            inner_->update(localTime(time, cycleStart, cycle));
            return;
        }
        inner_->update(1.0f);
        if (interrupted(run)) return;
        inner_->stop();
        ++completed_;
        // Starting anew makes the inner action capture the node again, so relative moves add up
        // from cycle to cycle. After the last cycle it stays stopped.
        if (completed_ < times_) {
            inner_->startWithTarget(target);
            if (interrupted(run)) return;
        }
    }
}

// --- RepeatForever --------------------------------------------------------------------------------

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        logWarning("RepeatForever: no action to repeat");
        return nullptr;
    }
    return makeAutoreleased<RepeatForever>(action);
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const { return create(inner_->reverse()); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++run_;
    firstTick_ = true;
    innerTime_ = 0.0;
    completed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    Node* target = target_;
    const std::uint32_t run = run_;
    // The first step ignores dt and shows the inner action at time 0, so time that passed before
    // the start does not count.
    if (firstTick_) {
        firstTick_ = false;
        innerTime_ = 0.0;
    } else {
        innerTime_ += dt;
    }
    const double cycle = inner_->getDuration();
    if (cycle > kTinyDuration && !ActionInterval::timeReached(innerTime_, cycle)) {
        inner_->update(static_cast<float>(innerTime_ / cycle));
        return;
    }
    inner_->update(1.0f);
    if (interrupted(run)) return;
    inner_->stop();
    ++completed_;
    // The next cycle begins in this step with the time left over, less whole cycles: one cycle
    // per step at most. A cycle of no length begins its next run in the next step.
    double carry = 0.0;
    if (cycle > kTinyDuration) {
        // With a cycle of 1 and innerTime_ at 3.25, the remainder of 2.25 is 0.25; the whole
        // cycles in between are skipped, not played.
        carry = std::fmod(innerTime_ - cycle, cycle);
        // fmod keeps the sign of its first argument, so a cycle accepted as reached slightly early
        // would leave a negative carry. A carry that already counts as a full cycle is dropped as
        // well.
        if (carry < 0.0 || ActionInterval::timeReached(carry, cycle)) carry = 0.0;
    }
    innerTime_ = carry;
    inner_->startWithTarget(target);
    if (interrupted(run)) return;
    if (cycle > kTinyDuration) inner_->update(static_cast<float>(carry / cycle));
}

// --- Speed ----------------------------------------------------------------------------------------

Speed::Speed(Action* action, float speed) : inner_(action) { setSpeed(speed); }

Speed* Speed::create(Action* action, float speed) {
    if (!action) {
        logWarning("Speed: no action to run");
        return nullptr;
    }
    return makeAutoreleased<Speed>(action, speed);
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const { return create(inner_->reverse(), speed_); }

// Refuses NaN and the infinities and keeps the speed in force. Zero and negative speeds are
// accepted.
void Speed::setSpeed(float speed) {
    if (!std::isfinite(speed)) {
        logWarning("Speed: a speed of %f is not usable; keeping %g", static_cast<double>(speed),
                   static_cast<double>(speed_));
        return;
    }
    speed_ = speed;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Only the increment is scaled, so a change of speed affects later steps and leaves the time
    // already played alone. At speed 2 a dt of 0.1 becomes 0.2; at 0 the inner action is stepped
    // without advancing.
    if (target_) inner_->step(dt * speed_);
}

}  // namespace qe
