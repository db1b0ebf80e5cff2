#pragma once

// A local calendar date with a time of day: six ints with the meanings of the POSIX broken-down
// time (month from 0, years since 1900). Fields may hold out-of-range values (a negative hour, for
// instance); they are normalised only when the date is turned into a point in time.
//
// The stored text is "year month day hour minute second", decimal, one space apart, "-" before a
// negative value: 20 December 2026, 21:52:49 is "126 11 20 21 52 49".
//
// Arithmetic goes through the local-time conversions of qe::Clock, so the time zone applies. A
// date is turned into a point in time with the daylight-saving state that was in force at that
// date (not at the present moment), so differences and additions across a daylight-saving change
// count the seconds that really passed. Only a wall time inside the repeated hour of an autumn
// change is ambiguous; the C library picks one of the two.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

class ZoDate {
public:
    // Fields are zero ("not set").
    ZoDate() = default;
    explicit ZoDate(const std::tm& time);
    // Reads up to six whitespace-separated decimal integers into year, month, day, hour, minute,
    // second; fields after the first that does not parse are left at zero.
    explicit ZoDate(std::string_view text);
    virtual ~ZoDate() = default;
    ZoDate(const ZoDate&) = default;
    ZoDate& operator=(const ZoDate&) = default;

    // The date of a stored text, or nothing when it does not hold six integers.
    static std::optional<ZoDate> parse(std::string_view text);

    // The current local date and time, from the engine's clock.
    static ZoDate getCurrentDate();

    std::string toString() const;

    // A broken-down time: today's (for the weekday, day of the year and zone) with the six fields
    // replaced by this date's; the daylight-saving flag is left for the library to decide (-1).
    std::tm toTimeStruct() const;
    // The point in time this date names (fields normalised); -1 when the C library cannot
    // represent it.
    std::time_t toTime() const;

    // The date `seconds` later (earlier when negative); also normalises out-of-range fields.
    ZoDate operator+(int seconds) const;
    // Signed seconds from `other` to this date, truncated toward zero and held to the int range.
    int operator-(const ZoDate& other) const;

    bool operator==(const ZoDate& other) const;

    virtual int getDay() const { return day; }
    virtual void setDay(int value) { day = value; }
    virtual int getMonth() const { return month; }
    virtual void setMonth(int value) { month = value; }
    virtual int getYear() const { return year; }
    virtual void setYear(int value) { year = value; }

    // In the order of the broken-down time they come from.
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day = 0;    // 1 to 31
    int month = 0;  // 0 to 11
    int year = 0;   // years since 1900
};
