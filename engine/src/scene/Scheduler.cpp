#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace qe {

Scheduler::~Scheduler() = default;

Scheduler::TargetTimers* Scheduler::timersFor(const void* target) {
    auto it = timers_.find(target);
    return it == timers_.end() ? nullptr : &it->second;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, std::string key) {
    auto [it, inserted] = timers_.try_emplace(target);
    TargetTimers& entry = it->second;
    if (inserted) {
        entry.paused = paused;
        timerTargets_.push_back(target);
    }
    for (auto& timer : entry.timers) {
        if (timer->key == key && !timer->aborted) {
            timer->interval = interval;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->key = std::move(key);
    timer->interval = interval;
    timer->delay = delay;
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    timer->runForever = repeat == kRepeatForever;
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

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    auto it = timers_.find(target);
    if (it == timers_.end()) return false;
    return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                       [&](const auto& t) { return t->key == key && !t->aborted; });
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    if (auto it = updateByTarget_.find(target); it != updateByTarget_.end() && !it->second->removed) {
        return;  // already scheduled; the first priority stays
    }
    auto entry = std::make_shared<Update>(Update{std::move(callback), target, priority, paused, false, updateOrder_++});
    if (auto it = timers_.find(target); it != timers_.end()) entry->paused = it->second.paused;
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
        return a->priority < b->priority;
    });
    updates_.insert(pos, entry);
    updateByTarget_[target] = std::move(entry);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = updateByTarget_.find(target);
    if (it == updateByTarget_.end()) return;
    it->second->removed = true;
    if (!updating_) {
        std::erase(updates_, it->second);
    }
    updateByTarget_.erase(it);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (auto it = timers_.find(target); it != timers_.end()) {
        for (auto& timer : it->second.timers) timer->aborted = true;
        timers_.erase(it);
        std::erase(timerTargets_, target);
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& [target, entry] : timers_)
        for (auto& timer : entry.timers) timer->aborted = true;
    timers_.clear();
    timerTargets_.clear();
    for (auto& u : updates_) u->removed = true;
    if (!updating_) updates_.clear();
    updateByTarget_.clear();
}

void Scheduler::pauseTarget(const void* target) {
    auto [it, inserted] = timers_.try_emplace(target);
    if (inserted) timerTargets_.push_back(target);
    it->second.paused = true;
    if (auto u = updateByTarget_.find(target); u != updateByTarget_.end()) u->second->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (auto it = timers_.find(target); it != timers_.end()) {
        it->second.paused = false;
        if (it->second.timers.empty()) {
            timers_.erase(it);
            std::erase(timerTargets_, target);
        }
    }
    if (auto u = updateByTarget_.find(target); u != updateByTarget_.end()) u->second->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    if (auto it = timers_.find(target); it != timers_.end()) return it->second.paused;
    if (auto u = updateByTarget_.find(target); u != updateByTarget_.end()) return u->second->paused;
    return false;
}

void Scheduler::performInNextFrame(std::function<void()> fn) { nextFrame_.push_back(std::move(fn)); }

void Scheduler::stepTimer(Timer& timer, const void* target, float dt) {
    timer.elapsed += dt;
    // A timer catches up on every interval that passed in this frame, unless it is aborted
    // (unscheduled, or its target paused) by one of its own calls.
    auto stillLive = [&] {
        if (timer.aborted) return false;
        auto it = timers_.find(target);
        return it != timers_.end() && !it->second.paused;
    };
    if (timer.useDelay) {
        if (timer.elapsed < timer.delay) return;
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        timer.callback(timer.delay);
        ++timer.timesExecuted;
        if (!timer.runForever && timer.timesExecuted > timer.repeat) {
            unschedule(timer.key, target);
            return;
        }
    }
    // An interval of 0 means once every frame, whatever the frame's length.
    float interval = timer.interval > 0.0f ? timer.interval : timer.elapsed;
    while (timer.elapsed >= interval && stillLive()) {
        timer.callback(interval);
        ++timer.timesExecuted;
        timer.elapsed -= interval;
        if (!timer.runForever && timer.timesExecuted > timer.repeat) {
            unschedule(timer.key, target);
            return;
        }
        if (timer.interval <= 0.0f || timer.elapsed <= 0.0f) break;
    }
    if (timer.interval <= 0.0f) timer.elapsed = 0.0f;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;

    // Work handed over since the last frame runs first, in the order it was queued.
    if (!nextFrame_.empty()) {
        std::vector<std::function<void()>> pending;
        pending.swap(nextFrame_);
        for (auto& fn : pending) fn();
    }

    // Per-frame updates. The list is copied so that callbacks may (un)schedule freely; entries
    // removed during the pass are skipped.
    {
        std::vector<std::shared_ptr<Update>> pass = updates_;
        for (const auto& u : pass)
            if (!u->removed && !u->paused) u->callback(dt);
    }

    // Keyed timers, target by target in the order the targets first scheduled.
    {
        std::vector<const void*> targets = timerTargets_;
        for (const void* target : targets) {
            TargetTimers* entry = timersFor(target);
            if (!entry || entry->paused) continue;
            std::vector<std::shared_ptr<Timer>> pass = entry->timers;
            for (const auto& timer : pass) {
                entry = timersFor(target);
                if (!entry || entry->paused) break;
                if (!timer->aborted) stepTimer(*timer, target, dt);
            }
        }
    }

    updating_ = false;
    std::erase_if(updates_, [](const auto& u) { return u->removed; });
    // Targets left with no timers and not paused need no entry.
    for (auto it = timerTargets_.begin(); it != timerTargets_.end();) {
        auto t = timers_.find(*it);
        if (t == timers_.end()) {
            it = timerTargets_.erase(it);
        } else if (t->second.timers.empty() && !t->second.paused) {
            timers_.erase(t);
            it = timerTargets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qe
