/*
 * Converts between calendar dates, text and a signed day count in which 1970-01-01 is 0. Parse
 * turns text into a checked date, and DayNumber and FromDayNumber are inverses for real dates, so
 * date arithmetic and Weekday go through the day count. Nothing here keeps state.
 */
#include "game/words/CalendarDate.h"

#include <cstdio>

namespace words {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, as it indexes the table. 1900 gives 28 days in February, 2000
// gives 29.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Floor division, for days before 1970 and eras before year 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // A non-digit yields -1, which the range checks below reject along with zero.
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t k = from; k < from + length; ++k) {
            if (text[k] < '0' || text[k] > '9') return -1;
            value = value * 10 + (text[k] - '0');
        }
        return value;
    };
    const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
    // The month is tested before DaysIn runs, which keeps its table index in range.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysIn(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

// Days from civil and back, counted in 400-year eras of 146097 days that
// start on March 1st, so the leap day ends each year of the count.
int64_t CalendarDate::DayNumber() const {
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t monthFromMarch = (month + 9) % 12;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61 for
    // March, April, May.
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::FromDayNumber(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    // Removes the leap days before dividing. The era's last day, 146096, becomes 145999 and gives
    // year 399; without the last term it would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::string CalendarDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// The remainder can be negative before 1970, hence the + 7: day -1 gives 2, Wednesday.
int CalendarDate::Weekday() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((DayNumber() % 7) + 7 + 3) % 7);
}

}  // namespace words
