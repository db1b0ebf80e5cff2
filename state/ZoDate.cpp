#include "state/ZoDate.h"

#include <array>
#include <cctype>
#include <climits>
#include <cstdint>

#include "engine/core/Clock.h"

namespace {

// One decimal int at `at` after optional white space and sign; false (and `at` unchanged) when
// there is none or it does not fit an int.
bool readInt(std::string_view text, std::size_t& at, int& out) {
    std::size_t i = at;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t digitsStart = i;
    std::int64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t{INT_MAX} + 1) return false;
        ++i;
    }
    if (i == digitsStart) return false;
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    at = i;
    return true;
}

// Reads the fields in text order; returns how many parsed.
int readFields(std::string_view text, ZoDate& date) {
    std::array<int*, 6> fields = {&date.year, &date.month, &date.day, &date.hour, &date.minute, &date.second};
    std::size_t at = 0;
    int count = 0;
    for (int* field : fields) {
        if (!readInt(text, at, *field)) break;
        ++count;
    }
    return count;
}

}  // namespace

ZoDate::ZoDate(const std::tm& time)
    : hour(time.tm_hour),
      minute(time.tm_min),
      second(time.tm_sec),
      day(time.tm_mday),
      month(time.tm_mon),
      year(time.tm_year) {}

ZoDate::ZoDate(std::string_view text) { readFields(text, *this); }

std::optional<ZoDate> ZoDate::parse(std::string_view text) {
    ZoDate date;
    if (readFields(text, date) != 6) return std::nullopt;
    return date;
}

ZoDate ZoDate::getCurrentDate() { return ZoDate(qe::Clock::toLocal(qe::Clock::shared().now())); }

std::string ZoDate::toString() const {
    std::string text;
    text.reserve(24);
    text += std::to_string(year);
    for (int value : {month, day, hour, minute, second}) {
        text += ' ';
        text += std::to_string(value);
    }
    return text;
}

std::tm ZoDate::toTimeStruct() const {
    std::tm out = qe::Clock::toLocal(qe::Clock::shared().now());
    out.tm_sec = second;
    out.tm_min = minute;
    out.tm_hour = hour;
    out.tm_mday = day;
    out.tm_mon = month;
    out.tm_year = year;
    // The daylight-saving state of the date itself, not of today: otherwise a date on the other
    // side of a change would be read an hour off.
    out.tm_isdst = -1;
    return out;
}

std::time_t ZoDate::toTime() const { return qe::Clock::fromLocal(toTimeStruct()); }

ZoDate ZoDate::operator+(int seconds) const {
    // Seconds are added to the point in time, not to the wall clock, so the result is the moment
    // that many seconds later (a reminder due in 7200 s is due in 7200 s across a change of the
    // clocks too).
    return ZoDate(qe::Clock::toLocal(toTime() + seconds));
}

int ZoDate::operator-(const ZoDate& other) const {
    double seconds = std::difftime(toTime(), other.toTime());
    if (seconds >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (seconds <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(seconds);
}

bool ZoDate::operator==(const ZoDate& other) const {
    return hour == other.hour && minute == other.minute && second == other.second && day == other.day &&
           month == other.month && year == other.year;
}
