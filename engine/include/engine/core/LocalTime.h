#pragma once

// Wall-clock times as people write them (month 1 to 12, full year) and the instants they name in
// the local zone, for the places that start from a written date: a tool's --time option, a
// scheduled reminder, a test's fixed day.

#include <ctime>

#include "engine/core/Clock.h"

namespace qe {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The instant (seconds since the epoch) of a local wall time in the zone in force (TZ). The
// library decides whether daylight saving applies on that date; fields out of range roll over as
// mktime rolls them (day 32 of January is the 1st of February).
inline std::time_t instantFromLocal(const LocalDateTime& local) {
    std::tm t{};
    t.tm_year = local.year - 1900;
    t.tm_mon = local.month - 1;
    t.tm_mday = local.day;
    t.tm_hour = local.hour;
    t.tm_min = local.minute;
    t.tm_sec = local.second;
    t.tm_isdst = -1;
    return Clock::fromLocal(t);
}

// The local wall time of an instant.
inline LocalDateTime localFromInstant(std::time_t instant) {
    const std::tm t = Clock::toLocal(instant);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace qe
