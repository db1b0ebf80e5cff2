#pragma once

// The one source of wall-clock time. Dates, needs and reminders read it; nothing in the game calls
// time() or the system clock directly. The default clock follows the system; the headless backend
// installs a virtual one that moves with simulated frames and can jump (a closed game).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>

namespace qe {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch, like POSIX time().
    virtual std::time_t now() const = 0;
    // Milliseconds since the epoch, for what happens within a second (the time between two taps).
    // Its whole seconds are now(): now() == floor(nowMillis() / 1000). A clock that only knows
    // seconds gives the start of the current one.
    virtual std::int64_t nowMillis() const { return static_cast<std::int64_t>(now()) * 1000; }

    // Local-time conversions (POSIX localtime_r and mktime, so TZ and daylight saving apply).
    static std::tm toLocal(std::time_t t);
    // Normalises out-of-range fields like mktime; tm_isdst of -1 lets the library decide.
    static std::time_t fromLocal(std::tm local);

    // The clock in force. Never null; the system clock until another is installed.
    static Clock& shared();
    // Installs `clock` (or the system clock for null) and returns the previous one.
    static std::shared_ptr<Clock> install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    std::time_t now() const override;
    std::int64_t nowMillis() const override;
};

// A clock that only moves when told: frames advance it by their interval; sleeping and tests jump it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::time_t start) : whole_(start) {}
    std::time_t now() const override { return whole_; }
    // The milliseconds the frames have added up to: after n frames of 1/120 s from a whole second,
    // floor(n x 1000 / 120) of them, the same in every build.
    std::int64_t nowMillis() const override {
        const auto millis = static_cast<std::int64_t>(std::floor((fraction_ + 1e-9) * 1000.0));
        return static_cast<std::int64_t>(whole_) * 1000 + std::clamp<std::int64_t>(millis, 0, 999);
    }
    // Fractional seconds accumulate, so 120 frames of 1/120 s move the clock by exactly 1 s. They
    // are kept apart from the whole seconds: a double holding the epoch time itself would round
    // every frame's step to a quarter of a microsecond and drift by seconds over a day of frames.
    void advance(double seconds) {
        fraction_ += seconds;
        // A nanosecond of slack absorbs the rounding of a sum of frame steps (120 x 1/120 < 1).
        double carry = std::floor(fraction_ + 1e-9);
        whole_ += static_cast<std::time_t>(carry);
        fraction_ -= carry;
    }
    void set(std::time_t t) {
        whole_ = t;
        fraction_ = 0.0;
    }
    double preciseNow() const { return static_cast<double>(whole_) + fraction_; }

private:
    std::time_t whole_;
    double fraction_ = 0.0;  // [0, 1), give or take the slack
};

}  // namespace qe
