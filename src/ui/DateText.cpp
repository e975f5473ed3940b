/*
 * Builds English date texts from two name tables, with the longer forms made from the shorter
 * ones. A month or weekday out of range gives an empty name rather than a read past the table.
 */
#include "ui/DateText.h"

namespace datetext {

std::string MonthName(int month) {
    static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

std::string WeekdayName(int weekday) {
    static const char* const kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return weekday >= 0 && weekday <= 6 ? kNames[weekday] : "";
}

std::string MonthDay(const words::CalendarDate& date) { return MonthName(date.month) + " " + std::to_string(date.day); }

std::string ShortMonthDay(const words::CalendarDate& date) {
    // An empty name stays empty here, as substr from position 0 is valid on an empty string.
    return MonthName(date.month).substr(0, 3) + " " + std::to_string(date.day);
}

std::string Long(const words::CalendarDate& date) { return WeekdayName(date.Weekday()) + ", " + MonthDay(date); }

}  // namespace datetext
