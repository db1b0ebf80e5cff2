#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace qe {
namespace {

// Slack when comparing run time with an interval or a delay. Frame lengths such as 1/120 s are
// not exact in binary, so whole seconds made of frames can fall a hair short; without slack such a
// timer would fire one frame late and then drift. 10 microseconds is far below any frame.
constexpr double kTimeSlack = 1e-5;

}  // namespace

Scheduler::~Scheduler() = default;

Scheduler::TargetTimers* Scheduler::timersFor(const void* target) {
    auto it = timers_.find(target);
    return it == timers_.end() ? nullptr : &it->second;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, std::string key) {
    if (!callback) {
        logWarning("schedule \"%s\": no callback; nothing scheduled", key.c_str());
        return;
    }
    auto [it, inserted] = timers_.try_emplace(target);
    TargetTimers& entry = it->second;
    if (inserted) entry.paused = paused;
    for (auto& timer : entry.timers) {
        if (timer->key == key && !timer->aborted) {
            timer->interval = std::max(interval, 0.0f);
            return;
        }
    }
    if (entry.ticket == 0) {
        entry.ticket = ++nextTicket_;
        timerTargets_.emplace_back(target, entry.ticket);
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->key = std::move(key);
    timer->interval = std::max(interval, 0.0f);
    timer->delay = delay;
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    timer->runForever = repeat == kRepeatForever;
    timer->bornInPass = stepping_ ? pass_ : 0;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(std::string_view key, const void* target) {
    TargetTimers* entry = timersFor(target);
    if (!entry) return;
    auto& list = entry->timers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->aborted = true;
            list.erase(it);
            return;
        }
    }
}

void Scheduler::removeTimer(const Timer& timer, const void* target) {
    TargetTimers* entry = timersFor(target);
    if (!entry) return;
    auto it =
        std::find_if(entry->timers.begin(), entry->timers.end(), [&](const auto& t) { return t.get() == &timer; });
    if (it == entry->timers.end()) return;
    (*it)->aborted = true;
    entry->timers.erase(it);
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    auto it = timers_.find(target);
    if (it == timers_.end()) return false;
    return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                       [&](const auto& t) { return t->key == key && !t->aborted; });
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    if (!callback) {
        logWarning("scheduleUpdate: no callback; nothing scheduled");
        return;
    }
    if (auto it = updateByTarget_.find(target); it != updateByTarget_.end() && !it->second->removed) {
        return;  // already scheduled; the first priority stays
    }
    auto entry = std::make_shared<Update>(Update{std::move(callback), target, priority, paused, false, updateOrder_++});
    if (auto it = timers_.find(target); it != timers_.end()) entry->paused = it->second.paused;
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                [](const auto& a, const auto& b) { return a->priority < b->priority; });
    updates_.insert(pos, entry);
    updateByTarget_[target] = std::move(entry);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = updateByTarget_.find(target);
    if (it == updateByTarget_.end()) return;
    it->second->removed = true;
    if (!stepping_) std::erase(updates_, it->second);
    updateByTarget_.erase(it);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (auto it = timers_.find(target); it != timers_.end()) {
        for (auto& timer : it->second.timers) timer->aborted = true;
        timers_.erase(it);  // its listing in timerTargets_ goes stale and is skipped
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& [target, entry] : timers_)
        for (auto& timer : entry.timers) timer->aborted = true;
    timers_.clear();
    timerTargets_.clear();
    for (auto& u : updates_) u->removed = true;
    if (!stepping_) updates_.clear();
    updateByTarget_.clear();
}

void Scheduler::pauseTarget(const void* target) {
    // A target with nothing scheduled still gets an entry, so that what it schedules while paused
    // starts paused.
    timers_[target].paused = true;
    if (auto u = updateByTarget_.find(target); u != updateByTarget_.end()) u->second->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (auto it = timers_.find(target); it != timers_.end()) {
        it->second.paused = false;
        if (it->second.timers.empty()) timers_.erase(it);
    }
    if (auto u = updateByTarget_.find(target); u != updateByTarget_.end()) u->second->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    if (auto it = timers_.find(target); it != timers_.end()) return it->second.paused;
    if (auto u = updateByTarget_.find(target); u != updateByTarget_.end()) return u->second->paused;
    return false;
}

void Scheduler::performInNextFrame(std::function<void()> fn) { nextFrame_.push_back(std::move(fn)); }

void Scheduler::stepTimer(Timer& timer, const void* target, double dt) {
    timer.elapsed += dt;
    // Runs the callback once; false when the timer must not run again in this frame: it is used up,
    // unscheduled (perhaps by its own callback) or its target was paused meanwhile.
    auto fire = [&](float arg) {
        // A timer on its last call is taken off before the call, so that its callback can schedule
        // the same key afresh (a one-shot that re-arms itself) instead of finding itself there.
        bool last = !timer.runForever && timer.timesExecuted >= timer.repeat;
        if (last) removeTimer(timer, target);
        timer.callback(arg);
        ++timer.timesExecuted;
        if (last || timer.aborted) return false;
        const TargetTimers* entry = timersFor(target);
        return entry != nullptr && !entry->paused;
    };

    if (timer.useDelay) {
        if (timer.elapsed + kTimeSlack < timer.delay) return;
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        if (!fire(timer.delay)) return;
        // An every-frame timer has had this frame's call.
        if (timer.interval <= 0.0f) {
            timer.elapsed = 0;
            return;
        }
    }
    if (timer.interval <= 0.0f) {
        // Once every frame, whatever the frame's length (even 0).
        auto frame = static_cast<float>(timer.elapsed);
        timer.elapsed = 0;
        fire(frame);
        return;
    }
    // Catch up on every interval that passed in this frame.
    while (timer.elapsed + kTimeSlack >= timer.interval) {
        timer.elapsed -= timer.interval;
        if (!fire(timer.interval)) return;
    }
}

void Scheduler::compactTargets() {
    std::erase_if(timerTargets_, [this](const auto& listing) {
        auto it = timers_.find(listing.first);
        if (it == timers_.end() || it->second.ticket != listing.second) return true;  // stale
        if (!it->second.timers.empty()) return false;
        // No timers left: drop the listing, and the entry too unless it remembers a pause.
        if (it->second.paused)
            it->second.ticket = 0;
        else
            timers_.erase(it);
        return true;
    });
}

void Scheduler::update(float dt) {
    // A negative or undefined frame length (a clock that went backwards) steps nothing forward.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    dt *= timeScale_;

    // Work handed over since the last frame runs first, in the order it was queued.
    if (!nextFrame_.empty()) {
        std::vector<std::function<void()>> pending;
        pending.swap(nextFrame_);
        for (auto& fn : pending) fn();
    }

    ++pass_;
    stepping_ = true;

    // Per-frame updates. The list is copied so that callbacks may (un)schedule freely; entries
    // removed during the pass are skipped, and entries added during it first run next frame.
    {
        std::vector<std::shared_ptr<Update>> pass = updates_;
        for (const auto& u : pass)
            if (!u->removed && !u->paused) u->callback(dt);
    }

    // Keyed timers, target by target in the order the targets first scheduled.
    {
        std::vector<std::pair<const void*, std::uint64_t>> targets = timerTargets_;
        for (const auto& [target, ticket] : targets) {
            TargetTimers* entry = timersFor(target);
            if (!entry || entry->ticket != ticket || entry->paused) continue;
            std::vector<std::shared_ptr<Timer>> pass = entry->timers;
            for (const auto& timer : pass) {
                entry = timersFor(target);
                if (!entry || entry->paused) break;
                if (timer->aborted || timer->bornInPass == pass_) continue;
                stepTimer(*timer, target, dt);
            }
        }
    }

    stepping_ = false;
    std::erase_if(updates_, [](const auto& u) { return u->removed; });
    compactTargets();
}

}  // namespace qe
