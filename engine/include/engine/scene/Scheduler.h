#pragma once

// Timers and per-frame updates.
//
// Order inside one Scheduler::update(dt): work queued with performInNextFrame, then the per-frame
// updates in priority order (the action manager runs at the lowest priority, so actions are
// stepped before node updates), then the keyed timers, target by target in the order the targets
// first scheduled, each target's timers in the order they were scheduled. Targets are paused and
// resumed as a whole. Anything may be (un)scheduled from inside a callback: a timer or update made
// during a frame first runs in the next one, and a timer unscheduled (or its target paused) while
// it is catching up on several intervals in one frame does not fire again. A negative or undefined
// dt counts as 0.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qe {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr int kSystemPriority = -2147483647;  // the action manager

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // A keyed timer on `target`. interval 0 = every frame; repeat r = r + 1 calls (kRepeatForever:
    // endless); the first call comes `delay` seconds after scheduling (or after one interval when
    // delay is 0). Scheduling an existing key again only changes its interval.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  std::string key);
    void unschedule(std::string_view key, const void* target);
    bool isScheduled(std::string_view key, const void* target) const;

    // A per-frame update with a priority: lower runs first.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    // Both timers and update of `target`.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs `fn` on the main thread at the start of the next update (used to deliver work that
    // finished elsewhere, and for "after this callback" changes).
    void performInNextFrame(std::function<void()> fn);

    // Time scale: dt is multiplied by it before anything is stepped.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Timer {
        Callback callback;
        std::string key;
        float interval = 0;
        float delay = 0;
        // Seconds run since the last call (since scheduling while the delay runs). Double, so that
        // thousands of 1/120 s frames add up to whole intervals without drift.
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        // The update pass that created it (0: made between frames). A timer made during a pass
        // first runs in the next one, wherever its target sits in the order.
        std::uint64_t bornInPass = 0;
        bool useDelay = false;
        bool runForever = false;
        bool aborted = false;
    };
    struct TargetTimers {
        std::vector<std::shared_ptr<Timer>> timers;
        // The target's ticket in timerTargets_ (0: not listed). A target whose entry was dropped
        // and made again gets a new ticket, so a stale listing is recognised and skipped.
        std::uint64_t ticket = 0;
        bool paused = false;
    };
    struct Update {
        Callback callback;
        const void* target;
        int priority;
        bool paused;
        bool removed;
        std::uint64_t order;
    };

    void stepTimer(Timer& timer, const void* target, double dt);
    void removeTimer(const Timer& timer, const void* target);
    TargetTimers* timersFor(const void* target);
    void compactTargets();

    // Targets in the order they first got a timer, for a deterministic frame. Entries are dropped
    // lazily (see TargetTimers::ticket), so removing a target costs no search of this list.
    std::vector<std::pair<const void*, std::uint64_t>> timerTargets_;
    std::unordered_map<const void*, TargetTimers> timers_;
    std::vector<std::shared_ptr<Update>> updates_;  // sorted by (priority, order)
    std::unordered_map<const void*, std::shared_ptr<Update>> updateByTarget_;
    std::vector<std::function<void()>> nextFrame_;
    std::uint64_t updateOrder_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t pass_ = 0;  // counts update passes; the current one while stepping_
    float timeScale_ = 1.0f;
    bool stepping_ = false;  // inside the per-frame updates or the timers of update()
};

}  // namespace qe
