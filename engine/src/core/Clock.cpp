/*
 * Keeps one process-wide clock that can be swapped, with system time as the default, and converts
 * between time_t and local calendar time.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace qe {
namespace {

std::shared_ptr<Clock>& slot() {
    static auto* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    return *clock;
}

}  // namespace

std::time_t SystemClock::now() const { return static_cast<std::time_t>(nowMillis() / 1000); }

std::int64_t SystemClock::nowMillis() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Floor rounds towards the past even before 1970: -0.5 ms gives -1, not 0.
    return std::chrono::floor<std::chrono::milliseconds>(since).count();
}

std::tm Clock::toLocal(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::time_t Clock::fromLocal(std::tm local) { return std::mktime(&local); }

Clock& Clock::shared() { return *slot(); }

std::shared_ptr<Clock> Clock::install(std::shared_ptr<Clock> clock) {
    // Null puts the system clock back, so shared() has an object to dereference.
    if (!clock) clock = std::make_shared<SystemClock>();
    std::shared_ptr<Clock> previous = std::move(slot());
    slot() = std::move(clock);
    return previous;
}

}  // namespace qe
