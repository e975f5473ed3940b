// A day of the proleptic Gregorian calendar, as the daily level is keyed:
// year, month 1-12, day 1-31. Plain integer arithmetic, so a date maps to
// the same day number on every machine and in the browser.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace words {

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    // "YYYY-MM-DD" exactly (four-digit year 0001-9999, two-digit month and
    // day), a day that exists in that month; nothing for anything else.
    static std::optional<CalendarDate> Parse(std::string_view text);
    // The date `days` days after 1970-01-01 (before it when negative).
    static CalendarDate FromDayNumber(int64_t days);
    // Days since 1970-01-01.
    int64_t DayNumber() const;
    // "YYYY-MM-DD".
    std::string ToString() const;
    CalendarDate Plus(int64_t days) const { return FromDayNumber(DayNumber() + days); }
    // 0 = Monday ... 6 = Sunday.
    int Weekday() const;

    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

}  // namespace words
