#pragma once

// The one source of wall-clock time. Dates, needs and reminders read it; nothing in the game calls
// time() or the system clock directly. The default clock follows the system; the headless backend
// installs a virtual one that moves with simulated frames and can jump (a closed game).

#include <ctime>
#include <memory>

namespace qe {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch, like POSIX time().
    virtual std::time_t now() const = 0;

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
};

// A clock that only moves when told: frames advance it by their interval; sleeping and tests jump it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::time_t start) : seconds_(static_cast<double>(start)) {}
    std::time_t now() const override { return static_cast<std::time_t>(seconds_); }
    // Fractional seconds accumulate, so 120 frames of 1/120 s move the clock by exactly 1 s.
    void advance(double seconds) { seconds_ += seconds; }
    void set(std::time_t t) { seconds_ = static_cast<double>(t); }
    double preciseNow() const { return seconds_; }

private:
    double seconds_;
};

}  // namespace qe
